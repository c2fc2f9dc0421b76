/*
 * Keeps the contents of a character window as lists of texts, lines and boxes, and parses colour
 * pairs. Positioned and line output share line_row_, the row written last, so a line written after
 * a positioned text lands below it. Scrolling moves every item up and drops what has left the top.
 */
#include "platform/desktop/char_surface.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/values/text.h"

namespace desktop {
namespace {

// Reads a whole number 0..255 at text[pos], blanks around it allowed.
std::optional<int> read_component(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::size_t digits = 0;
  int value = 0;
  // The limit of four digits keeps value from overflowing; a fifth digit stays unread and fails
  // the caller's separator check.
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && digits < 4) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (digits == 0 || value > 255) return std::nullopt;
  return value;
}

}  // namespace

// "rgb( 0,0,255, 255,255,255 )" gives blue on white; five numbers, a value of 256 or text after
// the bracket give nothing.
std::optional<ColourPair> parse_colour_pair(std::string_view text) {
  const std::string t = values::alltrim(text);
  if (t.size() < 5 || !values::istarts_with(t, "RGB")) return std::nullopt;
  std::size_t pos = 3;
  while (pos < t.size() && t[pos] == ' ') ++pos;
  if (pos >= t.size() || t[pos] != '(' || t.back() != ')') return std::nullopt;
  ++pos;
  int n[6];
  for (int i = 0; i < 6; ++i) {
    const auto v = read_component(t, pos);
    if (!v) return std::nullopt;
    n[i] = *v;
    const char expected = i < 5 ? ',' : ')';
    if (pos >= t.size() || t[pos] != expected) return std::nullopt;
    ++pos;
  }
  if (pos != t.size()) return std::nullopt;
  return ColourPair{{n[0], n[1], n[2]}, {n[3], n[4], n[5]}};
}

void CharSurface::resize(double rows, double columns) {
  rows_ = rows;
  columns_ = columns;
}

void CharSurface::clear() {
  texts_.clear();
  lines_.clear();
  boxes_.clear();
  line_row_ = 0;
}

void CharSurface::write_at(double row, double column, std::string text, const CharFont& font) {
  // Only an exactly equal start position counts; texts that merely overlap are both kept.
  std::erase_if(texts_, [&](const TextItem& t) { return t.row == row && t.column == column; });
  texts_.push_back({row, column, std::move(text), font});
  line_row_ = static_cast<int>(std::floor(row));
}

// With three rows the last is 2: starting from line_row_ 0, lines land on rows 1 and 2, and each
// later one scrolls and stays on 2. With one row, each line scrolls first and lands on row 0.
void CharSurface::write_line(std::string text) {
  const int last = std::max(0, static_cast<int>(std::floor(rows_)) - 1);
  int next = std::max(0, line_row_ + 1);
  if (next > last) {
    scroll_up();
    next = last;
  }
  line_row_ = next;
  std::erase_if(texts_, [&](const TextItem& t) { return t.row == line_row_ && t.column == 0; });
  texts_.push_back({static_cast<double>(line_row_), 0, std::move(text), font_});
}

void CharSurface::line(double from_row, double from_column, double to_row, double to_column, const Pen& pen) {
  lines_.push_back({from_row, from_column, to_row, to_column, pen});
}

void CharSurface::box(double top, double left, double bottom, double right, const Pen& pen, std::optional<Rgb> fill) {
  boxes_.push_back({top, left, bottom, right, pen, fill});
}

// Leaves line_row_ alone; write_line sets it afterwards.
void CharSurface::scroll_up() {
  for (auto& t : texts_) t.row -= 1;
  for (auto& l : lines_) {
    l.from_row -= 1;
    l.to_row -= 1;
  }
  for (auto& b : boxes_) {
    b.top -= 1;
    b.bottom -= 1;
  }
  // What has gone above the top row is gone for good.
  std::erase_if(texts_, [](const TextItem& t) { return t.row < 0; });
  // A line or box that is partly above the top stays until its lower end has passed row 0 too.
  std::erase_if(lines_, [](const LineItem& l) { return std::max(l.from_row, l.to_row) < 0; });
  std::erase_if(boxes_, [](const BoxItem& b) { return b.bottom < 0; });
}

}  // namespace desktop
