/*
 * Wraps the platform's Base64, hexadecimal and code-page routines, turning an absent result into
 * an empty string. A caller therefore cannot tell a failed decoding from an empty input by the
 * result alone, and the two-step conversions pass that emptiness on.
 */
#include "fiscal/xcrypto/conversions.h"

#include "platform/pki/encoding.h"
#include "platform/values/cp1252.h"

std::string cnvB64StrFromBytes(std::string_view bytes) { return pki::base64_encode(bytes); }

std::string cnvHexStrFromBytes(std::string_view bytes) { return pki::hex_encode(bytes); }

std::string cnvBytesFromB64Str(std::string_view text) { return pki::base64_decode(text).value_or(std::string()); }

std::string cnvBytesFromHexStr(std::string_view text) { return pki::hex_decode(text).value_or(std::string()); }

// "4D61" becomes the bytes "Ma" and then "TWE=".
std::string cnvB64StrFromHexStr(std::string_view text) { return cnvB64StrFromBytes(cnvBytesFromHexStr(text)); }

std::string cnvHexStrFromB64Str(std::string_view text) { return cnvHexStrFromBytes(cnvBytesFromB64Str(text)); }

std::string ConvertUTF8(std::string_view cp1252) { return values::cp1252_to_utf8(cp1252); }

std::string ConvertLatin1(std::string_view utf8) { return values::utf8_to_cp1252_exact(utf8).value_or(std::string()); }

bool valid_utf8(std::string_view text) { return values::valid_utf8(text); }
