// Recipient lists as callers write them, and header texts that are not ASCII.
#include "platform/office/mail_address.h"

#include <gtest/gtest.h>

namespace {

using office::MailAddress;

// Joins each entry as "name|address", so one comparison checks both fields and their order; an
// entry without a name starts with the bar.
std::vector<std::string> addresses(const std::vector<MailAddress>& list) {
  std::vector<std::string> out;
  for (const MailAddress& a : list) out.push_back(a.name + "|" + a.address);
  return out;
}

TEST(MailAddress, RecipientListsSplitOutsideQuotesAndBrackets) {
  struct Case {
    const char* list;
    bool accepted;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"ana@example.com", true, {"|ana@example.com"}},
      {" ana@example.com ; b@example.com,c@example.com ", true, {"|ana@example.com", "|b@example.com", "|c@example.com"}},
      {"Ana Pérez <ana@example.com>", true, {"Ana Pérez|ana@example.com"}},
      {"\"Pérez, Ana\" <ana@example.com>; <b@example.com>", true, {"Pérez, Ana|ana@example.com", "|b@example.com"}},
      {"", true, {}},
      {" ; , ", true, {}},
      {"ana", false, {}},
      {"ana@", false, {}},
      {"@example.com", false, {}},
      {"ana@@example.com", false, {}},
      {"ana @example.com", false, {}},
      {"ana@example.com>", false, {}},
      {"Ana <ana@example.com", false, {}},
      {"\"Ana <ana@example.com>", false, {}},
      {"Ana <ana@example.com>\r\n", false, {}},
      {"a\"b\" <ana@example.com>", false, {}},
      {"ana@example.com, bad", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<MailAddress> out;
    EXPECT_EQ(office::parse_recipients(c.list, out), c.accepted) << c.list;
    EXPECT_EQ(addresses(out), c.found) << c.list;
  }
}

TEST(MailAddress, HeaderTextsAreEncodedWordsThatSplitNoCharacter) {
  EXPECT_EQ(office::header_text("Pedido 12"), "Pedido 12");
  EXPECT_EQ(office::header_text("ñ"), "=?UTF-8?B?w7E=?=");
  // 44 ASCII letters and a two-byte letter: the letter goes whole into a second word.
  const std::string text = std::string(44, 'a') + "ñ";
  // The text is 46 bytes, which base64 turns into 64 characters; with the 12 of "=?UTF-8?B?" and
  // "?=" that makes 76, one too many for a word. The 44 letters alone take 60 + 12 = 72.
  const std::string encoded = office::header_text(text);
  // find and rfind agree when the separator occurs once, so the text became two words and no more.
  ASSERT_EQ(encoded.find("?= =?UTF-8?B?"), encoded.rfind("?= =?UTF-8?B?")) << encoded;
  EXPECT_EQ(encoded.substr(encoded.find("?= ") + 3), "=?UTF-8?B?w7E=?=");
  for (size_t start = 0; start < encoded.size();) {
    size_t end = encoded.find(' ', start);
    if (end == std::string::npos) end = encoded.size();
    // 75 characters is the limit RFC 2047 sets for one encoded word.
    EXPECT_LE(end - start, 75u);
    start = end + 1;
  }
  EXPECT_EQ(office::header_address({"Ventas", "v@example.com"}), "Ventas <v@example.com>");
  EXPECT_EQ(office::header_address({"Pérez, Ana", "a@example.com"}), "=?UTF-8?B?UMOpcmV6LCBBbmE=?= <a@example.com>");
  // A comma would split the address list, so an ASCII name that holds one is quoted; a name that
  // is not ASCII is encoded instead, comma included.
  EXPECT_EQ(office::header_address({"Ventas, S.A.", "v@example.com"}), "\"Ventas, S.A.\" <v@example.com>");
  EXPECT_EQ(office::header_address({"", "v@example.com"}), "v@example.com");
}

}  // namespace
