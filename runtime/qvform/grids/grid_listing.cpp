/*
 * Turns the rows of a temporary table into texts and draws them as a ruled table over numbered
 * pages. grid_listing collects the title, columns and rows and puts the table's pointer back;
 * draw_grid_listing then works from that copy alone and never touches the table. Column order ties
 * the two together: entry n of each row belongs to column n. grid_showing finds the grid that can
 * supply captions and widths, and control_source_field links its columns to the table's fields.
 */
#include "runtime/qvform/grids/grid_listing.h"

#include <algorithm>
#include <functional>

#include "platform/forms/form.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "platform/values/values.h"
#include "runtime/qvform/grids/cqvsubfile.h"

namespace {

// The page, in twentieths of a point: A4 with margins of 2 cm.
constexpr int kLeft = 1134, kRight = 10772;
constexpr int kTitleTop = 900, kTableTop = 1700, kTableBottom = 15500, kFooter = 15900;
constexpr int kRow = 300;
// 13800 / 300 gives 46 rows, less one for the captions, so 45 rows of data. A full page then ends
// exactly at kTableBottom.
constexpr int kRowsPerPage = (kTableBottom - kTableTop) / kRow - 1;

// Searches depth first and returns the first match, so of two grids sharing an alias the earlier
// in control order wins. The alias is compared without regard to case.
CQvSubFile* find_grid(const forms::Container& container, const std::string& alias) {
  for (forms::Control* c : container.Controls()) {
    if (auto* grid = dynamic_cast<CQvSubFile*>(c); grid != nullptr && values::iequals(grid->qv_sfalias, alias))
      return grid;
    if (forms::Container* inner = c->as_container())
      if (CQvSubFile* grid = find_grid(*inner, alias)) return grid;
  }
  return nullptr;
}

std::string field_text(const tables::Table& table, const tables::Field& field) {
  const tables::Value value = table.value(field.name);
  if (const auto* text = std::get_if<std::string>(&value)) {
    // Only the first line is kept, since a listing row is one line high: "Box\r\nred" gives "Box".
    // Without a line break find_first_of gives npos and substr takes the whole text.
    const std::string line = text->substr(0, text->find_first_of("\r\n"));
    return values::rtrim(line);
  }
  if (const auto* number = std::get_if<double>(&value))
    return values::alltrim(values::number_to_plain_text(*number, std::max(field.width, 1), field.decimals));
  if (const auto* logical = std::get_if<bool>(&value)) return *logical ? ".T." : ".F.";
  if (const auto* date = std::get_if<values::Date>(&value)) return values::date_to_text(*date);
  return values::datetime_to_text(std::get<values::DateTime>(value));
}

bool is_number(tables::FieldType type) {
  return type == tables::FieldType::number || type == tables::FieldType::floating || type == tables::FieldType::integer;
}

}  // namespace

std::string control_source_field(const std::string& control_source) {
  const std::string source = values::alltrim(control_source);
  // The last dot counts, so "A.B.QTY" gives "QTY"; a source without a dot is returned trimmed.
  const auto dot = source.rfind('.');
  return dot == std::string::npos ? source : source.substr(dot + 1);
}

CQvSubFile* grid_showing(const std::string& alias) {
  for (forms::Form* form : forms::open_forms())
    if (CQvSubFile* grid = find_grid(*form, alias)) return grid;
  return nullptr;
}

GridListing grid_listing(const std::string& alias, const CQvSubFile* grid) {
  tables::Table& table = tables::get(alias);
  GridListing listing;
  listing.title = alias;
  std::vector<const tables::Field*> fields;
  // The pointers returned are kept in fields until the rows have been read, so the table's
  // structure must not change in between.
  const auto field_named = [&table](const std::string& name) -> const tables::Field* {
    for (const tables::Field& f : table.fields())
      if (values::iequals(f.name, name)) return &f;
    return nullptr;
  };
  if (grid != nullptr) {
    if (const forms::Form* form = grid->form(); form != nullptr && !form->Caption().empty())
      listing.title = form->Caption();
    for (int i = 1; i <= grid->ColumnCount(); ++i) {
      const CQvColumn* column = grid->Columns(i);
      const tables::Field* field = field_named(control_source_field(column->ControlSource));
      // A column is left out when it names no field of this table, is hidden or has no width.
      // isColumnHidden counts from 0 while Columns counts from 1, hence i - 1.
      if (field == nullptr || grid->isColumnHidden(i - 1) || column->Width() <= 0) continue;
      fields.push_back(field);
      listing.columns.push_back({column->Header1().Caption, column->Width(), is_number(field->type)});
    }
  } else {
    for (const tables::Field& f : table.fields()) {
      fields.push_back(&f);
      listing.columns.push_back({f.name, std::max(f.width, 4), is_number(f.type)});
    }
  }
  // Standing past the end is noted separately, because a record number alone could not bring that
  // position back.
  const bool at_end = table.eof();
  const std::uint32_t here = table.recno();
  for (std::size_t row = 0; row < table.live_count(); ++row) {
    table.go_to(table.record_at(row));
    std::vector<std::string> texts;
    for (const tables::Field* f : fields) texts.push_back(field_text(table, *f));
    listing.rows.push_back(std::move(texts));
  }
  // The end position is reached again by going to the last record and skipping once. If go_bottom
  // already leaves the table at its end, as with no rows to show, the skip is left out.
  if (at_end) {
    table.go_bottom();
    if (!table.eof()) table.skip();
  } else if (here >= 1 && here <= table.record_count()) {
    table.go_to(here);
  }
  return listing;
}

