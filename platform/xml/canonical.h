// Canonical XML 1.0 (inclusive, without comments) of a text, over libxml2.
#pragma once

#include <string>
#include <string_view>

namespace xml {

struct Canonical {
  std::string text;   // the canonical form, UTF-8; empty when the input was refused
  std::string error;  // why it was refused; empty on success

  explicit operator bool() const { return error.empty(); }
};

// Parses text as a document of its own, the safe way (no network, no entity expansion, no
// DTD; blank text kept), and writes its canonical form: attributes and namespace
// declarations in canonical order, "<a/>" as "<a></a>", character references resolved,
// "&", "<", ">" and carriage returns escaped, the XML declaration and comments dropped.
Canonical canonicalize(std::string_view text);

}  // namespace xml
