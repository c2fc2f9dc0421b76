// The base class of every data class of the fiscal documents. A data object's members are
// declared by its class in the catalogue; the member metadata rows say under which element
// each member is written and read. No class carries serialisation code of its own.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fiscal/xsdtclasses/catalogue.h"
#include "fiscal/xsdtclasses/member_value.h"
#include "fiscal/xsdtclasses/sdt_collection.h"

namespace xml {
class Writer;
}

namespace fiscal {

class xObjIndex;

// What FromXml found at the path.
enum class ReadResult {
  no_file,   // no file exists there; the object is unchanged
  not_read,  // the file is not a document that can be read; the object is unchanged
  read,      // the object was filled from the document
};

class xsdt {
 public:
  // A data object of the class of that name (letter case ignored), complete: member
  // objects exist, collections are empty, scalars hold their declared defaults. Null
  // for a class the catalogue does not have. Loads the catalogue on first use.
  static std::unique_ptr<xsdt> create(std::string_view class_name);

  ~xsdt();
  xsdt(const xsdt&) = delete;
  xsdt& operator=(const xsdt&) = delete;

  const std::string& class_name() const;

  // Empties every member: texts, numbers, dates, logicals; member objects by their own Clear.
  void Clear();
  // The object as a complete document: the declaration line, the root with "version" and
  // "xmlns", the members in row order; lines end in CR LF, the last one without. Empty
  // text, with a message naming the member, when a text cannot go into XML.
  std::string toXml() const;
  // The object as one element, without declaration or namespace, ending in CR LF.
  std::string toString() const;
  // Fills the object from the document element of the file; reports, in a progress line,
  // a document element whose name is not the object's.
  ReadResult FromXml(const std::string& path);
  // Fills the object from the children of the element node, over the present values.
  void FromNode(const xmlNode* node);
  // A new object of the same class with a deep copy of the members.
  std::unique_ptr<xsdt> clone() const;
  // Copies every member into target, which must be of the same class.
  void CopyTo(xsdt& target) const;
  // A new, empty object of the same class.
  std::unique_ptr<xsdt> New() const;
  // True when every member that takes part in writing is empty.
  bool esNulo() const;

  // Members by name. A name the class does not declare answers false or null.
  bool has(std::string_view member) const;
  const Scalar* scalar(std::string_view member) const;
  // Puts the value into a scalar member, whatever kind it held; false for no such scalar.
  bool set(std::string_view member, Scalar value);
  bool set(std::string_view member, const char* text) { return set(member, Scalar(std::string(text))); }
  bool set(std::string_view member, double number) { return set(member, Scalar(number)); }
  // The member's text, or empty; its number, or 0.
  std::string text(std::string_view member) const;
  double number(std::string_view member) const;
  xsdt* object(std::string_view member) const;
  sdtCollection* collection(std::string_view member) const;

  std::string _xmlname;    // the element name; a holder or a collection renames it
  std::string _xmlnspace;  // the namespace toXml writes on the root
  std::string _sdtid;      // the class id, the key of its metadata rows
  // The metadata rows of the class, in order, and their number.
  const std::vector<const MetaRow*>& _tbl() const { return *rows_; }
  int _lastrec() const { return static_cast<int>(rows_->size()); }

 private:
  using Member = std::variant<Scalar, std::unique_ptr<xsdt>, std::unique_ptr<sdtCollection>>;
  struct NamedMember {
    std::string name;
    Member value;
  };

  xsdt(std::shared_ptr<const xObjIndex> index, const ClassDecl& decl);
  void Init();
  Member* find(std::string_view member);
  const Member* find(std::string_view member) const;
  const sdtCollection* first_collection() const;
  // Writes the members' elements; false, with the member's name in bad, when one cannot be.
  bool write_members(xml::Writer& out, bool document, std::string& bad) const;
  void fill(const MetaRow& row, Member& member, const xmlNode* child);

  friend bool element_text(const xsdt& object, std::string& text, std::string& bad);

  std::shared_ptr<const xObjIndex> index_;  // keeps the loaded catalogue for the object's life
  const ClassDecl* decl_;
  const std::vector<const MetaRow*>* rows_;
  std::vector<NamedMember> members_;
};

}  // namespace fiscal
