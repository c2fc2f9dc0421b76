// The pages of a report as the library keeps them until the document ends: lists of drawing
// operations in report units, replayed onto any painter (a printer, a PDF or PNG file, the
// preview window) at that device's resolution.
#pragma once

#include <QSizeF>
#include <string>
#include <variant>
#include <vector>

class QPainter;

namespace report {

struct Colour {
  int red, green, blue;
};

struct LineOp {
  int left, top, right, bottom, pen;
  Colour colour;
};
struct RectOp {
  int left, top, right, bottom, pen;
  Colour front;
  int back_mode;
  Colour back;
};
struct TextOp {
  std::string text;
  int left, top, right, bottom;
  std::string font;
  int size, align;
  bool bold, italic, underline, strikeout;
  Colour colour;
  int back_mode;
  Colour back;
};
struct ImageOp {
  std::string path;
  int left, top, right, bottom;
};

using Operation = std::variant<LineOp, RectOp, TextOp, ImageOp>;
using Page = std::vector<Operation>;

// A page's size in points and the report's resolution in report units per inch.
struct Layout {
  QSizeF points;
  double resolution_x = 0;
  double resolution_y = 0;
};

// Width and height in points of a paper code: the table of Windows paper codes, and for
// 256 or any other code the width and length in twips.
QSizeF paper_points(int code, int width_twips, int length_twips);

// The family that draws a report's font: the Windows families become their
// metric-compatible Liberation families; any other family stands as it is.
std::string screen_family(const std::string& family);

// Paints the page on a painter whose device has the given resolution in dots per inch, its
// origin at the page's top left corner.
void paint_page(QPainter& painter, const Page& page, const Layout& layout, double dpi_x, double dpi_y);

}  // namespace report
