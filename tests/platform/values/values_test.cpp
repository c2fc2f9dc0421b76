/*
 * Checks the conversions between values and text: numbers and dates to text, typed text back to
 * numbers, and strings between UTF-8 and Windows-1252. Shown numbers follow the decimal point in
 * force and dates the date order in force. Both are settings of the whole process, so a test sets
 * what it needs before it converts, and those that switch the point to a comma set it back to "."
 * at the end.
 */
#include "platform/values/values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/values/cp1252.h"
#include "platform/values/text.h"

using namespace values;

// The default width is 10. 1234567.13 fills it exactly, while 123456789.00 needs 12 characters, so
// the field is filled with asterisks instead of showing a cut number.
TEST(NumberToText, RightAlignedWithTwoDecimals) {
  set_decimal_point('.', ',');  // as the program's start-up does
  struct Case {
    double number;
    const char* text;
  } cases[] = {{5, "      5.00"},
               {-1.5, "     -1.50"},
               {1234567.126, "1234567.13"},
               {0, "      0.00"},
               {123456789, "**********"}};
  for (const auto& c : cases) EXPECT_EQ(number_to_text(c.number), c.text) << c.number;
  EXPECT_EQ(number_to_text(-1, 10, 0), "        -1");
  // Halves round away from zero.
  struct Rounded {
    double number;
    int decimals;
    const char* text;
  } rounded[] = {{2.5, 0, "3"},      {-2.5, 0, "-3"},      {0.5, 0, "1"},    {1.5, 0, "2"},  {2.675, 2, "2.68"},
                 {1.005, 2, "1.01"}, {-0.125, 2, "-0.13"}, {2.4999, 0, "2"}, {0.1, 1, "0.1"}};
  // 2.675 and 1.005 are stored as binary values slightly below what is written, so rounding the
  // stored value would give 2.67 and 1.00; the decimal value counts instead. The expected text is
  // padded to the width of 6, so "3" gets five blanks in front.
  for (const auto& r : rounded)
    EXPECT_EQ(number_to_plain_text(r.number, 6, r.decimals), std::string(6 - std::string(r.text).size(), ' ') + r.text)
        << r.number;
}

// The user's own settings (a comma locale) decide the point of shown numbers until the
// program sets its own; numbers in files, keys and statements always keep the point ".".
TEST(NumberToText, ACommaLocaleChangesOnlyTheShownNumbers) {
  // Copied into a string at once, because a later setlocale() call may overwrite the text behind
  // the returned pointer.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) GTEST_SKIP() << "the locale es_ES.UTF-8 is not installed";
  struct Restore {
    std::string locale;
    ~Restore() { std::setlocale(LC_NUMERIC, locale.c_str()); }
  } restore{before};

  EXPECT_EQ(number_to_plain_text(5), "      5.00");
  EXPECT_EQ(number_to_plain_text(-0.125, 8, 3), "  -0.125");
  double n = 0;
  EXPECT_TRUE(plain_text_number(" 0.5 ", n));
  EXPECT_EQ(n, 0.5);
  EXPECT_TRUE(plain_text_number("+2.5e1", n));
  EXPECT_EQ(n, 25);
  // The comma is refused although the locale in force uses it, and so are inf and nan, which the C
  // library's own number parsing would accept. The whole text must be one number.
  for (const char* bad : {"0,5", "", " ", "1.2.3", "+-1", "inf", "nan", "5x"})
    EXPECT_FALSE(plain_text_number(bad, n)) << "'" << bad << "'";

  set_decimal_point(',', '.');
  EXPECT_EQ(number_to_text(5), "      5,00");
  set_decimal_point('.', ',');
  EXPECT_EQ(number_to_text(5), "      5.00");
  EXPECT_EQ(decimal_point(), '.');
  EXPECT_EQ(thousands_separator(), ',');
}

TEST(TypedNumber, TakesThePointOrTheDecimalPointInForce) {
  struct Case {
    char point;
    const char* text;
    double number;
  } cases[] = {{'.', "12.5", 12.5}, {'.', "12,5", 12},   {',', "12,5", 12.5}, {',', "12.5", 12.5},
               {',', " -3,25", -3.25}, {',', "x1", 0}, {'.', "", 0}};
  // With the comma in force both signs are read as the decimal point. With the point in force a
  // comma ends the number, so "12,5" gives 12. Text that does not start with a number gives 0, not
  // an error.
  for (const Case& c : cases) {
    set_decimal_point(c.point, c.point == ',' ? '.' : ',');
    EXPECT_EQ(typed_number(c.text), c.number) << c.point << " '" << c.text << "'";
  }
  set_decimal_point('.', ',');
}

TEST(DateToText, FollowsTheDateOrderInForce) {
  set_date_format("BRITISH");
  EXPECT_EQ(date_to_text({2026, 12, 21}), "21/12/2026");
  EXPECT_EQ(datetime_to_text({{2026, 1, 2}, 3, 4, 5}), "02/01/2026 03:04:05");
  set_date_format("american");
  EXPECT_EQ(date_to_text({2026, 12, 21}), "12/21/2026");
  EXPECT_EQ(date_to_text({}), "  /  /    ");
  // An unknown name changes nothing: the order stays at the American one set above. Known names
  // are taken in any case.
  set_date_format("nonsense");
  EXPECT_EQ(date_order(), DateOrder::american);
}

TEST(PrefixEquals, ComparesAsFarAsTheRightReaches) {
  EXPECT_TRUE(prefix_equals("NOGUI_REO", "NOGUI"));
  EXPECT_TRUE(prefix_equals("ABC", ""));
  EXPECT_FALSE(prefix_equals("AB", "ABC"));
  EXPECT_FALSE(prefix_equals("abc", "ABC"));
}

TEST(Cp1252, RoundTripsEveryDefinedCharacter) {
  const std::string utf8 = "sarà può Ñandú €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡ÿ";
  EXPECT_EQ(cp1252_to_utf8(utf8_to_cp1252(utf8)), utf8);
  EXPECT_EQ(utf8_to_cp1252("à"), "\xE0");
  EXPECT_EQ(utf8_to_cp1252("€"), "\x80");
  EXPECT_EQ(utf8_to_cp1252("日本"), "??");
  // A character without a place in the code page becomes one "?", so the two above give two, not
  // one for each of their six bytes. Text that is not valid UTF-8 is passed through instead.
  EXPECT_EQ(utf8_to_cp1252("\xE0 alone"), "\xE0 alone");  // not UTF-8: kept as it is
  // Includes the five bytes to which Windows-1252 assigns no character; they too must survive the
  // way there and back.
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(every)), every);
}
