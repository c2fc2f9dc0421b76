// Writing data objects as XML: toXml and toString.
#include "fiscal/xsdtclasses/writing.h"
#include "fiscal/xsdtclasses/xsdt.h"
#include "platform/xml/writer.h"
#include "startup/ground/messages.h"

namespace fiscal {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// The version goes out as an attribute in write_members, and a signature element is left out of
// both toXml and toString, in whatever letter case the row names it.
bool is_skipped_on_writing(const std::string& element) {
  std::string lower;
  for (char c : element) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "version" || lower == "signature";
}

}  // namespace

// Raw text of a nested element starts a line of its own.
void write_nested(xml::Writer& out, std::string_view text) {
  const std::string& written = out.BufferContent();
  // At depth 0, as in collection_text, no break is added and the text follows directly on what is
  // there.
  if (out.Depth() > 0 && !written.empty() && written.back() != '\n') out.WriteRawText("\r\n");
  out.WriteRawText(text);
}

// Empty slots are skipped, so holes left by remove do not show. On failure text is left untouched
// and bad names the culprit.
bool collection_text(const sdtCollection& items, std::string& text, std::string& bad) {
  xml::Writer out;
  out.OpenToString();
  for (int k = 1; k <= items.count(); ++k) {
    const Slot& slot = items.Item(k);
    if (const xsdt* item = items.object(k)) {
      std::string nested;
      // The item writes itself under its own _xmlname, not the collection's; one with no name
      // yields empty text and adds nothing.
      if (!element_text(*item, nested, bad)) return false;
      write_nested(out, nested);
    } else if (auto* value = std::get_if<Scalar>(&slot)) {
      if (!out.WriteElement(items._xmlname, scalar_text(*value))) {
        bad = items._xmlname;
        return false;
      }
    }
  }
  out.Close();
  text = out.ResultingString();
  return true;
}

bool element_text(const xsdt& object, std::string& text, std::string& bad) {
  text.clear();
  if (object._xmlname.empty()) return true;  // written only under a name a holder gives it
  xml::Writer out;
  out.OpenToString();
  if (!object.write_members(out, false, bad)) return false;
  out.Close();
  text = out.ResultingString();
  return true;
}

// Shared by toXml, with document true, and element_text, with document false. After a failure the
// writer holds a half-written element, so both callers drop its content.
bool xsdt::write_members(xml::Writer& out, bool document, std::string& bad) const {
  if (!out.WriteStartElement(_xmlname)) {
    bad = _xmlname;
    return false;
  }
  // A class without rows has nothing for the row loop to write; its content is the items of its
  // first collection.
  if (!document && rows_->empty()) {
    const sdtCollection* items = first_collection();
    if (items && items->count() > 0) {
      std::string nested;
      if (!collection_text(*items, nested, bad)) return false;
      write_nested(out, nested);
    }
  }
  // Attributes belong to the start tag, so version and xmlns must be out before the row loop
  // writes child elements. The version is written even when its text is empty.
  if (const Scalar* version = scalar("version")) {
    auto* text = std::get_if<std::string>(version);
    if (text && !out.WriteAttribute("version", *text)) {
      bad = "version";
      return false;
    }
  }
  if (document && !out.WriteAttribute("xmlns", _xmlnspace)) {
    bad = "xmlns";
    return false;
  }
  for (const MetaRow* row : *rows_) {
    if (row->element.empty() || is_skipped_on_writing(row->element)) continue;
    const Member* member = find(row->member);
    if (!member) continue;
    auto fail = [&] {
      // Builds the path from the inside out: if C fails in the object held by member B, bad
      // arrives as "C" and becomes "B.C", and a holder with that object in A makes it "A.B.C".
      if (bad.empty())
        bad = row->member;
      else
        bad = row->member + "." + bad;
      return false;
    };
    if (auto* items = std::get_if<std::unique_ptr<sdtCollection>>(member)) {
      // An empty collection writes nothing at all, not even its wrapper element.
      if (!row->collection || (*items)->count() == 0) continue;
      bool wrapped = row->element != row->item_element;
      if (wrapped) out.WriteStartElement(row->element);
      std::string nested;
      if (!collection_text(**items, nested, bad)) return fail();
      write_nested(out, nested);
      if (wrapped) out.WriteEndElement();
    } else if (auto* child = std::get_if<std::unique_ptr<xsdt>>(member)) {
      // An empty member object is left out whole, instead of appearing as an element without
      // content.
      if ((*child)->esNulo()) continue;
      std::string nested;
      if (!element_text(**child, nested, bad)) return fail();
      write_nested(out, nested);
    } else {
      const Scalar& value = std::get<Scalar>(*member);
      // write_empty forces an empty text out only for the members of the toXml root, because
      // nested objects are written with document false. For numbers it holds at every depth.
      bool written;
      if (std::holds_alternative<std::string>(value))
        written = !scalar_empty(value) || (document && row->write_empty);
      else if (std::holds_alternative<double>(value))
        written = !scalar_empty(value) || row->write_empty;
      else if (std::holds_alternative<bool>(value))
        written = false;
      else
        written = !scalar_empty(value);  // an empty date is no date and is never written
      if (written && !out.WriteElement(row->element, scalar_text(value))) return fail();
    }
  }
  return out.WriteEndElement();
}

std::string xsdt::toXml() const {
  xml::Writer out;
  out.OpenToString();
  // The declaration goes in raw, ahead of the root element, and brings its own line end.
  out.WriteRawText(kDeclaration);
  std::string bad;
  if (!write_members(out, true, bad)) {
    qv_msgw("El miembro " + bad + " de " + class_name() + " tiene un texto que no puede ir en XML.");
    return "";
  }
  out.Close();
  std::string text = out.ResultingString();
  // Takes off one final CR LF, the line feed first because it stands last; toString keeps its line
  // end.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// An object without an element name also gives empty text, but without a message, since
// element_text counts that as success.
std::string xsdt::toString() const {
  std::string text, bad;
  if (!element_text(*this, text, bad)) {
    qv_msgw("El miembro " + bad + " de " + class_name() + " tiene un texto que no puede ir en XML.");
    return "";
  }
  return text;
}

}  // namespace fiscal
