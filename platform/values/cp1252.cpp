/*
 * Converts between UTF-8 and Windows-1252 through one table, kHigh, which code_point reads by
 * index and byte_for searches the other way. The exact conversion and the validity check step
 * through a text with decode_strict, whose result tells them how far to advance or that they must
 * stop. The forgiving conversion decodes for itself, because it has to carry on after input that
 * it cannot read or map.
 */
#include "platform/values/cp1252.h"

#include <array>
#include <cstdint>

namespace values {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t code_point(unsigned char byte) {
  // Outside 0x80 to 0x9F the byte and the code point have the same number, as in Latin-1.
  if (byte < 0x80 || byte > 0x9F) return byte;
  const char32_t cp = kHigh[byte - 0x80];
  // 0x80 gives U+20AC, while 0x81, whose entry is 0, gives U+0081.
  return cp == 0 ? byte : cp;
}

// Three bytes are enough for what code_point returns, since the largest entry of kHigh is U+2122.
// U+20AC, for example, is written as E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The inverse of code_point; -1 means that no byte stands for the character.
int byte_for(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // The 0 entries cannot match here, because a cp of 0 has already been returned above.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  if (cp >= 0x80 && cp <= 0x9F) return static_cast<int>(cp);  // undefined bytes round-trip
  return -1;
}

// Decodes the character at text[i] strictly; 0 bytes consumed when it is malformed.
std::size_t decode_strict(std::string_view text, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // The top bits of the first byte give the length; a continuation byte (0x80 to 0xBF) or 0xF8 and
  // above cannot start a character and gives 0.
  const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is not read past it.
  if (len == 0 || i + len > text.size()) return 0;
  cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
  // which is below 0x80, so it is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::optional<std::string> utf8_to_cp1252_exact(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = decode_strict(utf8, i, cp);
    // A malformed sequence and an unmappable character both become -1. Returning on it also keeps
    // the loop from standing still on a len of 0.
    const int byte = len == 0 ? -1 : byte_for(cp);
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
    i += len;
  }
  return out;
}

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t len = decode_strict(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string cp1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) append_utf8(out, code_point(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8_to_cp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0;
    bool ok = len != 0 && i + len <= utf8.size();
    if (ok) {
      cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
      for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(utf8[i + k]);
        if ((b & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (b & 0x3F);
      }
    }
    // E9 followed by "ab" announces three bytes, but "a" is no continuation byte, so E9 alone is
    // copied and decoding resumes at "a".
    if (!ok) {  // not UTF-8: keep the byte as it is
      out += static_cast<char>(b0);
      ++i;
      continue;
    }
    const int byte = byte_for(cp);
    // One '?' replaces the whole character, however many bytes it took.
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += len;
  }
  return out;
}

}  // namespace values
