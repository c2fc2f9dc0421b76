/*
 * Replays a recorded page onto a painter. paint_page() works out a Device, the scale from report
 * units and points to pixels, and std::visit hands each operation in recorded order to the paint()
 * overload for its type, so later operations cover earlier ones. Positions scale with the report's
 * resolution, while pens and font sizes scale from points. The same page can therefore go to a
 * screen image or a printer with only the dpi changed.
 */
#include "platform/report/pages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "platform/values/text.h"

namespace report {
namespace {

struct Paper {
  int code;
  double width, height;
};

// Sizes are in points, 72 to the inch: code 1 is 612 by 792, or 8.5 by 11 inches.
constexpr Paper kPapers[] = {
    {1, 612, 792},  {5, 612, 1008}, {7, 522, 756},  {9, 595, 842},  {11, 421, 595}, {13, 515, 728},
    {19, 279, 639}, {20, 297, 684}, {27, 312, 624}, {28, 459, 649}, {34, 498, 708}, {37, 279, 540},
};

struct Family {
  const char* windows;
  const char* screen;
};

constexpr Family kFamilies[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

QColor colour_of(const Colour& c) { return QColor(c.red, c.green, c.blue); }

// Maps report units and points to the device's pixels.
struct Device {
  // per_point comes from the vertical resolution and serves pens and font sizes in both
  // directions.
  double x_per_unit, y_per_unit, per_point;
  QPointF at(double x, double y) const { return {x * x_per_unit, y * y_per_unit}; }
  // normalized() swaps corners given in reverse, so the width and height are not negative.
  QRectF box(int left, int top, int right, int bottom) const {
    return QRectF(at(left, top), at(right, bottom)).normalized();
  }
};

void paint(QPainter& p, const LineOp& op, const Device& d) {
  // A pen of 0 gives Qt's cosmetic pen, one pixel wide on whatever device.
  p.setPen(QPen(colour_of(op.colour), op.pen * d.per_point));
  p.setBrush(Qt::NoBrush);
  p.drawLine(d.at(op.left, op.top), d.at(op.right, op.bottom));
}

void paint_rect(QPainter& p, const RectOp& op, const Device& d) {
  p.setPen(QPen(colour_of(op.front), op.pen * d.per_point));
  p.setBrush(op.back_mode > 0 ? QBrush(colour_of(op.back)) : Qt::NoBrush);
  // The right and bottom edges belong to the rectangle.
  p.drawRect(d.box(op.left, op.top, op.right + 1, op.bottom + 1));
}

void paint(QPainter& p, const RectOp& op, const Device& d) { paint_rect(p, op, d); }

void paint(QPainter& p, const TextOp& op, const Device& d) {
  // Drawn first so that the text lies on top; border and fill share the background colour.
  if (op.back_mode == 1) paint_rect(p, {op.left, op.top, op.right, op.bottom, 1, op.back, 1, op.back}, d);
  QFont font(QString::fromStdString(screen_family(op.font)));
  // Rounded to whole pixels: size 10 at 96 dpi is 13.33 and becomes 13. Qt does not accept a pixel
  // size of 0, hence the lower limit of 1.
  font.setPixelSize(std::max(1, static_cast<int>(op.size * d.per_point + 0.5)));
  font.setBold(op.bold);
  font.setItalic(op.italic);
  font.setUnderline(op.underline);
  font.setStrikeOut(op.strikeout);
  font.setKerning(false);  // placed by the glyphs' own widths, as the PDF driver places them
  p.setFont(font);
  p.setPen(colour_of(op.colour));
  const QString text = QString::fromStdString(op.text);
  // Measured for the painter's own device, so the width is in the same pixels as left and right.
  const double width = QFontMetricsF(font, p.device()).horizontalAdvance(text);
  const double left = op.left * d.x_per_unit, right = op.right * d.x_per_unit;
  // With a box from 100 to 300 and a text 80 wide, centring starts at 160 and right alignment at
  // 220. Nothing wraps or clips: a centred text 260 wide starts at 70, outside the box.
  double x = left;
  if (op.align == 1) x = left + (right - left - width) / 2;
  if (op.align == 2) x = right - width;
  // The baseline one font size below the box's top, as in the PDF driver.
  p.drawText(QPointF(x, op.top * d.y_per_unit + op.size * d.per_point), text);
}

void paint(QPainter& p, const ImageOp& op, const Device& d) {
  // The file is read at each replay, not when the operation is recorded, so it must still exist
  // then; an unreadable image is passed over.
  const QImage image(QString::fromStdString(op.path));
  if (image.isNull()) return;
  const QRectF box = d.box(op.left, op.top, op.right, op.bottom);
  if (box.isEmpty()) return;
  // Fitted entirely, keeping its proportions, at the box's lower left corner.
  const double scale = std::min(box.width() / image.width(), box.height() / image.height());
  const QSizeF size(image.width() * scale, image.height() * scale);
  p.drawImage(QRectF(QPointF(box.left(), box.bottom() - size.height()), size), image);
}

}  // namespace

QSizeF paper_points(int code, int width_twips, int length_twips) {
  for (const Paper& p : kPapers)
    if (p.code == code) return {p.width, p.height};
  // A twip is 1/1440 inch, and fractions of a point are cut off: 11907 twips are 595.35 points and
  // give 595.
  return {static_cast<double>(static_cast<int>(width_twips / 1440.0 * 72)),
          static_cast<double>(static_cast<int>(length_twips / 1440.0 * 72))};
}

std::string screen_family(const std::string& family) {
  const std::string name = values::alltrim(family);
  for (const Family& f : kFamilies)
    if (values::iequals(name, f.windows)) return f.screen;
  return name;
}

void paint_page(QPainter& painter, const Page& page, const Layout& layout, double dpi_x, double dpi_y) {
  // A Layout's resolutions start at 0, which would divide by zero below.
  if (layout.resolution_x <= 0 || layout.resolution_y <= 0) return;
  const Device device{dpi_x / layout.resolution_x, dpi_y / layout.resolution_y, dpi_y / 72};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const Operation& op : page) {
    // Saved around each operation so that its pen, brush and font do not carry over to the next.
    painter.save();
    // A new type in the Operation variant needs its own paint() overload here.
    std::visit([&](const auto& o) { paint(painter, o, device); }, op);
    painter.restore();
  }
  painter.restore();
}

}  // namespace report
