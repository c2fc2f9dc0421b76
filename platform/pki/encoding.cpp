/*
 * Converts byte strings to and from Base64 and hexadecimal text. OpenSSL's block functions do the
 * Base64 arithmetic, and the code around them strips whitespace, checks the form and corrects the
 * lengths. The decoders return nullopt for malformed text, never a partial result.
 */
#include "platform/pki/encoding.h"

#include <openssl/evp.h>

#include <cctype>

namespace pki {

std::string base64_encode(std::string_view bytes) {
  // Each started group of 3 bytes takes 4 characters, and EVP_EncodeBlock also writes a
  // terminating NUL: 4 bytes need 4 * 2 + 1 = 9. The resize below drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(n);
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    if (!ok) return std::nullopt;
    clean += c;
  }
  // Fill may stand only at the end, so two padded texts joined together, such as "TQ==TQ==", are
  // refused.
  const std::size_t fill_at = clean.find('=');
  if (clean.size() % 4 != 0 ||
      (fill_at != std::string::npos && clean.find_first_not_of('=', fill_at) != std::string::npos)) {
    return std::nullopt;
  }
  std::string out(clean.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the fill characters as zero bytes.
  std::size_t fill = 0;
  for (std::size_t i = clean.size(); i > 0 && clean[i - 1] == '='; --i) ++fill;
  // "====" passes the checks above with n = 3 and fill = 4; without this test the subtraction
  // below would wrap.
  if (fill > 2) return std::nullopt;
  // "TQ==" decodes to n = 3 with fill = 2, leaving the single byte "M".
  out.resize(static_cast<std::size_t>(n) - fill);
  return out;
}

std::string hex_encode(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::optional<std::string> hex_decode(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = value(text[i]);
    const int lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "3f" gives 3 * 16 + 15 = 63.
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

}  // namespace pki
