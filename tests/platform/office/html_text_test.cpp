// The text of an HTML body for a message without a plain-text part.
#include "platform/office/html_text.h"

#include <gtest/gtest.h>

namespace {

// Each row pins one rule: a closed paragraph ends its line with CRLF, runs of blanks shrink to
// one, and a style element or comment that never ends swallows the rest. References that name no
// character stay as written, while &#0; and &#1114112; (one past U+10FFFF) become U+FFFD.
TEST(HtmlText, WordsInOrderWithLineBreaksAndReferences) {
  const struct {
    std::string html, text;
  } cases[] = {
      {"<p>Uno</p><p>dos</p>", "Uno\r\ndos\r\n"},
      {"uno<br>dos<BR/>tres", "uno\r\ndos\r\ntres"},
      {"  mucho   \r\n  blanco  ", "mucho blanco"},
      {"<head><title>T</title><style>p { color: red }</style></head><script>alert('<p>')</script>x", "T\r\nx"},
      {"&lt;a&gt; &amp; &quot;b&quot; &#233; &#xF1; &nbsp;", "<a> & \"b\" é ñ \u00a0"},
      {"&desconocida; & solo &#xZZ; &#0; &#1114112;", "&desconocida; & solo &#xZZ; \uFFFD \uFFFD"},
      {"<a href=\"x>y\" title='>'>enlace</a>", "enlace"},
      {"sin cerrar <b", "sin cerrar"},
      {"<script>var a = \"<b\";</SCRIPT>sigue", "sigue"},
      {"<style>sin fin", ""},
      {"a<!-- <p> > -->b<!-- sin fin", "ab"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(office::html_to_text(c.html), c.text) << c.html;
}

}  // namespace
