// The pieces of writing that objects and collections share; inside the library only.
#pragma once

#include <string>
#include <string_view>

namespace xml {
class Writer;
}

namespace fiscal {

class xsdt;
class sdtCollection;

// Appends the text of a nested element raw, on a line of its own.
void write_nested(xml::Writer& out, std::string_view text);
// The object as one element (empty text for an object with no element name); false, with
// the path of the member that cannot be written in bad, when a text cannot go into XML.
bool element_text(const xsdt& object, std::string& text, std::string& bad);
// The items of the collection one after the other, as element_text.
bool collection_text(const sdtCollection& items, std::string& text, std::string& bad);

}  // namespace fiscal
