/*
 * The tests check keys that make an ascending sort run backwards, for texts through qvdesc and for
 * dates through qvddesc. A text key replaces each character code by its distance from 254; a date
 * key is the count of days left until 1 January 9999, written at a fixed width. The tests compare
 * exact keys first and then the order the keys produce.
 */
#include "runtime/dates/descending.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/values/cp1252.h"

using values::Date;
using values::DateTime;

namespace {

std::string key_bytes(const std::string& text) { return values::utf8_to_cp1252(qvdesc(text)); }

// std::get throws if qvddesc hands back something other than a text, which fails the test.
std::string key_of(const values::Value& v) { return std::get<std::string>(qvddesc(v)); }

TEST(Qvdesc, TakesEachCodeFrom254) {
  // "A" is 65, and 254 - 65 = 189 = 0xBD; the blank is 32 and gives 222 = 0xDE.
  EXPECT_EQ(key_bytes("AB "), "\xBD\xBC\xDE");
  EXPECT_EQ(key_bytes(""), "");
  EXPECT_EQ(key_bytes(std::string("\0", 1)), "\xFE");
  EXPECT_EQ(key_bytes("\xC3\xBE"), std::string("\0", 1));  // þ, code 254
  EXPECT_EQ(key_bytes("\xC3\xBF"), std::string("\0", 1));  // ÿ, code 255, ties with 254
  EXPECT_EQ(key_bytes("é"), "\x15");                       // one character, one byte
}

TEST(Qvdesc, KeysSortTextsInReverseAsWindows1252Bytes) {
  // "~" and "}" give bytes in the range Windows-1252 leaves partly undefined.
  std::vector<std::string> texts = {"abc", "ab ", "ABC", "~", "}", "zz", "Ñandú", "é", "0", " ", "€"};
  std::vector<std::string> by_text = texts;
  // std::string compares its chars as unsigned bytes, so codes above 127 sort after ASCII here, as
  // they must for the two orders to agree.
  std::sort(by_text.begin(), by_text.end(), [](const std::string& a, const std::string& b) {
    return values::utf8_to_cp1252(a) > values::utf8_to_cp1252(b);
  });
  std::vector<std::string> by_key = texts;
  std::sort(by_key.begin(), by_key.end(),
            [](const std::string& a, const std::string& b) { return key_bytes(a) < key_bytes(b); });
  EXPECT_EQ(by_key, by_text);
  for (const std::string& t : texts) EXPECT_EQ(key_bytes(t).size(), values::utf8_to_cp1252(t).size()) << t;
}

TEST(Qvddesc, CountsTheDaysTo9999) {
  struct Case {
    values::Value value;
    const char* key;
  };
  // Noon on 1 January 2000 has used half a day, so 2921575 becomes 2921574.5; one second before
  // midnight leaves 1/86400 = 0.000012. Moments past 1 January 9999 stop at zero instead of going
  // negative, and an empty date counts as 1 January of year 1.
  const Case cases[] = {
      {Date{2000, 1, 1}, " 2921575.000000"},
      {DateTime{{2000, 1, 1}, 12, 0, 0}, " 2921574.500000"},
      {DateTime{{2000, 1, 1}, 0, 0, 0}, " 2921575.000000"},
      {DateTime{{2000, 1, 1}, 23, 59, 59}, " 2921574.000012"},
      {Date{9999, 1, 1}, "       0.000000"},
      {Date{9998, 12, 31}, "       1.000000"},
      {Date{9999, 12, 31}, "       0.000000"},
      {DateTime{{9999, 1, 1}, 0, 0, 1}, "       0.000000"},
      {Date{1, 1, 1}, " 3651694.000000"},
      {Date{}, " 3651694.000000"},
      {DateTime{}, " 3651694.000000"},
  };
  for (const Case& c : cases) {
    const std::string key = key_of(c.value);
    EXPECT_EQ(key, c.key);
    // Keys are compared as texts, so the numbers need leading blanks to a common width.
    EXPECT_EQ(key.size(), 15u);
  }
}

TEST(Qvddesc, KeysSortDatesInReverseAndEmptyDatesLast) {
  const std::vector<values::Value> ascending = {Date{},
                                                Date{1, 1, 1},
                                                Date{1999, 12, 31},
                                                DateTime{{1999, 12, 31}, 23, 59, 59},
                                                Date{2000, 1, 1},
                                                DateTime{{2000, 1, 1}, 0, 0, 1},
                                                Date{2024, 2, 29}};
  // Equality is allowed because the empty date and 1 January of year 1 share a key.
  for (std::size_t i = 1; i < ascending.size(); ++i) EXPECT_LE(key_of(ascending[i]), key_of(ascending[i - 1])) << i;
}

TEST(Qvddesc, OtherValuesPassThrough) {
  EXPECT_EQ(std::get<std::string>(qvddesc(std::string("abc"))), "abc");
  EXPECT_EQ(std::get<double>(qvddesc(4.5)), 4.5);
}

}  // namespace
