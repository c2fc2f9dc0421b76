/*
 * Turns XML from memory or from a file into a libxml2 tree, or says in words why it was refused.
 * parse_file checks the size, loads the bytes and hands them to parse, which does all the parsing.
 * A result holds either a document or an error, never both.
 */
#include "platform/xml/parse.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

namespace xml {
namespace {

// No XML_PARSE_NOENT (entities stay references), no DTDLOAD, DTDATTR or DTDVALID (nothing
// is fetched), NONET, no HUGE (libxml2's own limits stay in force).
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// libxml2 ends its messages with a line break, which is removed so that the text can stand within
// a line.
std::string describe(const xmlError* error, std::string_view name) {
  std::string text = std::string(name);
  if (error == nullptr || error->message == nullptr) return text + " is not a well-formed XML document.";
  std::string message = error->message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return text + ", line " + std::to_string(error->line) + ": " + message;
}

// Stops the parser at a document type declaration, before its internal subset is read.
void refuse_doctype(void* parser_context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* context = static_cast<xmlParserCtxt*>(parser_context);
  // The pointer's value does not matter, only that it is no longer null; parse looks at it once
  // the parser has returned.
  context->_private = context;  // marks the refusal
  xmlStopParser(context);
}

struct ContextDeleter {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

ParseResult parse(std::string_view text, std::string_view name, std::size_t max_bytes) {
  ParseResult result;
  // xmlCtxtReadMemory takes the size as an int, so even a larger max_bytes is held to INT_MAX; the
  // cast below depends on this.
  const std::size_t limit = std::min(max_bytes, static_cast<std::size_t>(INT_MAX));
  if (text.size() > limit) {
    result.error = std::string(name) + " is larger than " + std::to_string(limit) + " bytes.";
    return result;
  }
  // Owned here, so every return below frees the context.
  std::unique_ptr<xmlParserCtxt, ContextDeleter> context(xmlNewParserCtxt());
  if (!context) {
    result.error = "Out of memory while reading " + std::string(name) + ".";
    return result;
  }
  // Must be set before reading starts; it replaces the handler for this context only.
  context->sax->internalSubset = refuse_doctype;
  context->_private = nullptr;
  Document document(
      xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, nullptr, kOptions));
  // Tested before well-formedness, because a stopped parse would otherwise be reported as an
  // ordinary syntax error. The second half catches a document type that reached the tree.
  if (context->_private != nullptr || (document && (document->intSubset || document->extSubset))) {
    result.error = std::string(name) + " has a document type declaration, which is not accepted.";
    return result;
  }
  if (!document || !context->wellFormed) {
    // The error belongs to the context, so describe copies its words before the context is freed.
    result.error = describe(xmlCtxtGetLastError(context.get()), name);
    return result;
  }
  result.document = std::move(document);
  return result;
}

ParseResult parse_file(const std::filesystem::path& path, std::size_t max_bytes) {
  ParseResult result;
  const std::string name = "The file " + path.string();
  std::error_code ec;
  // With ec a missing file is reported through the result instead of an exception; size means
  // something only when ec is clear.
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    result.error = name + " cannot be read.";
    return result;
  }
  // Refused before reading, so an oversized file is not loaded into memory. parse applies the
  // limit again to the bytes actually read.
  if (size > max_bytes) {
    result.error = name + " is larger than " + std::to_string(max_bytes) + " bytes.";
    return result;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    result.error = name + " cannot be read.";
    return result;
  }
  return parse(text, name, max_bytes);
}

}  // namespace xml
