/*
 * Keeps the captions in tabs_ and their computed places in rects_, index for index. A change to
 * the tabs or a caption goes through relayout, which recomputes the rectangles and the strip's
 * height; painting and hit testing then read rects_ only. A resize wraps the tabs again for the
 * new width. A click only emits tab_clicked, and the current tab changes when set_current is
 * called.
 */
#include "runtime/qvform/pages/tab_strip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace {

constexpr int kPadding = 10;  // either side of a caption
constexpr int kMinWidth = 40;

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TabStrip::insert_tab(int index, const QString& caption) {
  index = std::clamp(index, 0, count());
  tabs_.insert(tabs_.begin() + index, Tab{caption, false});
  // Keeps the same tab current when one is inserted at or before it: current 1 becomes 2 after an
  // insert at 0. The first tab inserted becomes current.
  if (current_ >= index) ++current_;
  if (current_ < 0) current_ = 0;
  relayout();
}

void TabStrip::remove_tab(int index) {
  if (index < 0 || index >= count()) return;
  tabs_.erase(tabs_.begin() + index);
  // Removing the current tab makes its right neighbour current, or the left one if it was last: of
  // three tabs with 2 current, removing 2 leaves 1. Removing the only tab gives -1.
  if (current_ > index || current_ >= count()) --current_;
  relayout();
}

QString TabStrip::caption(int index) const {
  return index >= 0 && index < count() ? tabs_[static_cast<std::size_t>(index)].caption : QString();
}

void TabStrip::set_caption(int index, const QString& caption) {
  if (index < 0 || index >= count()) return;
  tabs_[static_cast<std::size_t>(index)].caption = caption;
  relayout();
}

bool TabStrip::bold(int index) const { return index >= 0 && index < count() && tabs_[static_cast<std::size_t>(index)].bold; }

void TabStrip::set_bold(int index, bool on) {
  if (index < 0 || index >= count()) return;
  tabs_[static_cast<std::size_t>(index)].bold = on;
  // A repaint is enough, since widths are measured in bold anyway.
  update();
}

void TabStrip::set_current(int index) {
  // -1 is accepted and means that no tab is current.
  if (index < -1 || index >= count()) return;
  current_ = index;
  update();
}

QRect TabStrip::tab_rect(int index) const {
  return index >= 0 && index < static_cast<int>(rects_.size()) ? rects_[static_cast<std::size_t>(index)] : QRect();
}

int TabStrip::tab_at(const QPoint& point) const {
  for (std::size_t i = 0; i < rects_.size(); ++i)
    if (rects_[i].contains(point)) return static_cast<int>(i);
  return -1;
}

int TabStrip::rows() const {
  int rows = 0;
  int last_top = -1;
  for (const QRect& r : rects_)
    if (r.top() != last_top) {
      ++rows;
      last_top = r.top();
    }
  return rows;
}

int TabStrip::row_height() const {
  QFont heavy = font();
  heavy.setBold(true);
  return QFontMetrics(heavy).height() + 8;
}

// Measured in bold, so that a caption turning bold never moves the tabs.
int TabStrip::tab_width(const Tab& tab) const {
  QFont heavy = font();
  heavy.setBold(true);
  // A caption 50 pixels wide gives a tab of 70; one of 10 would give 30 and is raised to 40.
  return std::max(kMinWidth, QFontMetrics(heavy).horizontalAdvance(tab.caption) + 2 * kPadding);
}

std::vector<QRect> TabStrip::layout_for(int width) const {
  std::vector<QRect> rects;
  const int h = row_height();
  int x = 0;
  int y = 0;
  for (const Tab& tab : tabs_) {
    const int w = tab_width(tab);
    // In a width of 200, tabs of 90, 80 and 60 put the third on a new row, as 170 + 60 exceeds
    // 200. The test x > 0 keeps a tab wider than the strip from leaving an empty row before it.
    if (x > 0 && x + w > width) {
      x = 0;
      y += h;
    }
    rects.emplace_back(x, y, w, h);
    x += w;
  }
  return rects;
}

int TabStrip::heightForWidth(int width) const {
  const std::vector<QRect> rects = layout_for(width);
  // QRect's bottom is its last pixel row, hence the + 1: two rows of 24 end at 47 and need 48.
  // Without tabs the strip keeps one row's height.
  return rects.empty() ? row_height() : rects.back().bottom() + 1;
}

QSize TabStrip::sizeHint() const { return {width() > 0 ? width() : 200, heightForWidth(width() > 0 ? width() : 200)}; }

QSize TabStrip::minimumSizeHint() const { return {kMinWidth, row_height()}; }

void TabStrip::relayout() {
  rects_ = layout_for(width());
  setFixedHeight(heightForWidth(width()));
  update();
}

void TabStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  rects_ = layout_for(width());
  const int h = heightForWidth(width());
  // Setting the height causes another resize; the test ends the sequence once the height fits.
  if (h != height()) setFixedHeight(h);
}

void TabStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    const bool current = static_cast<int>(i) == current_;
    // Tabs other than the current one start 2 pixels lower. The right edge is drawn in by one
    // because the outline adds a pixel to the width.
    QRect r = rects_[i].adjusted(0, current ? 0 : 2, -1, 0);
    painter.setPen(pal.color(QPalette::Mid));
    painter.setBrush(current ? pal.color(QPalette::Window).lighter(108) : pal.color(QPalette::Button));
    painter.drawRect(r);
    if (current) {
      painter.setPen(pal.color(QPalette::Window).lighter(108));
      painter.drawLine(r.bottomLeft() + QPoint(1, 0), r.bottomRight() - QPoint(1, 0));
    }
    QFont f = font();
    f.setBold(tabs_[i].bold);
    painter.setFont(f);
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, tabs_[i].caption);
  }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = tab_at(event->position().toPoint());
  if (index >= 0) emit tab_clicked(index);
}
