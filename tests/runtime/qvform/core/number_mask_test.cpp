/*
 * Checks how a numeric mask is parsed into digit and decimal counts, and how those counts then
 * limit typed text and shape a displayed number. Without any 9 in the mask both counts are -1,
 * which means no limit.
 */
#include "runtime/qvform/core/number_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberMask, TheNinesBeforeAndAfterThePointAreTheDigitsAndDecimals) {
  struct Case {
    const char* mask;
    int digits, decimals;
  } cases[] = {{"99999.99", 5, 2}, {"999", 3, 0}, {".99", 0, 2}, {"9,999.9", 4, 1}, {"", -1, -1}, {"XX", -1, -1}};
  for (const Case& c : cases) {
    const NumberMask m = NumberMask::parse(c.mask);
    EXPECT_EQ(m.digits, c.digits) << c.mask;
    EXPECT_EQ(m.decimals, c.decimals) << c.mask;
  }
}

TEST(NumberMask, ATextIsAcceptedWhileItFitsTheMask) {
  struct Case {
    const char* mask;
    const char* text;
    // Text is judged while being typed, so unfinished input such as "-" or "12." passes. Both the
    // dot and the given decimal sign are taken as the point, but only once, and not at all when
    // the mask has no decimals.
    bool accepted;
  } cases[] = {
      {"999.99", "", true},       {"999.99", "-", true},      {"999.99", "123", true},   {"999.99", "1234", false},
      {"999.99", "12.", true},    {"999.99", "12,5", true},   {"999.99", "1.25", true},  {"999.99", "1.255", false},
      {"999.99", "1.2.", false},  {"999.99", "1a", false},    {"999.99", " 1", false},   {"999.99", "+1", true},
      {"999", "1.", false},       {"999", "1,", false},       {"", "123456789.123", true}, {"", "1e5", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberMask::parse(c.mask).accepts(c.text, ','), c.accepted) << c.mask << " '" << c.text << "'";
}

TEST(NumberMask, ANumberShowsTheMasksDecimalsWithThePointGiven) {
  struct Case {
    const char* mask;
    double number;
    char point;
    // Halves round away from zero on the decimal value as written: 2.675 gives "2.68" although the
    // nearest double lies slightly below it, and 2.5 gives "3", not the even "2". Without a mask
    // the number shows just the decimals it has.
    const char* text;
  } cases[] = {{"9999.99", 12.5, '.', "12.50"}, {"9999.99", 12.5, ',', "12,50"}, {"9999.99", 2.675, '.', "2.68"},
               {"9999", 2.5, '.', "3"},         {"9999.99", -1, '.', "-1.00"},  {"", 2.5, ',', "2,5"},
               {"", 25, '.', "25"}};
  for (const Case& c : cases) EXPECT_EQ(NumberMask::parse(c.mask).text(c.number, c.point), c.text) << c.mask;
}

}  // namespace
