/*
 * Checks the conversions between bytes, hex, Base64, UTF-8 and Windows-1252, first by a table of
 * inputs and exact results, then by two round trips. The routines share one signature, text in and
 * text out, so one loop can run them all. Input they cannot convert gives an empty string.
 */
#include "fiscal/xcrypto/conversions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Case {
  const char* what;
  std::function<std::string(std::string_view)> routine;
  // Held as std::string so that a NUL byte fits: the three bytes 00 FF 10 are built with their
  // length, where a plain literal would end at the first.
  std::string input;
  // Empty both for empty input and for refused input, so the result alone does not tell the two
  // apart.
  std::string expected;
};

TEST(ConversionsTest, TableOfCases) {
  const Case cases[] = {
      {"8 bytes from 16 hex digits", cnvBytesFromHexStr, "0123456789ABCDEF",
       std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8)},
      {"lower-case hex", cnvBytesFromHexStr, "abcdef", "\xAB\xCD\xEF"},
      {"empty hex", cnvBytesFromHexStr, "", ""},
      {"odd hex", cnvBytesFromHexStr, "ABC", ""},
      {"not hex", cnvBytesFromHexStr, "GG", ""},
      {"hex of bytes, upper case", cnvHexStrFromBytes, std::string("\x00\xFF\x10", 3), "00FF10"},
      {"Base64 with fill", cnvB64StrFromBytes, "ab", "YWI="},
      {"Base64 on one line", cnvB64StrFromBytes, std::string(60, 'x'),
       "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4"},
      {"bytes from Base64", cnvBytesFromB64Str, "YWI=", "ab"},
      {"bytes from Base64 with a line break", cnvBytesFromB64Str, "YW\nJj", "abc"},
      {"not Base64", cnvBytesFromB64Str, "YW*=", ""},
      {"hex to Base64", cnvB64StrFromHexStr, "616263", "YWJj"},
      {"Base64 to hex", cnvHexStrFromB64Str, "YWJj", "616263"},
      {"UTF-8 of caducó: 7 bytes", ConvertUTF8, "caduc\xF3", "caduc\xC3\xB3"},
      {"UTF-8 of the euro and the ellipsis", ConvertUTF8, "\x80\x85", "\xE2\x82\xAC\xE2\x80\xA6"},
      {"UTF-8 of empty", ConvertUTF8, "", ""},
      {"Latin-1 of caducó: 6 characters", ConvertLatin1, "caduc\xC3\xB3", "caduc\xF3"},
      {"Windows-1252 of the euro and the ellipsis", ConvertLatin1, "\xE2\x82\xAC\xE2\x80\xA6", "\x80\x85"},
      {"a character Windows-1252 lacks", ConvertLatin1,
       "a\xE2\x86\x92"
       "b",
       ""},
      {"not UTF-8", ConvertLatin1, "caduc\xF3", ""},
      {"an overlong form", ConvertLatin1, "\xC0\xAF", ""},
      {"Latin-1 of empty", ConvertLatin1, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.routine(c.input), c.expected) << c.what;
}

TEST(ConversionsTest, HexThroughBase64ComesBackUpToCase) {
  // Eighteen digits are nine bytes, or twelve Base64 characters without fill. The leading 00 must
  // survive, and the letters come back in upper case.
  const std::string hex = "00a1b2c3d4e5f60718";
  std::string upper = hex;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(cnvHexStrFromB64Str(cnvB64StrFromHexStr(hex)), upper);
}

TEST(ConversionsTest, EveryWindows1252ByteRoundTrips) {
  std::string all;
  // Bytes 1 to 255, without NUL. They include the five that Windows-1252 leaves undefined, such as
  // 0x81, which must survive the trip too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = ConvertUTF8(all);
  EXPECT_TRUE(valid_utf8(utf8));
  EXPECT_EQ(ConvertLatin1(utf8), all);
}

}  // namespace
