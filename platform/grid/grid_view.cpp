/*
 * Puts a table view's cell moves, scrolling and mouse events through overridable hooks, whose base
 * versions emit the signals. A cell move goes through Selection, which may refuse it, then
 * currentChanged, which selects the row, moves the record pointer and calls the hook; following_
 * switches off the asking and the telling while the view follows the record. Scroll bar actions
 * leave their direction in pending_direction_, and report_scroll takes it out, so several routes
 * can report the same action and only the first is heard.
 */
#include "platform/grid/grid_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

namespace grid {

// Every move of the current cell passes here first, whoever asks for it.
class GridView::Selection : public QItemSelectionModel {
 public:
  Selection(QAbstractItemModel* model, GridView* view) : QItemSelectionModel(model, view), view_(view) {}

  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    const QModelIndex now = currentIndex();
    // A move to the cell that is already current asks nobody and changes nothing.
    if (index == now) return;
    if (!view_->following_ && index.isValid() && !view_->current_cell_about_to_change(index.row(), index.column()))
      return;
    QItemSelectionModel::setCurrentIndex(index, command);
  }

 private:
  GridView* view_;
};

GridView::GridView(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  verticalHeader()->hide();
  // Lets set_row_height go down to one pixel; the style's own minimum could otherwise hold rows
  // higher.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  set_row_height(row_height_);
  set_header_height(header_height_);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { emit HeaderClick(column); });
  connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](QPoint at) {
    emit HeaderRightClick(horizontalHeader()->logicalIndexAt(at), horizontalHeader()->mapTo(this, at));
  });
  // This signal comes before the bar takes its new value, valueChanged after it, so the direction
  // is known by the time the scroll is reported.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &GridView::on_scroll_action);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { report_scroll(); });
  // The bar handles its own mouse events, which do not pass through mousePressEvent; the filter
  // lets the view see them first.
  verticalScrollBar()->installEventFilter(this);
  horizontalHeader()->installEventFilter(this);
}

void GridView::set_table_model(TableModel* model) {
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  QItemSelectionModel* old = selectionModel();
  setModel(model);
  if (model) {
    // Has to follow setModel, which installs a plain selection model of its own that would not ask
    // before a move.
    setSelectionModel(new Selection(model, this));
    connect(model, &QAbstractItemModel::modelReset, this, &GridView::apply_column_widths);
  }
  // Qt leaves a replaced selection model alive, so the old one is deleted here. It is still in use
  // when no model follows no model.
  if (old != selectionModel()) delete old;
  apply_column_widths();
}

void GridView::apply_column_widths() {
  if (!model_) return;
  const auto& columns = model_->columns();
  for (std::size_t i = 0; i < columns.size(); ++i) setColumnWidth(static_cast<int>(i), columns[i].width);
}

void GridView::set_row_height(int pixels) {
  // At least 1, since visible_rows divides by it.
  row_height_ = std::max(1, pixels);
  verticalHeader()->setDefaultSectionSize(row_height_);
}

void GridView::set_header_height(int pixels) {
  header_height_ = std::max(0, pixels);
  horizontalHeader()->setFixedHeight(header_height_);
  horizontalHeader()->setVisible(header_height_ > 0);
}

int GridView::visible_rows() const { return viewport()->height() / row_height_; }

// The bar counts in rows because of ScrollPerItem, so its value is a row number.
int GridView::top_row() const { return verticalScrollBar()->value(); }

void GridView::set_top_row(int row) { verticalScrollBar()->setValue(row); }

void GridView::scroll(int direction) {
  // Indexed by direction, so the order must match the constants kLineUp (0) to kPageDown (3).
  static constexpr QAbstractSlider::SliderAction kActions[] = {
      QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepSub,
      QAbstractSlider::SliderPageStepAdd};
  if (direction < 0 || direction > 3) return;
  verticalScrollBar()->setPageStep(std::max(1, visible_rows()));
  verticalScrollBar()->triggerAction(kActions[direction]);
  // Reports a scroll that moved nothing, as at the end of the range. If the value did change,
  // valueChanged has already reported it and this call finds nothing pending.
  report_scroll();
}

void GridView::on_scroll_action(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: pending_direction_ = direction::kLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: pending_direction_ = direction::kLineDown; break;
    case QAbstractSlider::SliderPageStepSub: pending_direction_ = direction::kPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: pending_direction_ = direction::kPageDown; break;
    case QAbstractSlider::SliderMove:  // the wheel; a drag of the thumb is no scroll of lines
      if (verticalScrollBar()->isSliderDown()) return;
      // During the action sliderPosition() is already the new place and value() still the old one;
      // their order gives the direction.
      pending_direction_ = verticalScrollBar()->sliderPosition() < verticalScrollBar()->value() ? direction::kLineUp
                                                                                                : direction::kLineDown;
      break;
    // Jumps to either end of the range have no direction constant and are not reported.
    default: return;
  }
  // Told when the value follows; an action at the end of the range moves nothing and is
  // told all the same, once the scroll bar is done with it.
  QMetaObject::invokeMethod(this, &GridView::report_scroll, Qt::QueuedConnection);
}

