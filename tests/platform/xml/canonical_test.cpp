/*
 * Runs xml::canonicalize on small documents and compares its text with the expected canonical
 * form. The result tests true on success and then carries the text; on failure it tests false, the
 * text is empty and the error says why. One table covers what is rewritten, the other what is
 * refused.
 */
#include "platform/xml/canonical.h"

#include <gtest/gtest.h>

namespace {

// Expected forms by the rules of Canonical XML 1.0.
TEST(CanonicalTest, TableOfCases) {
  // Escaping depends on the place: a double quote is written as a reference in an attribute value
  // but stays as it is in element text, where the greater-than sign is escaped instead.
  struct Case {
    const char* what;
    const char* input;
    const char* canonical;
  } cases[] = {
      {"declaration and blanks outside the root dropped", "<?xml version=\"1.0\"?>\n<a>x</a>\n", "<a>x</a>"},
      {"empty element as start and end tag", "<a><b/></a>", "<a><b></b></a>"},
      {"attributes in order", "<a b=\"2\" a=\"1\"/>", "<a a=\"1\" b=\"2\"></a>"},
      {"namespaces first, default first", "<a q=\"1\" xmlns:z=\"urn:z\" xmlns=\"urn:d\" xmlns:b=\"urn:b\"/>",
       "<a xmlns=\"urn:d\" xmlns:b=\"urn:b\" xmlns:z=\"urn:z\" q=\"1\"></a>"},
      {"superfluous declaration dropped", "<a xmlns=\"urn:d\"><b xmlns=\"urn:d\">x</b></a>",
       "<a xmlns=\"urn:d\"><b>x</b></a>"},
      {"comments dropped, references resolved", "<a><!-- c --><b>&#65;&amp;&lt;&gt;\"'</b></a>",
       "<a><b>A&amp;&lt;&gt;\"'</b></a>"},
      {"attribute values escaped", "<a v=\"x&#9;&quot;&lt;'\"/>", "<a v=\"x&#x9;&quot;&lt;'\"></a>"},
      {"carriage return in text", "<a>&#13;\n</a>", "<a>&#xD;\n</a>"},
      {"CDATA as text", "<a><![CDATA[<&>]]></a>", "<a>&lt;&amp;&gt;</a>"},
      {"UTF-8 kept", "<a>\xE2\x82\xAC \xC3\xB4</a>", "<a>\xE2\x82\xAC \xC3\xB4</a>"},
  };
  for (const Case& c : cases) {
    const xml::Canonical out = xml::canonicalize(c.input);
    EXPECT_TRUE(out) << c.what << ": " << out.error;
    EXPECT_EQ(out.text, c.canonical) << c.what;
  }
}

TEST(CanonicalTest, RefusesWhatDoesNotParseSafely) {
  // The third input declares its entity and is refused as well, so declaring one does not help.
  for (const char* input : {"<a>", "<a>&e;</a>", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
                            "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", ""}) {
    const xml::Canonical out = xml::canonicalize(input);
    EXPECT_FALSE(out) << input;
    // A caller that ignores the failure gets no half-made text.
    EXPECT_EQ(out.text, "") << input;
    EXPECT_NE(out.error, "") << input;
  }
}

}  // namespace
