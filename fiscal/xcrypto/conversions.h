// Conversions of the fiscal-document library between byte strings and their Base64 and
// hexadecimal texts, and between Windows-1252 bytes and UTF-8. Every routine reports failure
// by an empty result and shows nothing.
#pragma once

#include <string>
#include <string_view>

std::string cnvB64StrFromBytes(std::string_view bytes);
std::string cnvHexStrFromBytes(std::string_view bytes);  // upper-case digits
std::string cnvBytesFromB64Str(std::string_view text);
std::string cnvBytesFromHexStr(std::string_view text);  // either case
std::string cnvB64StrFromHexStr(std::string_view text);
std::string cnvHexStrFromB64Str(std::string_view text);

// Windows-1252 bytes to UTF-8: "€" (0x80) becomes U+20AC, "ó" (0xF3) U+00F3; the five bytes
// that Windows-1252 leaves undefined become the control characters of the same number.
std::string ConvertUTF8(std::string_view cp1252);
// UTF-8 to Windows-1252, the inverse of ConvertUTF8; the empty text when the input is not
// valid UTF-8 or holds a character that Windows-1252 lacks.
std::string ConvertLatin1(std::string_view utf8);

// True iff text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool valid_utf8(std::string_view text);
