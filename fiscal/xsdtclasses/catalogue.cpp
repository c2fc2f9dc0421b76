/*
 * Parses the two catalogue texts into classes and metadata rows, then checks them against each
 * other. Parsing judges each line by itself and collects problems instead of stopping, so one run
 * reports many faults. Rows are tied to classes only in the check, through the class id. A
 * catalogue is fit for use only when both steps have reported nothing.
 */
#include "fiscal/xsdtclasses/catalogue.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

namespace fiscal {

namespace {

// Returns at least one field, even for an empty line, so fields[0] may be read without a test.
// Adjacent tabs give empty fields: "a", two tabs and "b" make three.
std::vector<std::string> split_tabs(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::string lower(std::string_view text) {
  std::string result(text);
  // tolower is undefined for negative values, which a plain char above 127 may have, hence the
  // cast.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Calls each(line number, line) for every line that is neither blank nor a comment.
template <typename F>
void for_each_line(std::string_view text, F each) {
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so that problems cite the line number
    // an editor shows.
    ++number;
    // Accepts texts with CRLF line ends; otherwise the last field would carry the carriage return.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    each(number, line);
  }
}

std::string dash_empty(const std::string& field) { return field == "-" ? std::string() : field; }

// A class line opens a class, and the member lines below it belong to it until the next one. A
// faulty line is reported and dropped and reading goes on, so later members may attach to an
// earlier class when a class line was refused.
void parse_classes(std::string_view text, Catalogue& catalogue, std::vector<std::string>& problems) {
  for_each_line(text, [&](int number, std::string_view line) {
    auto fields = split_tabs(line);
    auto problem = [&](const std::string& what) {
      problems.push_back("classes.txt:" + std::to_string(number) + ": " + what);
    };
    if (fields[0] == "class") {
      if (fields.size() != 5) return problem("a class line has five fields");
      ClassDecl decl;
      decl.name = fields[1];
      decl.xmlname = dash_empty(fields[2]);
      const std::string& ns = fields[3];
      if (ns == "-")
        decl.nspace = NamespaceKey::none;
      else if (ns == "cfe")
        decl.nspace = NamespaceKey::cfe;
      else if (ns == "ws")
        decl.nspace = NamespaceKey::web_service;
      else if (ns == "dsig")
        decl.nspace = NamespaceKey::xml_dsig;
      else {
        // Anything other than the four keywords is taken as the namespace itself, so a misspelt
        // keyword is not reported here.
        decl.nspace = NamespaceKey::literal;
        decl.literal_nspace = ns;
      }
      decl.id = fields[4];
      catalogue.classes.push_back(std::move(decl));
      return;
    }
    // A member line begins with a tab, so its first field is empty: a tab, "total", a tab and
    // "number" split into "", "total" and "number".
    if (!fields[0].empty() || fields.size() < 3) return problem("a member line is a tab, the name and the kind");
    if (catalogue.classes.empty()) return problem("a member before any class");
    MemberDecl member;
    member.name = fields[1];
    const std::string& kind = fields[2];
    size_t expected = 3;
    if (kind == "text")
      member.kind = MemberKind::text;
    else if (kind == "number")
      member.kind = MemberKind::number;
    else if (kind == "collection")
      member.kind = MemberKind::collection;
    else if (kind == "object") {
      member.kind = MemberKind::object;
      expected = 4;
      // Read only when present; an object line without its class falls through to the field count
      // check below and is reported there.
      if (fields.size() == 4) member.object_class = fields[3];
    } else
      return problem("unknown member kind \"" + kind + "\"");
    if (fields.size() != expected)
      return problem("member " + member.name + " has " + std::to_string(fields.size()) + " fields");
    catalogue.classes.back().members.push_back(std::move(member));
  });
}

// Field order: class id, member, element, collection flag, item element, item class,
// written-when-empty flag.
void parse_rows(std::string_view text, Catalogue& catalogue, std::vector<std::string>& problems) {
  for_each_line(text, [&](int number, std::string_view line) {
    auto fields = split_tabs(line);
    auto problem = [&](const std::string& what) {
      problems.push_back("sdtdata.txt:" + std::to_string(number) + ": " + what);
    };
    if (fields.size() != 7) return problem("a row has seven fields");
    // Nothing has to be written as "-", so that a forgotten field is not mistaken for an intended
    // blank.
    for (const auto& field : fields)
      if (field.empty()) return problem("an empty field (\"-\" marks a field that holds nothing)");
    if ((fields[3] != "0" && fields[3] != "1") || (fields[6] != "0" && fields[6] != "1"))
      return problem("the collection and written-when-empty fields are 0 or 1");
    MetaRow row;
    row.padre = fields[0];
    row.member = fields[1];
    row.element = dash_empty(fields[2]);
    row.collection = fields[3] == "1";
    row.item_element = dash_empty(fields[4]);
    row.item_class = dash_empty(fields[5]);
    row.write_empty = fields[6] == "1";
    catalogue.rows.push_back(std::move(row));
  });
}

}  // namespace

// The pointer leads into the members vector and is good only while that vector is unchanged.
const MemberDecl* ClassDecl::member(std::string_view member_name) const {
  for (const auto& m : members)
    if (m.name == member_name) return &m;
  return nullptr;
}

// A linear search that returns the first match; the pointer leads into the classes vector and is
// good only while that stays unchanged.
const ClassDecl* Catalogue::find_class(std::string_view class_name) const {
  std::string wanted = lower(class_name);
  for (const auto& c : classes)
    if (lower(c.name) == wanted) return &c;
  return nullptr;
}

const ClassDecl* Catalogue::find_class_by_id(std::string_view id) const {
  for (const auto& c : classes)
    if (c.id == id) return &c;
  return nullptr;
}

Catalogue parse_catalogue(std::string_view classes_text, std::string_view rows_text,
                          std::vector<std::string>& problems) {
  Catalogue catalogue;
  parse_classes(classes_text, catalogue, problems);
  parse_rows(rows_text, catalogue, problems);
  return catalogue;
}

// Goes through classes and members first, then the rows, then members without a row, and last the
// cycles among object members. It changes nothing and returns every problem it meets, empty when
// there is none.
std::vector<std::string> check_catalogue(const Catalogue& catalogue) {
  std::vector<std::string> problems;
  std::set<std::string> names, ids;
  for (const auto& c : catalogue.classes) {
    // Compared in lower case because find_class ignores case: "Item" and "ITEM" would be one class
    // to it. Member names are compared exactly, as member() does.
    if (!names.insert(lower(c.name)).second) problems.push_back("class " + c.name + " declared twice");
    if (!ids.insert(c.id).second) problems.push_back("class id " + c.id + " used twice");
    std::set<std::string> members;
    for (const auto& m : c.members) {
      if (!members.insert(m.name).second) problems.push_back(c.name + " declares " + m.name + " twice");
      if (m.kind == MemberKind::object && !catalogue.find_class(m.object_class))
        problems.push_back(c.name + "." + m.name + " is of the unknown class " + m.object_class);
    }
  }
  std::map<std::string, std::set<std::string>> rows_of;  // class id -> members with a row
  for (const auto& row : catalogue.rows) {
    const ClassDecl* c = catalogue.find_class_by_id(row.padre);
    std::string where = "row " + row.padre + " " + row.member;
    if (!c) {
      problems.push_back(where + ": no class has this id");
      continue;
    }
    where = "row " + c->name + "." + row.member;
    // Recorded before the member is looked up, so a repeated row is reported even when the class
    // lacks the member.
    if (!rows_of[c->id].insert(row.member).second) problems.push_back(where + ": a second row");
    const MemberDecl* m = c->member(row.member);
    if (!m) {
      problems.push_back(where + ": the class has no such member");
      continue;
    }
    // The flag has to agree in both directions: set for a collection, clear for text, number and
    // object members.
    if (row.collection != (m->kind == MemberKind::collection))
      problems.push_back(where + ": the collection flag does not match the member's kind");
    if (row.collection) {
      if (row.item_element.empty()) problems.push_back(where + ": a collection without item element");
      if (!row.item_class.empty() && !catalogue.find_class(row.item_class))
        problems.push_back(where + ": unknown item class " + row.item_class);
    } else if (!row.item_element.empty() || !row.item_class.empty()) {
      problems.push_back(where + ": an item element or class on a member that is no collection");
    }
  }
  // Indexing creates an empty set for a class without rows, so all its members are reported.
  for (const auto& c : catalogue.classes)
    for (const auto& m : c.members)
      if (!rows_of[c.id].count(m.name)) problems.push_back(c.name + "." + m.name + " has no row");
  // An object holds its member objects from creation on, so no class may hold itself.
  std::map<const ClassDecl*, int> state;  // 1 being visited, 2 done
  // Depth-first walk along object members only; a collection is not followed, so a class may have
  // a collection of its own kind.
  std::function<void(const ClassDecl*)> visit = [&](const ClassDecl* c) {
    state[c] = 1;
    for (const auto& m : c->members) {
      const ClassDecl* held = m.kind == MemberKind::object ? catalogue.find_class(m.object_class) : nullptr;
      if (!held) continue;
      // State 1 means the held class is still on the current path. If A holds B and B holds A, the
      // walk from A reaches B, finds A at 1 and reports B's member.
      if (state[held] == 1)
        problems.push_back(c->name + "." + m.name + " holds its own holder " + held->name);
      else if (state[held] == 0)
        visit(held);
    }
    // Marked done, so a class held by two others is walked once and not taken for a cycle.
    state[c] = 2;
  };
  // Every class serves as a start, since some may not be reachable from the first.
  for (const auto& c : catalogue.classes)
    if (state[&c] == 0) visit(&c);
  return problems;
}

}  // namespace fiscal
