/*
 * Turns an xlsx package into a Workbook. read_xlsx makes a fresh Reader, whose read opens the zip,
 * follows the workbook's relationships to collect the shared strings and cell styles, and then
 * reads the sheets in the workbook's order. Strings and styles must come first, since cells name
 * them by index. A failing step leaves its text in Reader::error and returns false up the chain;
 * the caller's workbook is replaced only after the last sheet was read.
 */
#include "platform/office/xlsx_reader.h"

#include <charconv>
#include <map>

#include "platform/office/cell_ref.h"
#include "platform/office/xlsx_styles.h"
#include "platform/office/xlsx_xml.h"
#include "platform/office/zip_package.h"

namespace office {

namespace {

using namespace xlsx;

// from_chars knows no locale and must use up the whole text: "1.5" passes, while "1,5" stops at
// the comma and is refused.
bool parse_number(std::string_view text, double& out) {
  const auto* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// Text of a shared or inline string: its own t, or the t of each run; never phonetic runs.
std::string string_item(const pugi::xml_node& si) {
  // Phonetic text lies in rPh elements, which neither lookup enters. Runs "ab" and "cd" give
  // "abcd".
  if (auto t = child(si, "t")) return t.text().get();
  std::string s;
  for (auto r : children(si, "r")) s += child(r, "t").text().get();
  return s;
}

// Package part that a relationship target names, from the folder of the part that holds it.
std::string resolve(const std::string& folder, const std::string& target) {
  // Entry names in the zip have no leading slash, so "/xl/styles.xml" and, from folder "xl/",
  // "styles.xml" both become "xl/styles.xml".
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return folder + target;
}

struct Reader {
  ZipPackage zip;
  std::string error;
  std::vector<std::string> strings;
  std::vector<CellStyle> styles;

  bool load(const std::string& part, pugi::xml_document& doc) {
    const auto text = zip.read(part, error);
    return text && parse(doc, *text, part, error);
  }

  bool read_sheet(const std::string& part, Sheet& sheet) {
    pugi::xml_document doc;
    if (!load(part, doc)) return false;
    const auto data = child(doc.document_element(), "sheetData");
    if (!data) {
      error = "part " + part + " holds no sheet data";
      return false;
    }
    // The r attributes are optional, so rows and columns count on from the last one: after row 3 a
    // row without r is 4, and after cell C4 a cell without r is in column 4.
    int row = 0;
    for (auto r : children(data, "row")) {
      row = attribute(r, "r").as_int(row + 1);
      int column = 0;
      for (auto c : children(r, "c")) {
        int cr = row, cc = column + 1;
        if (auto ref = attribute(c, "r"); ref && !parse_cell_ref(ref.value(), cr, cc)) {
          error = "part " + part + " has a bad cell reference \"" + ref.value() + "\"";
          return false;
        }
        column = cc;
        // Counted positions and row numbers from the file have had no range check before this one.
        if (!valid_position(cr, cc)) {
          error = "part " + part + " has a cell outside the sheet";
          return false;
        }
        Cell cell;
        const auto s = attribute(c, "s").as_uint(0);
        // A style index past the table, as when the package has no styles part, gives a plain cell
        // that is not a date.
        const CellStyle style = s < styles.size() ? styles[s] : CellStyle{};
        cell.format = style.format;
        if (!read_value(c, style, cell)) {
          // read_value leaves just the reason in error; the part and cell are put before it here.
          error = "part " + part + ", cell " + cell_ref(cr, cc) + ": " + error;
          return false;
        }
        // An empty cell is kept when its font differs from the default, as that format would be
        // lost otherwise.
        if (cell.kind != CellKind::Empty || cell.format != CellFormat{}) sheet.load(cr, cc, std::move(cell));
      }
    }
    return true;
  }

  bool read_value(const pugi::xml_node& c, const CellStyle& style, Cell& cell) {
    const std::string type = attribute(c, "t").as_string("n");
    const auto v = child(c, "v");
    const std::string value = v.text().get();
    if (type == "inlineStr") {
      cell.kind = CellKind::Text;
      cell.text = string_item(child(c, "is"));
    } else if (!v || value.empty()) {  // a formula not yet computed keeps an empty value
      return true;
    } else if (type == "s") {
      const unsigned long i = v.text().as_ullong(~0ull);
      // With three strings, indexes 0 to 2 pass and 3 is refused before it could read past the
      // vector.
      if (i >= strings.size()) {
        error = "names a shared string that does not exist";
        return false;
      }
      cell.kind = CellKind::Text;
      cell.text = strings[i];
    } else if (type == "b") {
      cell.kind = CellKind::Logical;
      cell.logical = value == "1";
    } else if (type == "n") {
      if (!parse_number(value, cell.number)) {
        error = "\"" + value + "\" is not a number";
        return false;
      }
      // The file stores a date as a plain number, so the style alone tells the date 45000 from the
      // amount 45000.
      cell.kind = style.date ? CellKind::Date : CellKind::Number;
    } else {  // str (a formula's text), e (an error value), d (an ISO date as text)
      cell.kind = CellKind::Text;
      cell.text = value;
    }
    return true;
  }

  bool read(const std::string& path, Workbook& out) {
    if (!zip.open(path, error)) return false;
    pugi::xml_document book, rels;
    if (!load("xl/workbook.xml", book) || !load("xl/_rels/workbook.xml.rels", rels)) return false;
    std::map<std::string, std::string> targets;
    for (auto r : children(rels.document_element(), "Relationship")) {
      const std::string type = attribute(r, "Type").as_string();
      const std::string target = resolve("xl/", attribute(r, "Target").as_string());
      targets[attribute(r, "Id").as_string()] = target;
      // The last piece of the type URI is enough to tell the kind. Without a slash rfind gives
      // npos, and npos + 1 wraps to 0, which keeps the whole text.
      const auto kind = type.substr(type.rfind('/') + 1);
      if (kind == "sharedStrings") {
        pugi::xml_document sst;
        if (!load(target, sst)) return false;
        for (auto si : children(sst.document_element(), "si")) strings.push_back(string_item(si));
      } else if (kind == "styles") {
        pugi::xml_document st;
        if (!load(target, st)) return false;
        styles = read_cell_styles(st);
      }
    }
    Workbook wb;
    for (auto s : children(child(book.document_element(), "sheets"), "sheet")) {
      // Prefixes are ignored, so this finds r:id, the key into the relationships; sheetId is
      // another name and does not match.
      const auto target = targets.find(attribute(s, "id").as_string());
      if (target == targets.end()) {
        error = "the workbook names a sheet that the package does not hold";
        return false;
      }
      Sheet sheet(attribute(s, "name").as_string());
      sheet.set_part(target->second);
      if (!read_sheet(target->second, sheet)) return false;
      wb.sheets.push_back(std::move(sheet));
    }
    if (wb.sheets.empty()) {
      error = "the workbook has no sheet";
      return false;
    }
    const auto view = child(child(book.document_element(), "bookViews"), "workbookView");
    wb.active = attribute(view, "activeTab").as_uint(0);
    // activeTab counts from 0 and may point past the sheets; the first sheet is taken then.
    if (wb.active >= wb.sheets.size()) wb.active = 0;
    // patch_xlsx copies the package from this path when the workbook is saved.
    wb.source = path;
    out = std::move(wb);
    return true;
  }
};

}  // namespace

bool read_xlsx(const std::string& path, Workbook& out, std::string& error) {
  Reader reader;
  if (reader.read(path, out)) return true;
  // Texts from ZipPackage already begin with the quoted path; the others, such as "part ...", get
  // it here.
  error = reader.error.rfind('"', 0) == 0 ? reader.error : "\"" + path + "\": " + reader.error;
  return false;
}

}  // namespace office