void GridView::report_scroll() {
  const int d = pending_direction_;
  if (d < 0) return;
  // Cleared before the hook runs, so a hook that scrolls again starts a report of its own and this
  // one is not repeated.
  pending_direction_ = -1;
  scrolled(d);
}

Hit GridView::hit_test(QPoint point) const {
  const QScrollBar* bar = verticalScrollBar();
  if (bar->isVisible() && QRect(bar->mapTo(this, QPoint(0, 0)), bar->size()).contains(point))
    return {part::kVerticalScrollBar, -1, -1};
  const QHeaderView* header = horizontalHeader();
  if (header->isVisible() && header->geometry().contains(point))
    return {part::kColumnHeader, -1, header->logicalIndexAt(point - header->pos())};
  // The point is in the view's coordinates, while indexAt expects those of the viewport.
  const QPoint in_cells = point - viewport()->pos();
  if (viewport()->rect().contains(in_cells)) {
    const QModelIndex index = indexAt(in_cells);
    if (index.isValid()) return {part::kCell, index.row(), index.column()};
  }
  return {};
}

QRect GridView::cell_rect(int row, int column) const {
  if (!model() || row < 0 || column < 0 || row >= model()->rowCount() || column >= model()->columnCount()) return {};
  const QRect r = visualRect(model()->index(row, column));
  // A cell partly in sight gives its full rectangle, not clipped to the viewport.
  return r.intersects(viewport()->rect()) ? r.translated(viewport()->pos()) : QRect();
}

int GridView::current_row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

int GridView::current_column() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

bool GridView::activate_cell(int row, int column) {
  if (!model() || row < 0 || column < 0 || row >= model()->rowCount() || column >= model()->columnCount()) return false;
  const QModelIndex index = model()->index(row, column);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  // A refused move leaves the current index as it was, so the comparison tells the outcome. It is
  // also true when the cell was current already.
  return currentIndex() == index;
}

void GridView::follow_record() {
  if (!model_) return;
  const auto row = model_->row_of_current();
  // Keeps Selection from asking, and currentChanged from sending the record pointer back to the
  // row it came from or calling the hook.
  following_ = true;
  if (!row) {
    selectionModel()->clear();
  } else {
    // Without a current cell the column is -1 and becomes 0; a column beyond the last is brought
    // back to it.
    const int column = std::max(0, current_column());
    selectionModel()->setCurrentIndex(model_->index(*row, std::min(column, model_->columnCount() - 1)),
                                      QItemSelectionModel::NoUpdate);
  }
  following_ = false;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  show_current_row(current);
  if (following_ || !current.isValid()) return;
  // Moves within a row leave the record pointer alone. It goes first so that current_cell_changed
  // already finds the new record.
  if (model_ && (!previous.isValid() || previous.row() != current.row())) model_->go_to_row(current.row());
  current_cell_changed(current.row(), current.column());
}

void GridView::show_current_row(const QModelIndex& current) {
  if (!current.isValid()) {
    selectionModel()->clearSelection();
    return;
  }
  // Selects the row by hand, because selectionCommand makes the view's own moves select nothing.
  selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex&, const QEvent*) const {
  return QItemSelectionModel::NoUpdate;  // the current row alone is shown selected
}

bool GridView::current_cell_about_to_change(int, int) { return true; }

void GridView::current_cell_changed(int row, int column) { emit CurrentCellChanged(row, column); }

void GridView::scrolled(int direction) { emit ScrollDone(direction); }

void GridView::mouse_pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point) {
  emit GridMousePress(button, modifiers, point);
}

void GridView::mouse_released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point) {
  emit GridMouseRelease(button, modifiers, point);
}

void GridView::mousePressEvent(QMouseEvent* event) {
  // The event's position is relative to the viewport; the hooks take points of the view.
  mouse_pressed(event->button(), event->modifiers(), viewport()->mapTo(this, event->position().toPoint()));
  QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  mouse_released(event->button(), event->modifiers(), viewport()->mapTo(this, event->position().toPoint()));
  QTableView::mouseReleaseEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  const int before = top_row();
  QTableView::keyPressEvent(event);
  // Keys move the bar without a slider action, so the direction comes from the top row: 5 to 6 is
  // a line down, 5 to 15 a page down. Any jump of more than one row counts as a page.
  const int moved = top_row() - before;
  if (moved != 0)
    scrolled(std::abs(moved) == 1 ? (moved > 0 ? direction::kLineDown : direction::kLineUp)
                                  : (moved > 0 ? direction::kPageDown : direction::kPageUp));
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (index.isValid()) emit CellRightClick(index.row(), index.column(), viewport()->mapTo(this, event->pos()));
  // Accepted even beside the cells, where nothing is emitted, so the event does not go on to the
  // parent widget.
  event->accept();
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  // The second press of a double click arrives as MouseButtonDblClick and counts as a press too.
  const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if ((press || event->type() == QEvent::MouseButtonRelease) &&
      (watched == verticalScrollBar() || watched == horizontalHeader())) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint());
    if (press)
      mouse_pressed(mouse->button(), mouse->modifiers(), at);
    else
      mouse_released(mouse->button(), mouse->modifiers(), at);
  }
  // The event is only observed above; the base class decides whether it goes on to the watched
  // widget.
  return QTableView::eventFilter(watched, event);
}

}  // namespace grid
