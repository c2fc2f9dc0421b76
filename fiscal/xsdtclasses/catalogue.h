// The catalogue of the data classes: the classes with their members, and the member
// metadata rows that say how each member is written and read. Both are texts kept in the
// repository and built into the program; the build checks them with check_catalogue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fiscal {

// What a class declares a member to be.
enum class MemberKind { text, number, object, collection };

struct MemberDecl {
  std::string name;
  MemberKind kind = MemberKind::text;
  std::string object_class;  // the class of an object member
};

// Which setting gives a class's namespace; literal holds a namespace given as text.
enum class NamespaceKey { none, cfe, web_service, xml_dsig, literal };

struct ClassDecl {
  std::string name;
  std::string xmlname;  // empty for a class with no element name of its own
  NamespaceKey nspace = NamespaceKey::none;
  std::string literal_nspace;
  std::string id;
  std::vector<MemberDecl> members;

  // The declared member of that name (exact, the catalogue's names are lower case), or null.
  const MemberDecl* member(std::string_view member_name) const;
};

// One member metadata row; the column numbers of the original table are noted.
struct MetaRow {
  std::string member;        // column 3
  std::string padre;         // column 6: the id of the class the row belongs to
  std::string item_class;    // column 7: the item class of a collection of data objects
  bool collection = false;   // column 11
  std::string item_element;  // column 12
  std::string element;       // column 13: empty when the member takes part in nothing
  bool write_empty = false;  // column 17
};

struct Catalogue {
  std::vector<ClassDecl> classes;
  std::vector<MetaRow> rows;  // every class's rows, in the table's order

  // The class of that name, letter case ignored, or null.
  const ClassDecl* find_class(std::string_view class_name) const;
  const ClassDecl* find_class_by_id(std::string_view id) const;
};

// Reads the class text and the metadata text (formats described at their heads). A line
// that does not read is reported in problems as "<text name>:<line>: <what>".
Catalogue parse_catalogue(std::string_view classes_text, std::string_view rows_text,
                          std::vector<std::string>& problems);

// The faults of a catalogue: duplicate class names or ids, an object member of an unknown
// class, a row of an unknown class, a row naming a member its class lacks or of another
// kind than the member, a collection row with no item element or an unknown item class, a
// scalar row with no element name (a row takes part in nothing only when marked "-"), and
// a declared member without a row.
std::vector<std::string> check_catalogue(const Catalogue& catalogue);

// The catalogue built into the program.
std::string_view classes_text();
std::string_view sdtdata_text();

}  // namespace fiscal
