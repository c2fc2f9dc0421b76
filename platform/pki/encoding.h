// Base64 and hexadecimal forms of byte strings. Byte strings are held in std::string.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pki {

// Standard alphabet with "=" fill, on one line.
std::string base64_encode(std::string_view bytes);
// Decodes Base64; blanks and line breaks are skipped. nullopt when the text is not Base64.
std::optional<std::string> base64_decode(std::string_view text);

// Two upper-case hexadecimal digits per byte.
std::string hex_encode(std::string_view bytes);
// Decodes hexadecimal digits of either case. nullopt on an odd count or a non-digit.
std::optional<std::string> hex_decode(std::string_view text);

}  // namespace pki