int draw_grid_listing(ReportOutput& out, int hdc, const GridListing& listing) {
  long total = 0;
  for (const GridListing::Column& c : listing.columns) total += std::max(c.width, 1);
  // Holds one edge more than there are columns, so column c lies between edges c and c + 1. Widths
  // 1 and 3 share 9638 units as 2409 and 7228, giving edges 1134, 3543 and 10771; the last is then
  // set to 10772 so that rounding leaves no gap at the right margin.
  std::vector<int> edges{kLeft};
  for (const GridListing::Column& c : listing.columns)
    edges.push_back(edges.back() + static_cast<int>((kRight - kLeft) * std::max(c.width, 1) / std::max(total, 1L)));
  if (!listing.columns.empty()) edges.back() = kRight;

  const auto cell = [&](const std::string& text, std::size_t column, int top, bool bold) {
    out.QvDwTextNB(hdc, text, edges[column] + 50, top + 45, edges[column + 1] - 50, top + kRow, "Arial", 9,
                   listing.columns[column].right ? 2 : 0, bold ? 1 : 0, 0, 0, 0, 1, 0, 0, 0);
  };
  const std::size_t rows = listing.rows.size();
  // Rounds up: 45 rows need (45 + 44) / 45 = 1 page and 46 rows need 2. No rows still give one
  // page.
  const int pages = rows == 0 ? 1 : static_cast<int>((rows + kRowsPerPage - 1) / kRowsPerPage);
  std::size_t next = 0;
  for (int page = 1; page <= pages; ++page) {
    out.QvStartPg(hdc, 0);
    out.QvDwTextNB(hdc, listing.title, kLeft, kTitleTop, kRight, kTitleTop + 500, "Arial", 14, 0, 1, 0, 0, 0, 1, 0, 0,
                   0);
    // With no rows this is 0 and bottom falls just under the caption row, so the frame encloses
    // the captions alone.
    const int here = static_cast<int>(std::min<std::size_t>(kRowsPerPage, rows - next));
    const int bottom = kTableTop + kRow * (1 + here);
    out.QvDwRect(hdc, kLeft, kTableTop, kRight, kTableTop + kRow, 1, 0, 0, 0, 1, 225, 232, 242);
    for (std::size_t c = 0; c < listing.columns.size(); ++c) cell(listing.columns[c].caption, c, kTableTop, true);
    out.QvDwRectNB(hdc, kLeft, kTableTop, kRight, bottom, 1, 0, 0, 0);
    for (std::size_t c = 1; c < listing.columns.size(); ++c)
      out.QvDwLine(hdc, edges[c], kTableTop, edges[c], bottom, 1, 0, 0, 0);
    // next runs on across pages while r starts again on each one.
    for (int r = 0; r < here; ++r, ++next) {
      const int top = kTableTop + kRow * (1 + r);
      // A row with fewer texts than there are columns leaves its remaining cells blank.
      for (std::size_t c = 0; c < listing.columns.size() && c < listing.rows[next].size(); ++c)
        cell(listing.rows[next][c], c, top, false);
      // The last row on the page gets no grey line, as the frame already closes it.
      if (r + 1 < here) out.QvDwLine(hdc, kLeft, top + kRow, kRight, top + kRow, 1, 190, 190, 190);
    }
    out.QvDwTextNB(hdc, std::to_string(page) + " / " + std::to_string(pages), kLeft, kFooter, kRight, kFooter + 300,
                   "Arial", 8, 2, 0, 0, 0, 0, 1, 90, 90, 90);
    out.QvEndPg(hdc, 0);
  }
  return pages;
}
