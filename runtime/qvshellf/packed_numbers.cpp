/*
 * Splits a number into four base-256 digits and joins them again, so str2long(long2str(n)) gives n
 * without its fraction.
 */
#include "runtime/qvshellf/packed_numbers.h"

#include <cmath>

#include "platform/desktop/errors.h"

std::string long2str(double value) {
  // The negated test also catches NaN.
  if (!(value >= 0 && value <= 4294967295.0))
    desktop::raise(desktop::error::kNumericOverflow, "long2str: the value is outside 0 to 4,294,967,295.");
  auto rest = static_cast<std::uint64_t>(std::floor(value));
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const std::uint64_t unit = std::uint64_t{1} << shift;
    // Higher units come first and later ones go in front: 258 gives bytes 2, 1, 0, 0.
    bytes.insert(bytes.begin(), static_cast<char>(rest / unit));
    rest %= unit;
  }
  return bytes;
}

std::uint32_t str2long(const std::string& text) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
  return value;
}
