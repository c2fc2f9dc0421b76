/*
 * Looks up elements and attributes by their names without namespace prefix, and turns parts from
 * text into documents and back. A failed lookup gives pugixml's empty node or attribute, on which
 * further lookups are empty too, so callers can chain them and check once at the end.
 */
#include "platform/office/xlsx_xml.h"

#include <sstream>

namespace office::xlsx {

namespace {
std::string_view strip(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

std::string_view local_name(const pugi::xml_node& node) { return strip(node.name()); }

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (auto c : node.children())
    if (c.type() == pugi::node_element && local_name(c) == name) return c;
  return {};
}

std::vector<pugi::xml_node> children(const pugi::xml_node& node, std::string_view name) {
  std::vector<pugi::xml_node> out;
  for (auto c : node.children())
    if (c.type() == pugi::node_element && local_name(c) == name) out.push_back(c);
  return out;
}

pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name) {
  // The first match wins when two attributes differ only in their prefix.
  for (auto a : node.attributes())
    if (strip(a.name()) == name) return a;
  return {};
}

std::string same_prefix(const pugi::xml_node& node, std::string_view name) {
  const std::string_view full = node.name();
  const auto colon = full.find(':');
  // The colon is kept with the prefix: "x:sheetData" and "row" give "x:row".
  return (colon == std::string_view::npos ? std::string() : std::string(full.substr(0, colon + 1))) + std::string(name);
}

bool parse(pugi::xml_document& doc, const std::string& text, const std::string& part, std::string& error) {
  // parse_declaration keeps the XML declaration as a node for to_text to write back. It then comes
  // before the root, so callers start from document_element.
  const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration);
  if (!result) {
    error = "part " + part + " is not well-formed XML: " + result.description();
    return false;
  }
  return true;
}

std::string to_text(const pugi::xml_document& doc) {
  std::ostringstream out;
  // The flag stops pugixml from adding a declaration of its own.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

}  // namespace office::xlsx
