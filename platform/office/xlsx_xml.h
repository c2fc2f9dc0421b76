// Small helpers over pugixml for the parts of an xlsx package, whose elements may carry
// a namespace prefix ("x:row") or none ("row").
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace office::xlsx {

// The element's name without its prefix.
std::string_view local_name(const pugi::xml_node& node);
// The first child element of that local name, or an empty node.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name);
// Every child element of that local name, in order.
std::vector<pugi::xml_node> children(const pugi::xml_node& node, std::string_view name);
// The attribute of that local name ("r:id" answers to "id"), or an empty attribute.
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name);
// A name with the prefix of the given element ("x:" + name when it is "x:sheetData").
std::string same_prefix(const pugi::xml_node& node, std::string_view name);
// Parses a part; false with a text in error when it is not well formed.
bool parse(pugi::xml_document& doc, const std::string& text, const std::string& part, std::string& error);
// The document as text, its own declaration kept.
std::string to_text(const pugi::xml_document& doc);

}  // namespace office::xlsx
