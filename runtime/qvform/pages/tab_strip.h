// The tabs of a page frame: one caption per page, laid out left to right and wrapped into
// further rows when they do not fit the width; the current tab is drawn raised and joined
// to the page below it, and any tab may show its caption in bold. A click on a tab says
// which; the strip itself never takes the focus.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class TabStrip : public QWidget {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  int count() const { return static_cast<int>(tabs_.size()); }
  // Tabs are counted from 0, in the order of the pages.
  void insert_tab(int index, const QString& caption);
  void remove_tab(int index);
  QString caption(int index) const;
  void set_caption(int index, const QString& caption);
  bool bold(int index) const;
  void set_bold(int index, bool on);
  int current() const { return current_; }
  void set_current(int index);

  // Where the tab stands in the strip; an empty rectangle outside 0 to count - 1.
  QRect tab_rect(int index) const;
  // The tab under the point; -1 for none.
  int tab_at(const QPoint& point) const;
  int rows() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void tab_clicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Tab {
    QString caption;
    bool bold = false;
  };
  // The tabs' rectangles for a strip of that width.
  std::vector<QRect> layout_for(int width) const;
  int tab_width(const Tab& tab) const;
  int row_height() const;
  void relayout();

  std::vector<Tab> tabs_;
  std::vector<QRect> rects_;
  int current_ = -1;
};
