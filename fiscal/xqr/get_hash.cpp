// xGetHash: the digest value of one CFE of a signed document text.
#include <cmath>
#include <cstdio>

#include "fiscal/xqr/xqr.h"

namespace xqr {

namespace {

// The position of the next start tag of the element named name at or after from: "<name"
// followed by ">", a blank or "/" (so "<CFE" does not find "<CFE_Adenda").
size_t find_start(const std::string& text, const std::string& name, size_t from) {
  const std::string open = "<" + name;
  for (size_t at = text.find(open, from); at != std::string::npos; at = text.find(open, at + 1)) {
    size_t next = at + open.size();
    if (next < text.size() && std::string_view(">/ \t\r\n").find(text[next]) != std::string_view::npos)
      return at;
  }
  return std::string::npos;
}

// The element starting at start, up to and including its end tag; empty when it has none.
std::string_view element_at(const std::string& text, const std::string& name, size_t start) {
  const std::string close = "</" + name + ">";
  size_t end = text.find(close, start);
  if (end == std::string::npos) return {};
  return std::string_view(text).substr(start, end + close.size() - start);
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string getenvtoken(const std::string& text, const std::string& token, const std::string& name,
                        int occurrence) {
  int found = 0;
  for (size_t at = find_start(text, name, 0); at != std::string::npos;) {
    std::string_view element = element_at(text, name, at);
    if (element.empty()) return "";
    if (element.find(token) != std::string_view::npos && ++found == occurrence) return std::string(element);
    at = find_start(text, name, at + element.size());
  }
  return "";
}

std::string gettoken(const std::string& text, const std::string& name, int occurrence) {
  size_t at = 0;
  for (int k = 1;; ++k) {
    at = find_start(text, name, at);
    if (at == std::string::npos) return "";
    std::string_view element = element_at(text, name, at);
    if (element.empty()) return "";
    if (k == occurrence) return std::string(element);
    at += element.size();
  }
}

std::string getvalue(const std::string& element) {
  size_t open_end = element.find('>');
  size_t close = element.rfind("</");
  if (open_end == std::string::npos || close == std::string::npos || close < open_end) return "";
  return element.substr(open_end + 1, close - open_end - 1);
}

}  // namespace xqr

std::string xGetHash(const std::string& text, double type, const std::string& series, double number) {
  char type_text[32];
  std::snprintf(type_text, sizeof type_text, "%3lld", std::llround(type));
  const std::string token = std::string("<TipoCFE>") + type_text + "</TipoCFE>\n<Serie>" +
                            xqr::trimmed(series) + "</Serie>\n<Nro>" +
                            std::to_string(std::llround(number)) + "</Nro>\n";
  std::string cfe = xqr::getenvtoken(text, token, "CFE", 1);
  return xqr::getvalue(xqr::gettoken(cfe, "DigestValue", 1));
}
