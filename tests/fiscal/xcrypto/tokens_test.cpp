/*
 * Checks the functions that pick XML elements out of plain text: gettoken by name and position,
 * getvalue for the content between the tags, and getenvtoken for an element containing a given
 * text. Results are expected as unchanged slices of the input, and empty when nothing matches.
 */
#include "fiscal/xcrypto/tokens.h"

#include <gtest/gtest.h>

namespace {

TEST(TokensTest, GettokenMatchesWholeNamesAndPairsNestedElements) {
  const std::string text =
      "<EnvioCFE><CFE_Adenda>x</CFE_Adenda><CFE version=\"1.0\"><A>1</A>"
      "<CFE><B/></CFE></CFE>\n<CFE>two</CFE><cfe>lower</cfe><CFE/></EnvioCFE>";
  // A nested CFE belongs to the one around it and is not counted, so number 2 is the later
  // sibling. Names match whole and by case: neither CFE_Adenda nor cfe counts as a CFE.
  struct Case {
    const char* name;
    int n;
    std::string expected;
  } cases[] = {
      {"CFE", 1, "<CFE version=\"1.0\"><A>1</A><CFE><B/></CFE></CFE>"},
      {"CFE", 2, "<CFE>two</CFE>"},
      {"CFE", 3, "<CFE/>"},
      {"CFE", 4, ""},
      {"cfe", 1, "<cfe>lower</cfe>"},
      {"CFE_Adenda", 1, "<CFE_Adenda>x</CFE_Adenda>"},
      {"B", 1, "<B/>"},
      {"Missing", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(gettoken(text, c.name, c.n), c.expected) << c.name << c.n;
}

TEST(TokensTest, AnElementWithoutItsEndTagIsNone) {
  EXPECT_EQ(gettoken("<CFE><A>1</A>", "CFE", 1), "");
  // The single end tag closes the inner element, leaving the outer one open, and the inner one is
  // not returned in its place.
  EXPECT_EQ(gettoken("<CFE><CFE>1</CFE>", "CFE", 1), "");
}

TEST(TokensTest, GetvalueAndGetenvtoken) {
  EXPECT_EQ(getvalue("<A x=\"1\"> v <B>w</B></A>"), " v <B>w</B>");
  EXPECT_EQ(getvalue("<A/>"), "");
  EXPECT_EQ(getvalue("<A></A>"), "");
  const std::string text = "<CFE id=\"1\">aaa</CFE><CFE id=\"2\">bbb</CFE><CFE>bbb</CFE>";
  // The position counts just the elements that contain the text, so number 1 is the second CFE of
  // the input.
  EXPECT_EQ(getenvtoken(text, "bbb", "CFE", 1), "<CFE id=\"2\">bbb</CFE>");
  EXPECT_EQ(getenvtoken(text, "bbb", "CFE", 2), "<CFE>bbb</CFE>");
  EXPECT_EQ(getenvtoken(text, "ccc", "CFE", 1), "");
}

}  // namespace
