// The one way the program reads an XML document: libxml2 with everything that reaches
// outside the text turned off. No network, no external entity or DTD is loaded, no
// entity is expanded, and a document with a document type declaration is refused, so a
// document from outside can neither read files nor blow up in memory. Documents above a
// size limit are refused before parsing.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace xml {

struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
// A parsed document, freed with its owner.
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// The largest document parse() accepts by default.
inline constexpr std::size_t kMaxDocumentBytes = 64 * 1024 * 1024;

struct ParseResult {
  Document document;  // null when the text was refused
  std::string error;  // why, in words with the line; empty on success

  explicit operator bool() const { return document != nullptr; }
};

// Parses text (its declaration names its encoding; UTF-8 without one). CDATA sections
// become text; blanks between elements are kept as they are. name appears in errors.
ParseResult parse(std::string_view text, std::string_view name = "the XML text",
                  std::size_t max_bytes = kMaxDocumentBytes);
// Reads the file and parses it; a file that cannot be read is an error naming it.
ParseResult parse_file(const std::filesystem::path& path, std::size_t max_bytes = kMaxDocumentBytes);

}  // namespace xml
