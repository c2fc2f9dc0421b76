// Spreadsheet workbooks held in memory: sheets of cells addressed by row and column
// (the first of each is 1), each cell with its value and its format.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace office {

enum class CellKind { Empty, Text, Number, Date, Logical };

struct CellFormat {
  bool bold = false;
  std::string font;                     // font name; empty: the workbook's default
  double size = 0;                      // point size; 0: the default
  std::optional<std::uint32_t> colour;  // font colour as 0xRRGGBB; none: automatic
  bool operator==(const CellFormat&) const = default;
};

// A Date holds its day number in `number`: days since 1899-12-30, the fraction being the
// time of day (the numbering spreadsheet files use from March 1900 on).
struct Cell {
  CellKind kind = CellKind::Empty;
  std::string text;
  double number = 0;
  bool logical = false;
  // Saved into an xlsx file it was read from, a cell set with the default format keeps
  // the look (font, fill, borders) its old style gave it.
  CellFormat format;
};

using CellPos = std::pair<int, int>;  // row, column

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// True when row and column lie inside a sheet.
bool valid_position(int row, int column);

class Sheet {
 public:
  explicit Sheet(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void rename(std::string name) { name_ = std::move(name); }

  // The cell, or nullptr when nothing was ever put there.
  const Cell* find(int row, int column) const;
  // Stores the cell, and in a sheet read from a file remembers it as changed.
  // REQUIRES: valid_position(row, column).
  void set(int row, int column, Cell cell);
  // Empties every cell.
  void clear();

  const std::map<CellPos, Cell>& cells() const { return cells_; }
  // Cells set or cleared since the sheet was read from its file (none for a new sheet).
  const std::set<CellPos>& changed() const { return changed_; }

  // Column widths in characters by column number, set since the sheet was made or read:
  // a saved file gets these, and its other columns keep the widths they had (the default
  // width in a new file).
  const std::map<int, double>& widths() const { return widths_; }
  void set_width(int column, double width) { widths_[column] = width; }
  // Sets each column that holds a value as wide as its longest shown text, plus a margin.
  void fit_columns();
  // The same for the columns first to last only; the others keep their widths.
  void fit_columns(int first, int last);

  // The part of the xlsx package the sheet was read from; empty for a new sheet.
  const std::string& part() const { return part_; }

  // For the file readers: a cell as read, not counted as changed.
  void load(int row, int column, Cell cell) { cells_[{row, column}] = std::move(cell); }
  void set_part(std::string part) { part_ = std::move(part); }

 private:
  std::string name_;
  std::string part_;
  std::map<CellPos, Cell> cells_;
  std::set<CellPos> changed_;
  std::map<int, double> widths_;
};

// The text a cell shows: numbers in their shortest form with the point, dates as
// dd/mm/yyyy, logical values TRUE and FALSE.
std::string shown_text(const Cell& cell);

struct Workbook {
  std::vector<Sheet> sheets;
  std::size_t active = 0;  // index of the selected sheet
  std::string source;      // the xlsx file the workbook was read from; empty when new

  // The sheet of that name, or nullptr.
  Sheet* sheet(const std::string& name);
};

// Day number of a calendar date (see Cell).
double date_number(int year, int month, int day);
// Calendar date of a day number's whole part.
void date_of(double number, int& year, int& month, int& day);

}  // namespace office
