/*
 * Draws the tree's node images in code, without image files. node_image() makes a transparent
 * pixmap, scales the painter so that the helpers can work in units of a 16 by 16 grid, and calls
 * the helper for the number. The helpers set their own pens and brushes, and what is drawn later
 * covers what came before.
 */
#include "platform/treeview/node_images.h"

#include <QPainter>
#include <QPainterPath>

namespace treeview {
namespace {

// Every image is drawn on a 16 by 16 grid and scaled to the size asked for.
constexpr double kGrid = 16;

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 245);
const QColor kFolder(230, 190, 80);
const QColor kFolderDark(190, 145, 40);
const QColor kBlue(50, 100, 190);

void page(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  // Outlines lie on half units because a pen 1 wide reaches half a unit to either side: the left
  // edge at 3.5 fills 3 to 4, a whole pixel column at size 16.
  p.drawRect(QRectF(3.5, 1.5, 9, 13));
}

void table(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 2.5, 13, 11));
  // The band starts at the border's inner edge and ends at 6, where the first row line begins.
  p.fillRect(QRectF(2, 3, 12, 3), kBlue);
  for (const double y : {6.5, 9.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
  for (const double x : {5.5, 10.5}) p.drawLine(QPointF(x, 6.5), QPointF(x, 13.5));
}

void report(QPainter& p) {
  page(p);
  // The lines use the ink pen that page() leaves set.
  for (const double y : {4.5, 7.0, 9.5, 12.0}) p.drawLine(QPointF(5, y), QPointF(11, y));
}

void program(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(90, 160, 90));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
  QPainterPath play;
  play.moveTo(6, 4.5);
  play.lineTo(11.5, 8);
  play.lineTo(6, 11.5);
  play.closeSubpath();
  p.fillPath(play, Qt::white);
}

void window(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(1.5, 2.5, 13, 11));
  p.fillRect(QRectF(2, 3, 12, 3), kBlue);
  p.fillRect(QRectF(11, 3.5, 2, 2), Qt::white);
}

void help(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(240, 210, 60));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  QFont font("Sans");
  // The size counts grid units under the painter's scale, so the mark grows with the image: 22
  // pixels high type at size 32.
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, "?");
}

void folder(QPainter& p, bool open) {
  p.setPen(QPen(kFolderDark, 1));
  p.setBrush(kFolderDark);
  p.drawRect(QRectF(1.5, 3.5, 6, 2));
  p.setBrush(kFolder);
  if (!open) {
    p.drawRect(QRectF(1.5, 5.5, 13, 8));
    return;
  }
  // The open folder's body is 3 units narrower, which leaves room for the slanted lid to reach
  // 15.5 on the right.
  p.drawRect(QRectF(1.5, 5.5, 11, 8));
  QPainterPath lid;
  lid.moveTo(3.5, 8.5);
  lid.lineTo(15.5, 8.5);
  lid.lineTo(12.5, 13.5);
  lid.lineTo(1.5, 13.5);
  lid.closeSubpath();
  p.setBrush(QColor(245, 215, 120));
  p.drawPath(lid);
}

void prompt(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(30, 30, 30));
  p.drawRect(QRectF(1.5, 2.5, 13, 11));
  p.setPen(QPen(QColor(120, 230, 120), 1.5));
  p.drawLine(QPointF(4, 5.5), QPointF(6.5, 8));
  p.drawLine(QPointF(6.5, 8), QPointF(4, 10.5));
  p.drawLine(QPointF(8, 11), QPointF(12, 11));
}

void option(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kBlue);
  QPainterPath diamond;
  diamond.moveTo(8, 3);
  diamond.lineTo(13, 8);
  diamond.lineTo(8, 13);
  diamond.lineTo(3, 8);
  diamond.closeSubpath();
  p.drawPath(diamond);
}

}  // namespace

QPixmap node_image(int number, int size) {
  // After this check the default case below can be reached by number 8 alone.
  if (number < 0 || number >= kImageCount || size <= 0) return {};
  QPixmap pixmap(size, size);
  // A new pixmap's contents are undefined until filled, and the helpers leave the corners
  // unpainted.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // kGrid is a double, so sizes that are not multiples of 16 scale exactly: 24 gives 1.5.
  p.scale(size / kGrid, size / kGrid);
  switch (number) {
    case 0: table(p); break;
    case 1: report(p); break;
    case 2: program(p); break;
    case 3: window(p); break;
    case 4: help(p); break;
    case 5: folder(p, true); break;
    case 6: folder(p, false); break;
    case 7: prompt(p); break;
    default: option(p); break;
  }
  return pixmap;
}

}  // namespace treeview
