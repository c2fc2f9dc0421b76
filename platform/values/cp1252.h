// Conversion between UTF-8, in which texts live in memory, and Windows-1252, in which
// texts of the runtime's files are stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace values {

// Every character that Windows-1252 holds becomes its byte; any other becomes '?'.
// Malformed UTF-8 bytes are taken as Windows-1252 bytes already.
std::string utf8_to_cp1252(std::string_view utf8);
// Every byte becomes its character; the five bytes that Windows-1252 leaves undefined
// become the control characters of the same number, as in Latin-1.
std::string cp1252_to_utf8(std::string_view bytes);
// As utf8_to_cp1252, but nullopt when the text is not well-formed UTF-8 or holds a
// character that Windows-1252 lacks.
std::optional<std::string> utf8_to_cp1252_exact(std::string_view utf8);

// True iff text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool valid_utf8(std::string_view text);

}  // namespace values
