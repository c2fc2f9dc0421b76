#include "fiscal/xcrypto/conversions.h"

#include "platform/pki/encoding.h"
#include "platform/values/cp1252.h"

#include <array>

namespace {

// Decodes the character at text[i]; 0 bytes consumed when it is malformed.
std::size_t decode_one(std::string_view text, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Code points of the bytes 0x80 to 0x9F in Windows-1252 (the undefined five as themselves).
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int cp1252_byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace

std::string cnvB64StrFromBytes(std::string_view bytes) { return pki::base64_encode(bytes); }

std::string cnvHexStrFromBytes(std::string_view bytes) { return pki::hex_encode(bytes); }

std::string cnvBytesFromB64Str(std::string_view text) {
  return pki::base64_decode(text).value_or(std::string());
}

std::string cnvBytesFromHexStr(std::string_view text) {
  return pki::hex_decode(text).value_or(std::string());
}

std::string cnvB64StrFromHexStr(std::string_view text) {
  return cnvB64StrFromBytes(cnvBytesFromHexStr(text));
}

std::string cnvHexStrFromB64Str(std::string_view text) {
  return cnvHexStrFromBytes(cnvBytesFromB64Str(text));
}

std::string ConvertUTF8(std::string_view cp1252) { return values::cp1252_to_utf8(cp1252); }

std::string ConvertLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = decode_one(utf8, i, cp);
    const int byte = len == 0 ? -1 : cp1252_byte(cp);
    if (byte < 0) return {};
    out += static_cast<char>(byte);
    i += len;
  }
  return out;
}

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t len = decode_one(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}
