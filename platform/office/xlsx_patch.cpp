/*
 * Saves a workbook that was read from an xlsx file by editing that file's own XML instead of
 * building it anew. patch_xlsx opens the source package, reads its styles and runs patch_sheet for
 * each sheet with changed cells or widths; one StyleMaker serves all sheets and collects new
 * styles in the shared styles document. Rewritten parts gather in a map by name, and only the last
 * step hands them to write_package, so an earlier failure has written nothing. The styles part is
 * turned into text after the last sheet, once no more styles can be added.
 */
#include "platform/office/xlsx_patch.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/office/cell_ref.h"
#include "platform/office/xlsx_styles.h"
#include "platform/office/xlsx_xml.h"
#include "platform/office/zip_package.h"

namespace office {

namespace {

using namespace xlsx;

constexpr int kDateNumFmt = 14;  // the built-in short date

std::string number_text(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// New cell styles appended to the styles part, made on demand and reused.
class StyleMaker {
 public:
  // The document is held by reference and edited in place, so it must outlive this object. The
  // styles must match the xf elements of cellXfs one for one and in order, since one index serves
  // for both.
  StyleMaker(pugi::xml_document& doc, std::vector<CellStyle> styles) : doc_(doc), styles_(std::move(styles)) {}

  bool changed() const { return changed_; }

  // The style index that shows the cell as asked, starting from its old style s.
  unsigned style_for(unsigned s, const Cell& cell) {
    const CellStyle old = s < styles_.size() ? styles_[s] : CellStyle{};
    const bool want_date = cell.kind == CellKind::Date;
    // The date format only separates dates from plain numbers; text, logical and empty cells keep
    // the number format they had.
    const bool date_matters = cell.kind == CellKind::Date || cell.kind == CellKind::Number;
    // A cell without a format of its own keeps the look its style gives it.
    const bool same_look = cell.format == CellFormat{} || cell.format == old.format;
    if (same_look && (!date_matters || old.date == want_date)) return s;
    // The old index is part of the key because the new style copies the rest of its look: the same
    // format asked for over styles 2 and 5 needs two entries. The last item is -1 when the date
    // format plays no part, 0 for a number and 1 for a date.
    const auto key = std::make_tuple(s, cell.format.bold, cell.format.font, cell.format.size, cell.format.colour,
                                     date_matters ? int(want_date) : -1);
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    const auto root = doc_.document_element();
    auto xfs = child(root, "cellXfs");
    auto base = s < styles_.size() ? children(xfs, "xf")[s] : pugi::xml_node();
    auto xf = base ? xfs.append_copy(base) : xfs.append_child(same_prefix(xfs, "xf").c_str());
    if (!same_look) {
      set(xf, "fontId", std::to_string(add_font(cell.format)));
      set(xf, "applyFont", "1");
    }
    // A number put where a date stood goes back to format 0, General, or it would still be shown
    // as a date.
    if (date_matters && old.date != want_date) {
      set(xf, "numFmtId", want_date ? std::to_string(kDateNumFmt) : "0");
      set(xf, "applyNumberFormat", "1");
    }
    // Indexes count from 0, so the size before the push is the new index: with 8 styles it is 8,
    // and count becomes 9.
    const auto index = static_cast<unsigned>(styles_.size());
    CellStyle made{same_look ? old.format : cell.format, want_date ? kDateNumFmt : 0,
                   date_matters ? want_date : old.date};
    styles_.push_back(made);
    set(xfs, "count", std::to_string(styles_.size()));
    changed_ = true;
    return made_[key] = index;
  }

 private:
  static void set(pugi::xml_node n, const char* name, const std::string& v) {
    auto a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(v.c_str());
  }

  // Appends a font in the element order the file format fixes; unset parts take the
  // default font's.
  std::size_t add_font(const CellFormat& f) {
    auto fonts = child(doc_.document_element(), "fonts");
    const auto all = children(fonts, "font");
    // The first font serves as the default, giving size and name when the format leaves them
    // unset; 11 and Calibri stand in when it has none either.
    const auto first = all.empty() ? pugi::xml_node() : all.front();
    auto font = fonts.append_child(same_prefix(fonts, "font").c_str());
    auto add = [&](const char* name) { return font.append_child(same_prefix(fonts, name).c_str()); };
    if (f.bold) add("b");
    const double size = f.size > 0 ? f.size : attribute(child(first, "sz"), "val").as_double(11);
    add("sz").append_attribute("val").set_value(number_text(size).c_str());
    if (f.colour) {
      char rgb[16];
      std::snprintf(rgb, sizeof rgb, "FF%06X", static_cast<unsigned>(*f.colour));
      add("color").append_attribute("rgb").set_value(rgb);
    }
    const std::string name = !f.font.empty() ? f.font : attribute(child(first, "name"), "val").as_string("Calibri");
    add("name").append_attribute("val").set_value(name.c_str());
    set(fonts, "count", std::to_string(all.size() + 1));
    // The list was taken before the append, so its size is the new font's index counted from 0.
    return all.size();
  }

  pugi::xml_document& doc_;
  std::vector<CellStyle> styles_;
  std::map<std::tuple<unsigned, bool, std::string, double, std::optional<std::uint32_t>, int>, unsigned> made_;
  bool changed_ = false;
};

int ref_column(const pugi::xml_node& c) {
  int r = 0, col = 0;
  return parse_cell_ref(attribute(c, "r").as_string(), r, col) ? col : 0;
}

// The element of the cell, made in its place in row order and column order when missing.
pugi::xml_node cell_node(pugi::xml_node data, int row, int column) {
  pugi::xml_node r;
  for (auto n : children(data, "row")) {
    const int at = attribute(n, "r").as_int(0);
    if (at == row) {
      r = n;
      break;
    }
    // The first higher row marks the spot: row 5 asked for among 2, 4 and 7 goes in before 7. A
    // row without a number reads as 0 and is passed over.
    if (at > row) {
      r = data.insert_child_before(same_prefix(data, "row").c_str(), n);
      break;
    }
  }
  if (!r) r = data.append_child(same_prefix(data, "row").c_str());
  if (!r.attribute("r")) r.append_attribute("r").set_value(row);
  const std::string ref = cell_ref(row, column);
  for (auto c : children(r, "c")) {
    if (attribute(c, "r").as_string() == ref) return c;
    // Columns are compared as numbers, since as text AA1 would sort before B1 although it lies
    // after Z1. A reference that does not parse counts as column 0 and is passed over.
    if (ref_column(c) > column) {
      auto made = r.insert_child_before(same_prefix(data, "c").c_str(), c);
      made.append_attribute("r").set_value(ref.c_str());
      return made;
    }
  }
  auto made = r.append_child(same_prefix(data, "c").c_str());
  made.append_attribute("r").set_value(ref.c_str());
  return made;
}

// Dropping all children also removes a formula, whose recalculated result would otherwise replace
// the new value. The style attribute is left to patch_sheet.
void write_value(pugi::xml_node c, const Cell& cell, const pugi::xml_node& data) {
  while (c.first_child()) c.remove_child(c.first_child());
  // Without this attribute a cell's value is read as a number, which is what Number and Date need;
  // Text and Logical set their own.
  c.remove_attribute("t");
  auto add = [&](pugi::xml_node parent, const char* name) {
    return parent.append_child(same_prefix(data, name).c_str());
  };
  switch (cell.kind) {
    case CellKind::Empty: break;
    case CellKind::Text: {
      // The text sits in the cell itself, so the shared strings part needs no change.
      c.append_attribute("t").set_value("inlineStr");
      auto t = add(add(c, "is"), "t");
      t.append_attribute("xml:space").set_value("preserve");
      t.text().set(cell.text.c_str());
      break;
    }
    case CellKind::Number:
    case CellKind::Date: add(c, "v").text().set(number_text(cell.number).c_str()); break;
    case CellKind::Logical:
      c.append_attribute("t").set_value("b");
      add(c, "v").text().set(cell.logical ? "1" : "0");
      break;
  }
}

// Makes the sheet's dimension cover every cell it holds.
void update_dimension(pugi::xml_node root, pugi::xml_node data) {
  auto dim = child(root, "dimension");
  if (!dim) return;
  // Starting beyond the far edges lets the first cell set all four bounds; cells B3 and D2 give
  // B2:D3. With no cell at all, bottom stays 0 and the old range remains.
  int top = kMaxRows + 1, left = kMaxColumns + 1, bottom = 0, right = 0;
  for (auto r : children(data, "row"))
    for (auto c : children(r, "c")) {
      int row = 0, col = 0;
      if (!parse_cell_ref(attribute(c, "r").as_string(), row, col)) continue;
      top = std::min(top, row), bottom = std::max(bottom, row);
      left = std::min(left, col), right = std::max(right, col);
    }
  if (bottom == 0) return;
  attribute(dim, "ref").set_value((cell_ref(top, left) + ":" + cell_ref(bottom, right)).c_str());
}

// A width in characters as the file stores it, with the cell's padding, as libxlsxwriter
// writes it into new files: whole pixels of a 7-pixel digit plus 5, in 256ths.
double stored_width(double characters) {
  // 10 characters make 75 pixels; 75 / 7 is about 10.714, which cut down to 256ths is stored as
  // 10.7109375.
  const double pixels = std::floor(characters * 7 + 0.5) + 5;
  return std::floor(pixels / 7 * 256) / 256;
}

// Gives each column of widths its width in the sheet's <cols>, splitting a range that it
// lies in (the rest of the range keeps what it had); columns not named stay as they were.
void patch_widths(pugi::xml_node root, pugi::xml_node data, const std::map<int, double>& widths) {
  if (widths.empty()) return;
  auto cols = child(root, "cols");
  // The file format wants cols ahead of sheetData.
  if (!cols) cols = root.insert_child_before(same_prefix(data, "cols").c_str(), data);
  const auto set = [](pugi::xml_node n, const char* name, const std::string& v) {
    auto a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(v.c_str());
  };
  for (const auto& [column, width] : widths) {
    pugi::xml_node col;
    for (auto n : children(cols, "col")) {
      const int min = attribute(n, "min").as_int(0), max = attribute(n, "max").as_int(0);
      if (column < min) {
        col = cols.insert_child_before(same_prefix(cols, "col").c_str(), n);
        break;
      }
      if (column > max) continue;
      // For column 4 in a range 2 to 6, the copies become 2 to 3 and 5 to 6, and n itself shrinks
      // to 4. The copies must be made before n is changed below, so that they carry its old width.
      if (min < column) {
        auto before = cols.insert_copy_before(n, n);
        set(before, "max", std::to_string(column - 1));
      }
      if (column < max) {
        auto after = cols.insert_copy_after(n, n);
        set(after, "min", std::to_string(column + 1));
      }
      col = n;
      break;
    }
    if (!col) col = cols.append_child(same_prefix(cols, "col").c_str());
    set(col, "min", std::to_string(column));
    set(col, "max", std::to_string(column));
    set(col, "width", number_text(stored_width(width)));
    set(col, "customWidth", "1");
  }
}

bool patch_sheet(const Sheet& sheet, pugi::xml_document& doc, StyleMaker& styles) {
  const auto root = doc.document_element();
  auto data = child(root, "sheetData");
  if (!data) return false;
  patch_widths(root, data, sheet.widths());
  for (const auto& pos : sheet.changed()) {
    const Cell* cell = sheet.find(pos.first, pos.second);
    auto c = cell_node(data, pos.first, pos.second);
    // A changed position without a cell was emptied: its element goes, even one that cell_node has
    // just made, while the row element stays.
    if (!cell) {
      c.parent().remove_child(c);
      continue;
    }
    const unsigned s = styles.style_for(attribute(c, "s").as_uint(0), *cell);
    write_value(c, *cell, data);
    // A missing s attribute means style 0.
    if (s == 0)
      c.remove_attribute("s");
    else
      (c.attribute("s") ? c.attribute("s") : c.append_attribute("s")).set_value(s);
  }
  update_dimension(root, data);
  return true;
}

// Asks the spreadsheet program to recompute the formulas when it opens the file, since
// their kept results may depend on cells we changed.
void recalculate_on_load(pugi::xml_document& book) {
  auto root = book.document_element();
  auto calc = child(root, "calcPr");
  if (!calc) {
    // The file format fixes the place of calcPr after these elements, so it goes behind the last
    // one present; the names below must stay in file order.
    pugi::xml_node after = child(root, "sheets");
    for (const char* name : {"functionGroups", "externalReferences", "definedNames"})
      if (auto n = child(root, name)) after = n;
    if (!after) return;
    calc = root.insert_child_after(same_prefix(root, "calcPr").c_str(), after);
  }
  auto a = calc.attribute("fullCalcOnLoad");
  (a ? a : calc.append_attribute("fullCalcOnLoad")).set_value("1");
}

std::string styles_part(ZipPackage& zip, std::string& error) {
  pugi::xml_document rels;
  const auto text = zip.read("xl/_rels/workbook.xml.rels", error);
  if (!text || !parse(rels, *text, "xl/_rels/workbook.xml.rels", error)) return {};
  for (auto r : children(rels.document_element(), "Relationship")) {
    const std::string type = attribute(r, "Type").as_string();
    // Only the ending is compared, because the transitional and strict forms of the format use
    // different prefixes.
    if (type.size() >= 7 && type.compare(type.size() - 7, 7, "/styles") == 0) {
      const std::string target = attribute(r, "Target").as_string();
      // A leading slash counts from the package root, any other target from the xl folder:
      // /xl/styles.xml and styles.xml both give xl/styles.xml.
      return !target.empty() && target[0] == '/' ? target.substr(1) : "xl/" + target;
    }
  }
  return {};
}

}  // namespace

bool patch_xlsx(const Workbook& wb, const std::string& path, std::string& error) {
  const std::string where = "\"" + path + "\": ";
  ZipPackage zip;
  if (!zip.open(wb.source, error)) return false;
  std::map<std::string, std::string> parts;  // rewritten parts and their new text

  const std::string styles_name = styles_part(zip, error);
  pugi::xml_document styles_doc;
  std::vector<CellStyle> styles;
  if (!styles_name.empty()) {
    const auto text = zip.read(styles_name, error);
    if (!text || !parse(styles_doc, *text, styles_name, error)) return false;
    styles = read_cell_styles(styles_doc);
  }
  StyleMaker maker(styles_doc, styles);
  for (const Sheet& sheet : wb.sheets) {
    if (sheet.part().empty()) {
      error = where + "the sheet \"" + sheet.name() + "\" is new; an existing workbook cannot take new sheets";
      return false;
    }
    if (sheet.changed().empty() && sheet.widths().empty()) continue;
    pugi::xml_document doc;
    const auto text = zip.read(sheet.part(), error);
    if (!text || !parse(doc, *text, sheet.part(), error)) return false;
    if (!patch_sheet(sheet, doc, maker)) {
      error = where + "part " + sheet.part() + " holds no sheet data";
      return false;
    }
    parts[sheet.part()] = to_text(doc);
  }
  if (maker.changed()) {
    // An empty styles name is accepted until a cell needs a new style, which is known only after
    // the sheets have been patched.
    if (styles_name.empty()) {
      error = where + "the workbook has no styles part to take the new cell formats";
      return false;
    }
    parts[styles_name] = to_text(styles_doc);
  }
  // The workbook part lists the sheets in the order they were read: a renamed sheet gets
  // its new name there.
  pugi::xml_document book;
  const auto book_text = zip.read("xl/workbook.xml", error);
  if (!book_text || !parse(book, *book_text, "xl/workbook.xml", error)) return false;
  bool renamed = false;
  std::size_t i = 0;
  for (auto s : children(child(book.document_element(), "sheets"), "sheet")) {
    if (i < wb.sheets.size() && wb.sheets[i].name() != attribute(s, "name").as_string()) {
      s.attribute("name").set_value(wb.sheets[i].name().c_str());
      renamed = true;
    }
    ++i;
  }
  // With no part rewritten and no sheet renamed, the workbook part gets no new text either.
  // write_package still runs, since path may differ from the source.
  if (!parts.empty() || renamed) {
    recalculate_on_load(book);
    parts["xl/workbook.xml"] = to_text(book);
  }

  return write_package(wb.source, path, parts, error);
}

}  // namespace office
