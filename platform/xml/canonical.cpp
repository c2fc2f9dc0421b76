/*
 * Parses the text into a tree of its own and has libxml2 write that tree canonically; a parse
 * error is passed on to the caller unchanged.
 */
#include "platform/xml/canonical.h"

#include <libxml/c14n.h>

#include "platform/xml/parse.h"

namespace xml {

Canonical canonicalize(std::string_view text) {
  Canonical result;
  ParseResult parsed = parse(text, "the element");
  if (!parsed) {
    result.error = parsed.error;
    return result;
  }
  xmlChar* out = nullptr;
  const int n = xmlC14NDocDumpMemory(parsed.document.get(), nullptr, XML_C14N_1_0, nullptr,
                                     /*with_comments=*/0, &out);
  // libxml2 allocates out, so both paths release it with xmlFree.
  if (n < 0 || out == nullptr) {
    result.error = "the element has no canonical form";
    xmlFree(out);
    return result;
  }
  result.text.assign(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
  xmlFree(out);
  return result;
}

}  // namespace xml
