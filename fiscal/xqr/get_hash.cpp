// xGetHash: the digest value of one CFE of a signed document text.
#include <cmath>
#include <cstdio>

#include "fiscal/xcrypto/tokens.h"
#include "fiscal/xqr/xqr.h"

namespace {

// Strips blanks only, not tabs or line feeds. The early return for an all-blank text keeps npos
// out of substr.
std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Type 101, series " A " and number 25 search for "<TipoCFE>101</TipoCFE>", "<Serie>A</Serie>" and
// "<Nro>25</Nro>" as one string, line feeds included, so any change of spacing here loses the
// match.
std::string xGetHash(const std::string& text, double type, const std::string& series, double number) {
  char type_text[32];
  std::snprintf(type_text, sizeof type_text, "%3lld", std::llround(type));
  const std::string token = std::string("<TipoCFE>") + type_text + "</TipoCFE>\n<Serie>" + trimmed(series) +
                            "</Serie>\n<Nro>" + std::to_string(std::llround(number)) + "</Nro>\n";
  return getvalue(gettoken(getenvtoken(text, token, "CFE", 1), "DigestValue", 1));
}
