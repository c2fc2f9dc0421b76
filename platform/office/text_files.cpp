/*
 * Turns a sheet into delimited text and back. Writing covers the full rectangle from row 1, column
 * 1 to the furthest used row and column, through a temporary file that replaces the target only
 * after a successful flush. Reading takes the whole file into memory and scans it byte by byte;
 * each finished field goes through field_cell, which picks its kind, before it is loaded into a
 * single sheet.
 */
#include "platform/office/text_files.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/office/temp_beside.h"

namespace office {

namespace {

std::string quoted(const std::string& s, char delimiter) {
  if (s.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Only unquoted text that from_chars consumes to its end becomes a Number: 12.5 does, while a
// quoted "12.5" and 12 kg stay Text. An empty field gives an Empty cell, which end_field does not
// store.
Cell field_cell(const std::string& text, bool was_quoted) {
  Cell cell;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (!was_quoted && !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size()) {
    cell.kind = CellKind::Number;
    cell.number = v;
  } else if (!text.empty()) {
    cell.kind = CellKind::Text;
    cell.text = text;
  }
  return cell;
}

}  // namespace

bool write_text(const Sheet& sheet, const std::string& path, char delimiter, std::string& error) {
  int rows = 0, columns = 0;
  for (const auto& [pos, cell] : sheet.cells())
    rows = std::max(rows, pos.first), columns = std::max(columns, pos.second);
  TempBeside temp(path);
  if (!temp.ok(error)) return false;
  {
    std::ofstream out(temp.path(), std::ios::binary);
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= columns; ++c) {
        if (c > 1) out << delimiter;
        if (const Cell* cell = sheet.find(r, c)) out << quoted(shown_text(*cell), delimiter);
      }
      out << "\r\n";
    }
    // Flushing here brings buffered write errors to light before the commit; the early return lets
    // temp's destructor remove the partial file.
    if (!out.flush()) {
      error = "\"" + path + "\" cannot be written";
      return false;
    }
  }
  return temp.commit(error);
}

bool read_text(const std::string& path, char delimiter, Workbook& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "\"" + path + "\" cannot be read";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  Sheet sheet(std::filesystem::path(path).stem().string());
  int row = 1, column = 1;
  std::string field;
  bool quoted_field = false, in_quotes = false;
  auto end_field = [&] {
    Cell cell = field_cell(field, quoted_field);
    if (cell.kind != CellKind::Empty && valid_position(row, column)) sheet.load(row, column, std::move(cell));
    field.clear();
    quoted_field = false;
    ++column;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Inside quotes, delimiters and line ends are plain characters and a doubled quote gives one:
    // "a""b" reads as a"b.
    if (in_quotes) {
      if (c != '"')
        field += c;
      else if (i + 1 < text.size() && text[i + 1] == '"')
        field += '"', ++i;
      else
        in_quotes = false;
    } else if (c == '"' && field.empty()) {
      in_quotes = quoted_field = true;
    } else if (c == delimiter) {
      end_field();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_field();
      ++row, column = 1;
    } else {
      field += c;
    }
  }
  // A last line without a line end still has a field to store; after a line end, column is back at
  // 1 and nothing is pending.
  if (!field.empty() || quoted_field || column > 1) end_field();
  Workbook wb;
  wb.sheets.push_back(std::move(sheet));
  out = std::move(wb);
  return true;
}

}  // namespace office
