#include "platform/values/code_page.h"

#include <gtest/gtest.h>

#include <string>

using namespace values;

// Spanish texts in each code page: each byte as DOS and Windows programs wrote it.
TEST(CodePage, SpanishTextsBothWays) {
  struct Case {
    CodePage page;
    std::string bytes;
  } cases[] = {{CodePage::windows_1252, "A\xF1o \xC1rbol \x80"},
               {CodePage::dos_437, "A\xA4o \xA0rbol \x9E"},
               {CodePage::dos_850, "A\xA4o \xB5rbol \xCF"}};
  const std::string texts[] = {"Año Árbol €", "Año árbol ₧", "Año Árbol ¤"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(code_page_to_utf8(c.bytes, c.page), texts[i]) << code_page_number(c.page);
    EXPECT_EQ(utf8_to_code_page(texts[i], c.page), c.bytes) << code_page_number(c.page);
  }
  // Every byte reads as a character that is written back as the same byte.
  for (const CodePage page : {CodePage::dos_437, CodePage::dos_850}) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_code_page(code_page_to_utf8(all, page), page), all) << code_page_number(page);
  }
}

TEST(CodePage, ACharacterTheCodePageLacksOrBrokenTextIsRefused) {
  EXPECT_EQ(utf8_to_code_page("€", CodePage::dos_850), std::nullopt);
  EXPECT_EQ(utf8_to_code_page("Ł", CodePage::dos_437), std::nullopt);
  EXPECT_EQ(utf8_to_code_page("𝄞", CodePage::windows_1252), std::nullopt);
  EXPECT_EQ(utf8_to_code_page("a\xC3", CodePage::dos_850), std::nullopt);
  EXPECT_EQ(utf8_to_code_page("", CodePage::dos_437), std::string());
}
