// Reading data objects from XML: FromXml and FromNode.
#include <filesystem>

#include "fiscal/xsdtclasses/objindex.h"
#include "fiscal/xsdtclasses/xsdt.h"
#include "platform/xml/parse.h"
#include "startup/ground/messages.h"

namespace fiscal {

namespace {

// libxml2 returns the text of the node and its descendants in a buffer the caller must free, hence
// the copy before xmlFree. Null has to be caught first, since a std::string cannot be built from
// it.
std::string content_of(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  if (!content) return "";
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

// The view points into the parsed document and is good only while that document lives.
std::string_view local_name(const xmlNode* node) {
  return reinterpret_cast<const char*>(node->name);  // libxml2 keeps the prefix apart
}

bool has_element_child(const xmlNode* node) {
  for (const xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return true;
  return false;
}

// The element a document of the object's class has as its root: the object's element
// name, or for a signature class the standard's element of its type ("Signature" for
// "SignatureType").
std::string expected_root(const xsdt& object, const std::string& dsig_namespace) {
  // The suffix is cut only when something remains before it, so a name that is just "Type" stays
  // whole.
  std::string name = object._xmlname;
  constexpr std::string_view suffix = "Type";
  if (object._xmlnspace == dsig_namespace && name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name;
}

}  // namespace

ReadResult xsdt::FromXml(const std::string& path) {
  // The error code overload reports trouble without throwing; a folder, like a missing path, gives
  // no_file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return ReadResult::no_file;
  xml::ParseResult parsed = xml::parse_file(path);
  if (!parsed) {
    qv_msgw("No se pudo leer el documento " + path + ": " + parsed.error);
    return ReadResult::not_read;
  }
  const xmlNode* root = xmlDocGetRootElement(parsed.document.get());
  if (!root) return ReadResult::not_read;
  std::string expected = expected_root(*this, namespace_settings().xml_dsig);
  // Either the shortened or the full name is accepted in silence, and an object without an element
  // name accepts every root. A different name is only reported; reading goes on, and rows that
  // match still fill their members.
  if (!expected.empty() && local_name(root) != expected && local_name(root) != _xmlname)
    qv_msgw("El documento " + path + " tiene el elemento " + std::string(local_name(root)) + " en lugar de " +
            expected + ".");
  FromNode(root);
  return ReadResult::read;
}

// Nothing is cleared first: members whose element is absent keep their values, and collections
// grow by the items read. A caller wanting only the document's content starts from a new object.
// Child elements that match no row are passed over, and one element fills every row that names it.
void xsdt::FromNode(const xmlNode* node) {
  if (!node) return;
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    std::string_view name = local_name(child);
    for (const MetaRow* row : *rows_) {
      if (row->element.empty() || row->element != name) continue;
      if (Member* member = find(row->member)) fill(*row, *member, child);
    }
  }
  bool has_version_row = false;
  for (const MetaRow* row : *rows_) has_version_row |= row->element == "version";
  // The attribute is taken only from a node with child elements; without them the present version
  // stays. When there are children but no attribute, the version becomes empty.
  if (has_version_row && has_element_child(node)) {
    xmlChar* version = xmlGetProp(node, reinterpret_cast<const xmlChar*>("version"));
    set("version", Scalar(version ? std::string(reinterpret_cast<const char*>(version)) : ""));
    xmlFree(version);
  }
}

void xsdt::fill(const MetaRow& row, Member& member, const xmlNode* child) {
  if (row.collection) {
    auto* items = std::get_if<std::unique_ptr<sdtCollection>>(&member);
    if (!items) return;
    auto read_item = [&](const xmlNode* node) {
      // Without an item class the item is a plain value and is kept as text, even if it looks like
      // a number.
      if (row.item_class.empty()) {
        (*items)->add(Scalar(content_of(node)));
        return;
      }
      const ClassDecl* decl = index_->catalogue().find_class(row.item_class);
      if (!decl) return;
      std::unique_ptr<xsdt> item(new xsdt(index_, *decl));
      item->Init();
      item->FromNode(node);
      (*items)->add(std::move(item));
    };
    // Equal names mean the repeated elements are the items, so fill runs once for each and adds
    // one. Different names mean one wrapper whose matching children are the items; write_members
    // makes the same distinction.
    if (row.element == row.item_element) {
      read_item(child);
    } else {  // the items sit inside a wrapper element
      for (const xmlNode* node = child->children; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE && local_name(node) == row.item_element) read_item(node);
    }
    return;
  }
  if (auto* object = std::get_if<std::unique_ptr<xsdt>>(&member)) {
    (*object)->FromNode(child);
    return;
  }
  // The kind the scalar holds now decides how the text is parsed; a logical has no branch and
  // keeps its value.
  auto* value = std::get_if<Scalar>(&member);
  if (!value) return;
  std::string text = content_of(child);
  if (std::holds_alternative<std::string>(*value)) {
    // An empty element leaves the present text or number alone, whereas for the dates below text
    // that does not parse replaces the value with an empty date.
    if (!text.empty()) *value = std::move(text);
  } else if (std::holds_alternative<double>(*value)) {
    if (!text.empty()) *value = number_from_text(text);
  } else if (std::holds_alternative<values::Date>(*value)) {
    auto moment = datetime_from_text(text);
    *value = moment ? moment->date : values::Date();
  } else if (std::holds_alternative<values::DateTime>(*value)) {
    *value = datetime_from_text(text).value_or(values::DateTime());
  }
}

}  // namespace fiscal
