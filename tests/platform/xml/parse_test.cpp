/*
 * Parses XML from strings and files and checks both the content read and the wording of the
 * errors. A result tests true when it holds a document; otherwise its error names the source and,
 * for faults in the markup, the line. Documents with a document type declaration and texts above a
 * size limit are refused.
 */
#include "platform/xml/parse.h"

#include <gtest/gtest.h>

#include "tests/support/work_dir.h"

namespace {

// Needs a result that holds a document, so callers assert that first. libxml2 allocates the
// content for the caller, hence the copy into a string before xmlFree().
std::string root_text(const xml::ParseResult& r) {
  xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(r.document.get()));
  std::string text = reinterpret_cast<const char*>(content);
  xmlFree(content);
  return text;
}

TEST(XmlParse, ReadsAWellFormedDocumentWithItsTextAndCdata) {
  const auto r = xml::parse("<?xml version=\"1.0\"?>\n<a x=\"1\">t &amp; <![CDATA[<raw>]]> €</a>");
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(root_text(r), "t & <raw> €");
}

TEST(XmlParse, RefusesWhatCouldReachOutsideTheTextOrBlowUp) {
  struct Case {
    const char* what;
    std::string text;
    const char* error_part;
  };
  const Case cases[] = {
      {"an external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
       "document type declaration"},
      {"entity expansion",
       "<!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;&l;&l;\">"
       "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">]><a b=\"&l3;\">&l3;</a>",
       "document type declaration"},
      {"an external DTD", "<!DOCTYPE a SYSTEM \"http://example.invalid/a.dtd\"><a/>", "document type declaration"},
      {"an undeclared entity", "<a>&nbsp;</a>", "line 1"},
      {"a mismatched end tag", "<a>\n<b>\n</a>", "line 3"},
      {"an empty text", "", "the XML text"},
  };
  for (const Case& c : cases) {
    const auto r = xml::parse(c.text);
    EXPECT_FALSE(r) << c.what;
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << c.what << ": " << r.error;
  }
}

// The text has 3 + 100 + 4 = 107 bytes. A limit of 107 lets it through and 106 does not, so the
// limit itself is still allowed. The second argument is the name that opens the message.
TEST(XmlParse, RefusesADocumentAboveTheLimitBeforeReadingIt) {
  const std::string text = "<a>" + std::string(100, 'x') + "</a>";
  EXPECT_TRUE(xml::parse(text, "t", text.size()));
  const auto r = xml::parse(text, "The answer", text.size() - 1);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "The answer is larger than 106 bytes.");
}

TEST(XmlParse, ReadsAFileAndNamesOneThatCannotBeRead) {
  testing_support::WorkDir dir;
  dir.write("good.xml", "<a>ok</a>");
  dir.write("bad.xml", "<a>\n<b></a>");
  const auto good = xml::parse_file(dir / "good.xml");
  ASSERT_TRUE(good) << good.error;
  EXPECT_EQ(root_text(good), "ok");

  const auto bad = xml::parse_file(dir / "bad.xml");
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error.find("bad.xml, line 2"), std::string::npos) << bad.error;

  const auto missing = xml::parse_file(dir / "missing.xml");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("missing.xml cannot be read"), std::string::npos) << missing.error;
}

}  // namespace
