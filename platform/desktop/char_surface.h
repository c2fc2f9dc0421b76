// What a character window holds: texts at rows and columns, lines and boxes. Kept as data,
// so that a widget paints it and a test reads it back without looking at pixels.
//
// Rows and columns are those of the surface's own font and may be fractional; row 0,
// column 0 is the top-left corner of the client area.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop {

struct CharFont {
  std::string name;
  int size = 9;  // points
  bool bold = false;
  friend bool operator==(const CharFont&, const CharFont&) = default;
};

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A foreground (pen) colour and a background colour.
struct ColourPair {
  Rgb foreground;
  Rgb background{255, 255, 255};
  friend bool operator==(const ColourPair&, const ColourPair&) = default;
};

// Parses "RGB(r,g,b,r,g,b)": six numbers 0 to 255, foreground first; blanks and the case of
// "RGB" do not matter. Returns nothing when the text is not of that form.
std::optional<ColourPair> parse_colour_pair(std::string_view text);

// The pen of a line or a box outline: the pair's foreground colour, width in pixels.
struct Pen {
  ColourPair colours;
  int width = 1;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct TextItem {
  double row = 0;
  double column = 0;
  std::string text;  // UTF-8
  CharFont font;
};

struct LineItem {
  double from_row = 0;
  double from_column = 0;
  double to_row = 0;
  double to_column = 0;
  Pen pen;
};

struct BoxItem {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  Pen pen;                  // the outline
  std::optional<Rgb> fill;  // nothing: the inside is left as it is
};

class CharSurface {
 public:
  CharSurface(double rows, double columns, CharFont font, ColourPair colours)
      : rows_(rows), columns_(columns), font_(std::move(font)), colours_(colours) {}

  double rows() const { return rows_; }
  double columns() const { return columns_; }
  const CharFont& font() const { return font_; }
  const ColourPair& colours() const { return colours_; }
  void resize(double rows, double columns);
  // The font of the line output from now on; what was written keeps its font.
  void set_font(CharFont font) { font_ = std::move(font); }

  // Removes everything; the line output starts again at the top.
  void clear();
  // Writes text with its top-left corner at row and column, in font. A text written where
  // another one began replaces it. The line output goes on below this row.
  void write_at(double row, double column, std::string text, const CharFont& font);
  // The platform's line output: moves to the start of the next row and writes text there
  // in the surface's font. At the last row the contents scroll up one row first, so a
  // one-row surface shows the latest line.
  void write_line(std::string text);
  void line(double from_row, double from_column, double to_row, double to_column, const Pen& pen);
  void box(double top, double left, double bottom, double right, const Pen& pen, std::optional<Rgb> fill);

  const std::vector<TextItem>& texts() const { return texts_; }
  const std::vector<LineItem>& lines() const { return lines_; }
  const std::vector<BoxItem>& boxes() const { return boxes_; }

 private:
  void scroll_up();

  double rows_;
  double columns_;
  CharFont font_;
  ColourPair colours_;
  int line_row_ = 0;  // the row that the line output wrote last
  std::vector<TextItem> texts_;
  std::vector<LineItem> lines_;
  std::vector<BoxItem> boxes_;
};

}  // namespace desktop
