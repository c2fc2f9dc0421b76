/*
 * Turns recipient lists into checked addresses, and names and subjects into header text. A list is
 * split at its separators, each piece goes through parse_one, and plain_address has the last word
 * on the address. Going out, text that is not printable ASCII becomes base64 encoded words. The
 * two directions depend on each other: header_address adds quotes without escaping, so names must
 * come in without quotes or backslashes.
 */
#include "platform/office/mail_address.h"

#include <cstring>

#include "platform/values/text.h"

namespace office {
namespace {

bool printable_ascii(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

std::string base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes. The casts stop bytes above 0x7F from
    // being sign-extended.
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += digits[n >> 18];
    out += digits[(n >> 12) & 63];
    out += digits[(n >> 6) & 63];
    out += digits[n & 63];
  }
  // A leftover byte still gives two digits: "M" (0x4D) gives indexes 19 and 16, so "TQ==".
  if (i + 1 == bytes.size()) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    out += digits[n >> 18];
    out += digits[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += digits[n >> 18];
    out += digits[(n >> 12) & 63];
    out += digits[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// One recipient as written; false when it is not one of the accepted forms.
bool parse_one(const std::string& text, MailAddress& out) {
  // The last '<' is taken, so one inside a quoted name stays part of the name. With '>' required
  // at the end, the length computed below cannot wrap.
  const size_t open = text.rfind('<');
  if (open == std::string::npos) {
    out = {"", text};
    return plain_address(text);
  }
  if (text.back() != '>') return false;
  std::string name = values::alltrim(text.substr(0, open));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  // Checked after the outer quotes are gone, so only inner quotes and backslashes refuse the
  // entry.
  if (name.find('"') != std::string::npos || name.find('\\') != std::string::npos) return false;
  out = {name, text.substr(open + 1, text.size() - open - 2)};
  return plain_address(out.address);
}

}  // namespace

bool breaks_header(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool plain_address(const std::string& address) {
  const size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
    return false;
  if (address.size() > 254) return false;
  // strchr also matches the terminating NUL, but a zero byte is already refused by the first test.
  for (unsigned char c : address)
    if (c <= 0x20 || c >= 0x7f || std::strchr("\"()<>[],;:\\", c)) return false;
  return address[at + 1] != '.' && address.back() != '.';
}

bool parse_recipients(const std::string& list, std::vector<MailAddress>& out) {
  if (breaks_header(list)) return false;
  // Entries gather here and join out only at the end, behind whatever it already holds.
  std::vector<MailAddress> found;
  std::string current;
  bool quoted = false;
  bool angled = false;
  auto take = [&]() {
    const std::string one = values::alltrim(current);
    current.clear();
    if (one.empty()) return true;
    MailAddress address;
    if (!parse_one(one, address)) return false;
    found.push_back(address);
    return true;
  };
  for (char c : list) {
    if (c == '"' && !angled) quoted = !quoted;
    if (!quoted && c == '<') angled = true;
    if (!quoted && c == '>') angled = false;
    if (!quoted && !angled && (c == ';' || c == ',')) {
      if (!take()) return false;
      continue;
    }
    current += c;
  }
  // The last entry has no separator after it, so it is taken here. An unclosed quote or angle
  // bracket refuses the list.
  if (quoted || angled || !take()) return false;
  out.insert(out.end(), found.begin(), found.end());
  return true;
}

std::string header_text(const std::string& text) {
  if (printable_ascii(text)) return text;
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // Up to 45 bytes (60 in base64) per word, ending on a character's first byte.
    size_t end = std::min(text.size(), i + 45);
    while (end < text.size() && end > i + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (!out.empty()) out += ' ';
    // The 12 characters around 60 of base64 make 72, within the limit of 75. Decoders drop the
    // blank between neighbouring words, so the text joins up again.
    out += "=?UTF-8?B?" + base64(text.substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

std::string header_address(const MailAddress& address) {
  if (address.name.empty()) return address.address;
  std::string name = address.name;
  if (printable_ascii(name)) {
    const bool plain = name.find_first_of("()<>[]:;@\\,.\"") == std::string::npos;
    if (!plain) name = "\"" + name + "\"";
  } else {
    name = header_text(name);
  }
  return name + " <" + address.address + ">";
}

}  // namespace office
