// CQvSubFile: the widget, its columns, its measures and the user's moves of the active
// cell (keys, mouse, scroll bar). Loading is in cqvsubfile_load.cpp, the row logic in
// cqvsubfile_rows.cpp.
#include "runtime/qvform/grids/cqvsubfile.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/desktop/keys.h"
#include "platform/forms/form.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/controls/cqvlabel.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/grid_rows.h"

namespace {

// The last-key code of a key that moves the active cell; 0 for any other key. Left and
// Right move it only from the grid itself: in a cell control they edit.
int moving_key(const QKeyEvent& event, bool in_cell) {
  const bool ctrl = event.modifiers() & Qt::ControlModifier;
  switch (event.key()) {
    case Qt::Key_Left: return in_cell ? 0 : desktop::key::kLeft;
    case Qt::Key_Right: return in_cell ? 0 : desktop::key::kRight;
    case Qt::Key_Up: return desktop::key::kUp;
    case Qt::Key_Down: return desktop::key::kDown;
    case Qt::Key_PageUp: return desktop::key::kPageUp;
    case Qt::Key_PageDown: return desktop::key::kPageDown;
    // Home and End count only with Ctrl. Without it they give 0, so eventFilter lets them through
    // and a cell control can use them to move within its text.
    case Qt::Key_Home: return ctrl ? CQvSubFile::kCtrlHome : 0;
    case Qt::Key_End: return ctrl ? CQvSubFile::kCtrlEnd : 0;
    // Shift+Tab can arrive as Key_Tab with the Shift modifier or as Key_Backtab; both give
    // kBackTab. Ctrl+Tab gives 0 and is left to others.
    case Qt::Key_Tab:
      if (ctrl) return 0;
      return event.modifiers() & Qt::ShiftModifier ? desktop::key::kBackTab : desktop::key::kTab;
    case Qt::Key_Backtab: return desktop::key::kBackTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return desktop::key::kEnter;
    default: return 0;
  }
}

}  // namespace

CQvColumn::CQvColumn(CQvSubFile& grid, std::string control_source, std::string caption)
    : forms::Container(grid.viewport()),
      ControlSource(std::move(control_source)),
      grid_(grid),
      header_(std::make_unique<CQvColumnHeader>()) {
  // A plain header exists from the start, so Header1() can dereference header_ without a check.
  header_->Caption = std::move(caption);
}

// The cell controls are deleted here, not left to the base destructor, because form() and host()
// no longer resolve to this class's overrides once this destructor has ended.
CQvColumn::~CQvColumn() { delete_controls(); }

forms::Form* CQvColumn::form() { return grid_.form(); }

forms::Control* CQvColumn::host() const { return &grid_; }

bool CQvColumn::Enabled() const { return enabled_; }

int CQvColumn::Width() const { return width_; }

void CQvColumn::SetWidth(int width) {
  // The width is kept in the column as well as in the view, because show_columns applies width_
  // again whenever the model or its columns change.
  width_ = width;
  grid_.setColumnWidth(ColumnOrder() - 1, width);
}

// Found by searching the grid, so the number follows the grid's list; 0 means that the grid does
// not hold this column.
int CQvColumn::ColumnOrder() const {
  for (int c = 1; c <= grid_.ColumnCount(); ++c)
    if (grid_.Columns(c) == this) return c;
  return 0;
}

CQVControl* CQvColumn::ctrl1() const {
  // Controls that are not CQVControls, such as plain decoration, are passed over; the first match
  // in the container's order wins.
  for (forms::Control* c : Controls())
    if (auto* control = dynamic_cast<CQVControl*>(c)) return control;
  return nullptr;
}

void CQvColumn::SetHeader(std::unique_ptr<CQvColumnHeader> header) {
  // A null header is ignored and the present one stays, which keeps Header1() valid.
  if (header) header_ = std::move(header);
}

CQvSubFile::CQvSubFile(forms::Container* parent)
    : QTableView(parent->container_widget()), SubfileBase(this, parent, "Grid", kMarks) {
  // Gives the view an empty model first: show_columns, navigate, user_move and others use model_
  // without testing it for null.
  attach("");
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Qt's own cell editors stay off, since editing happens in the cell controls that place_cells
  // lays over the active cell. Tab is likewise turned off below, because navigate handles it.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Matches the smallest height that SetRowHeight accepts, 1 pixel.
  verticalHeader()->setMinimumSectionSize(1);
  SetRowHeight(row_height_);
  SetHeaderHeight(header_height_);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The grid's own filter comes before the form's on the grid and on its cells, so that
  // the keys that move the active cell are the grid's.
  installEventFilter(this);
  verticalScrollBar()->installEventFilter(this);
  // Qt emits this signal before the new position reaches the bar's value, so Scrolled runs before
  // the rows move. The codes 0 to 3 are the directions that DoScroll takes.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: Scrolled(0); break;
      case QAbstractSlider::SliderSingleStepAdd: Scrolled(1); break;
      case QAbstractSlider::SliderPageStepSub: Scrolled(2); break;
      case QAbstractSlider::SliderPageStepAdd: Scrolled(3); break;
      default: break;
    }
  });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { header_clicked(section, false); });
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { header_clicked(horizontalHeader()->logicalIndexAt(at), true); });

  forms::Properties& p = properties();
  p.bind("DeleteMark", DeleteMark);
  p.bind("qv_clicksortorder", qv_clicksortorder);
  p.bind("qv_repos", qv_repos);
  p.bind("qv_validfailed", qv_validfailed);
  p.declare(
      "RecordSource", [this] { return forms::Variant(record_source_); },
      [this](const forms::Variant& v) { SetRecordSource(forms::to_text(v)); });
  // ActiveRow, ActiveColumn and ColumnCount are given no setter; code moves the active cell with
  // ActivateCell and adds columns with AddColumn.
  p.declare(
      "ActiveRow", [this] { return forms::Variant(double(ActiveRow())); }, nullptr);
  p.declare(
      "ActiveColumn", [this] { return forms::Variant(double(ActiveColumn())); }, nullptr);
  p.declare(
      "ColumnCount", [this] { return forms::Variant(double(ColumnCount())); }, nullptr);
  p.declare(
      "RowHeight", [this] { return forms::Variant(double(RowHeight())); },
      [this](const forms::Variant& v) { SetRowHeight(forms::to_int(v)); });
  p.declare(
      "HeaderHeight", [this] { return forms::Variant(double(HeaderHeight())); },
      [this](const forms::Variant& v) { SetHeaderHeight(forms::to_int(v)); });
  p.declare(
      "Visible", [this] { return forms::Variant(Visible()); },
      [this](const forms::Variant& v) { Visible_ASSIGN(forms::to_bool(v)); });
}

CQvSubFile::~CQvSubFile() {
  // The cell controls go first, while the grid they ask is whole.
  columns_.clear();
  // setModel neither deletes the old selection model nor keeps it reachable, so the pointer is
  // taken first and deleted afterwards. The view lets go of the model here, before the member
  // model_ is destroyed.
  QItemSelectionModel* selection = selectionModel();
  setModel(nullptr);
  delete selection;
}

CQvColumn& CQvSubFile::AddColumn(const std::string& control_source, const std::string& caption, int width) {
  // Columns are held by pointer, so the reference returned here, and those kept by cell controls,
  // stay good when the vector grows.
  columns_.push_back(std::make_unique<CQvColumn>(*this, control_source, caption));
  CQvColumn& column = *columns_.back();
  // Set directly instead of through SetWidth, because show_columns on the next line passes the
  // width to the view.
  column.width_ = width;
  show_columns();
  return column;
}

// Replaces the model for another table. The view is switched to the new model before the
// assignment to model_ destroys the old one, so it does not point at a dead model. The new
// selection model has no active cell; shown_column_ still remembers the column for Refresh.
void CQvSubFile::attach(const std::string& alias) {
  QItemSelectionModel* selection = selectionModel();
  auto model = std::make_unique<grid::TableModel>(alias);
  setModel(model.get());
  delete selection;
  model_ = std::move(model);
  show_columns();
}

void CQvSubFile::show_columns() {
  // Numbers stand to the right, as the platform's grid shows them.
  const tables::Table* table = record_source_.empty() ? nullptr : tables::find(record_source_);
  // Matches the trimmed source against the field names without regard to case. With a numeric
  // field QTY, " qty " stands right, while an expression such as "QTY*2" matches no field name and
  // stands left, as does everything when there is no table.
  const auto alignment = [table](const std::string& source) -> Qt::Alignment {
    if (table != nullptr)
      for (const tables::Field& f : table->fields())
        if (values::iequals(f.name, values::alltrim(source)) &&
            (f.type == tables::FieldType::number || f.type == tables::FieldType::floating ||
             f.type == tables::FieldType::integer))
          return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
  };
  std::vector<grid::Column> shown;
  for (const auto& column : columns_)
    shown.push_back({QString::fromStdString(column->Header1().Caption), column->ControlSource,
                     alignment(column->ControlSource), column->width_});
  model_->set_columns(std::move(shown));
  // The view's section sizes belong to the view, not the model, so each stored width is applied
  // again after the columns are set.
  for (int c = 1; c <= ColumnCount(); ++c) setColumnWidth(c - 1, Columns(c)->width_);
}

CQvColumn* CQvSubFile::Columns(int column) const {
  // Columns count from 1; any number outside the range gives nullptr, which callers use as their
  // range check.
  return column >= 1 && column <= ColumnCount() ? columns_[static_cast<std::size_t>(column - 1)].get() : nullptr;
}

int CQvSubFile::ActiveRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

int CQvSubFile::ActiveColumn() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

int CQvSubFile::RelativeRow() const {
  if (!currentIndex().isValid()) return 0;
  // rowAt gives the row index at the top edge, or -1 when there is none, taken as 0. With index 10
  // at the top and index 12 active the result is 12 - 10 + 1 = 3. An active row above the view
  // gives 0 or less.
  const int top = rowAt(0);
  return currentIndex().row() - (top < 0 ? 0 : top) + 1;
}

int CQvSubFile::RowHeight() const { return row_height_; }

void CQvSubFile::SetRowHeight(int height) {
  // Zero and negative heights become 1 pixel.
  row_height_ = height > 0 ? height : 1;
  verticalHeader()->setDefaultSectionSize(row_height_);
}

int CQvSubFile::HeaderHeight() const { return header_height_; }

void CQvSubFile::SetHeaderHeight(int height) {
  // A height of 0 or less hides the header. updateGeometries then makes the view lay out its
  // viewport again for the changed header space.
  header_height_ = height > 0 ? height : 0;
  horizontalHeader()->setVisible(header_height_ > 0);
  if (header_height_ > 0) horizontalHeader()->setFixedHeight(header_height_);
  updateGeometries();
}

void CQvSubFile::SetRecordSource(const std::string& alias) {
  // Must be set before attach, because show_columns looks the table up by record_source_ to align
  // the columns.
  record_source_ = alias;
  attach(alias);
}

// The move made by code: row and column count from 1, a cell out of range is ignored, and
// BeforeRowColChange and AfterRowColChange are not called, unlike in user_move.
void CQvSubFile::ActivateCell(int row, int column) {
  if (row < 1 || row > model_->rowCount() || column < 1 || column > ColumnCount()) return;
  value_from_cell();
  selectionModel()->setCurrentIndex(model_->index(row - 1, column - 1), QItemSelectionModel::ClearAndSelect);
  pointer_to_active_row();
  // The new cell control has to be visible before it can take the focus, hence placing before
  // focus_into_cell. The second placing hides the old cell control, which the first one leaves
  // showing while it still has the focus.
  place_cells();
  focus_into_cell();
  place_cells();
}

void CQvSubFile::DoScroll(int direction) {
  static constexpr QAbstractSlider::SliderAction kActions[] = {
      QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepSub,
      QAbstractSlider::SliderPageStepAdd};
  // Going through the bar's action makes the same signal as a user's click, so Scrolled is called
  // here too. Other directions are ignored.
  if (direction >= 0 && direction <= 3) verticalScrollBar()->triggerAction(kActions[direction]);
}

int CQvSubFile::GridHitTest(int x, int y) const {
  const QPoint at(x, y);
  const QScrollBar* bar = verticalScrollBar();
  // The bar's geometry is relative to its own parent widget inside the scroll area, not to the
  // grid, so it is shifted into the grid's coordinates before the test.
  if (bar->isVisible() && bar->geometry().translated(bar->parentWidget()->mapTo(this, QPoint(0, 0))).contains(at))
    return 17;
  const QHeaderView* header = horizontalHeader();
  if (header->isVisible() && header->geometry().contains(at)) return 2;
  // indexAt works in viewport coordinates, which begin below the header. A point in the empty
  // space under the last row has no valid index and gives 0.
  const QPoint inside = viewport()->mapFrom(this, at);
  if (viewport()->rect().contains(inside) && indexAt(inside).isValid()) return 1;
  return 0;
}

void CQvSubFile::Refresh() {
  // The scroll position is saved before the model is renewed and put back before the active cell
  // is looked for.
  const int top = verticalScrollBar()->value();
  // A grid that had an active cell keeps one through a reload, in the same column.
  const bool had_cell = currentIndex().isValid() || shown_column_ > 0;
  // Without a current index the column comes from shown_column_, which counts from 1: a stored 3
  // gives index 2, and 0 gives the first column.
  const int column = currentIndex().isValid() ? currentIndex().column() : std::max(shown_column_ - 1, 0);
  // The flag holds for one refresh: it is cleared here, and later calls use the model's ordinary
  // refresh until it is set again.
  if (rows_reordered_) {
    rows_reordered_ = false;
    model_->reset();
  } else {
    model_->refresh();
  }
  verticalScrollBar()->setValue(top);
  if (had_cell) {
    tables::Table* table = record_source_.empty() ? nullptr : tables::find(record_source_);
    // The table's pointer decides the active row. At end of file, or when the model does not show
    // that record, no new current cell is set.
    if (table != nullptr && !table->eof())
      if (const std::optional<int> row = model_->row_of(table->recno()))
        selectionModel()->setCurrentIndex(model_->index(*row, column), QItemSelectionModel::ClearAndSelect);
    // The active row is in sight (a whole row, at the edge nearest to where it was).
    if (currentIndex().isValid()) scrollTo(currentIndex());
  }
  place_cells();
  viewport()->update();
}

void CQvSubFile::follow_pointer() { Refresh(); }

// The opposite direction to Refresh: the table's pointer is moved to the record of the active row.
// Without a table or an active cell it does nothing.
void CQvSubFile::pointer_to_active_row() {
  tables::Table* table = record_source_.empty() ? nullptr : tables::find(record_source_);
  if (table == nullptr || !currentIndex().isValid()) return;
  grid_rows::go_to(*table, model_->record_at(currentIndex().row()));
}

// in_press_ covers the whole run of mousePressEvent, even if the button is already up again while
// a handler is working.
bool CQvSubFile::mouse_button_down() const { return in_press_ || QGuiApplication::mouseButtons() != Qt::NoButton; }

bool CQvSubFile::user_move(int row, int column) {
  // Row and column count from 0 here. in_move_ refuses a second move started from within the event
  // methods of this one.
  if (in_move_ || row < 0 || row >= model_->rowCount() || column < 0 || column >= ColumnCount()) return false;
  const QModelIndex now = currentIndex();
  // Already there: this counts as success, but no move events run.
  if (now.isValid() && now.row() == row && now.column() == column) return true;
  in_move_ = true;
  // Tells the event methods where the move is going, counted from 1; it is 0 outside a move.
  target_row_ = row + 1;
  // The edited value reaches the table before BeforeRowColChange, so the checks made there see
  // what the user typed.
  value_from_cell();
  // Entering the first cell leaves no row behind.
  const bool go = !now.isValid() || BeforeRowColChange(column + 1);
  if (go) {
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::ClearAndSelect);
    scrollTo(currentIndex());
    pointer_to_active_row();
    place_cells();
    AfterRowColChange(column + 1);
    // Placed again because AfterRowColChange may have changed which cell is active or whether its
    // control should show.
    place_cells();
  }
  target_row_ = 0;
  // Cleared before the focus moves, so that a move started by a focus handler is not refused.
  in_move_ = false;
  // The focus follows the active cell into its cell control.
  if (go) {
    focus_into_cell();
    place_cells();
  }
  return go;
}

void CQvSubFile::focus_into_cell() {
  forms::Form* f = form();
  if (f == nullptr || ActiveColumn() == 0) return;
  forms::Control* active = f->ActiveControl();
  // The focus is moved only if the grid or one of its cells already has it; a move made by code
  // must not pull the focus from another control.
  const bool ours = active == this || (active != nullptr && grid_of(*active) == this);
  if (!ours) return;
  const CQvColumn* column = Columns(ActiveColumn());
  CQVControl* cell = column != nullptr ? column->ctrl1() : nullptr;
  // A cell control that may not take the focus leaves it where it is. A column with no cell
  // control brings the focus back to the grid itself, so that it does not stay in the cell just
  // left.
  if (cell != nullptr && column->Enabled() && cell->Enabled() && !cell->qv_noacc_cond && active != cell)
    f->move_focus(cell);
  else if (cell == nullptr && active != this)
    f->move_focus(this);
}

// Shows the cell control of the active column over the active cell and hides the others. It is
// called after moves, scrolls, resizes and refreshes, so it must be harmless to repeat.
void CQvSubFile::place_cells() {
  const QModelIndex at = currentIndex();
  if (at.isValid()) shown_column_ = at.column() + 1;
  tables::Table* table = record_source_.empty() ? nullptr : tables::find(record_source_);
  for (int c = 1; c <= ColumnCount(); ++c) {
    CQVControl* cell = Columns(c)->ctrl1();
    if (cell == nullptr) continue;
    // Installing the same filter again does not double it: Qt moves it to the front, so the grid
    // keeps seeing the cell's keys before filters installed earlier.
    cell->widget()->installEventFilter(this);
    const bool here = at.isValid() && at.column() == c - 1 && table != nullptr;
    if (!here) {
      // The cell that holds the focus stays until the focus has moved on.
      if (!cell->HasFocus()) cell->widget()->hide();
      continue;
    }
    // visualRect is in viewport coordinates, and the cell controls live on the viewport, so no
    // mapping is needed.
    cell->widget()->setGeometry(visualRect(at));
    // The value is loaded only when the column or record differs from the one being edited. If
    // column 2 of record 5 is being edited, a resize finds the same pair and leaves the typed text
    // alone.
    if (editing_column_ != c || editing_record_ != model_->record_at(at.row())) {
      editing_column_ = c;
      editing_record_ = model_->record_at(at.row());
      const std::string& field = Columns(c)->ControlSource;
      if (!field.empty() && table->has_field(field) && !table->eof()) {
        const tables::Value v = table->value(field);
        if (const auto* text = std::get_if<std::string>(&v))
          cell->SetValue(forms::Variant(*text));
        else if (const auto* number = std::get_if<double>(&v))
          cell->SetValue(forms::Variant(*number));
        else if (const auto* logical = std::get_if<bool>(&v))
          cell->SetValue(forms::Variant(*logical));
        cell->LoadOld();
      }
    }
    cell->widget()->show();
    cell->widget()->raise();
  }
}

// Writes the cell control's value back to the record it was loaded for, wherever the active row is
// now.
void CQvSubFile::value_from_cell() {
  if (editing_column_ == 0 || editing_record_ == 0) return;
  const int c = editing_column_;
  const std::uint32_t record = editing_record_;
  // Cleared before any work, so a second call for the same edit does nothing and the next
  // place_cells loads the value afresh.
  editing_column_ = 0;
  editing_record_ = 0;
  const CQvColumn* column = Columns(c);
  CQVControl* cell = column != nullptr ? column->ctrl1() : nullptr;
  tables::Table* table = record_source_.empty() ? nullptr : tables::find(record_source_);
  if (cell == nullptr || !cell->HasValue() || table == nullptr || !table->has_field(column->ControlSource)) return;
  // The table may have been emptied or reloaded with fewer rows since the cell was loaded.
  if (record > table->record_count()) return;
  const forms::Variant value = cell->Value();
  const std::uint32_t was = grid_rows::recno(*table);
  table->go_to(record);
  const tables::Value stored = table->value(column->ControlSource);
  // A value is written only when the control and the field hold the same kind and the values
  // differ, so a visit without an edit writes nothing. A text control over a numeric field, for
  // instance, is not written back.
  if (std::holds_alternative<std::string>(stored) && std::holds_alternative<std::string>(value)) {
    if (std::get<std::string>(value) != std::get<std::string>(stored))
      table->replace(column->ControlSource, std::get<std::string>(value));
  } else if (std::holds_alternative<double>(stored) && std::holds_alternative<double>(value)) {
    if (std::get<double>(value) != std::get<double>(stored))
      table->replace(column->ControlSource, std::get<double>(value));
  } else if (std::holds_alternative<bool>(stored) && std::holds_alternative<bool>(value)) {
    if (std::get<bool>(value) != std::get<bool>(stored)) table->replace(column->ControlSource, std::get<bool>(value));
  }
  // Puts the pointer back on the record it stood on, so that callers do not notice the detour; 0
  // means there was none to return to.
  if (was != 0) table->go_to(was);
}

void CQvSubFile::header_clicked(int section, bool right) {
  // Sections count from 0. A right-click beyond the last column gives section -1, so Columns(0) is
  // nullptr and nothing happens.
  CQvColumn* column = Columns(section + 1);
  if (column == nullptr) return;
  raise_event([&] {
    if (right)
      column->Header1().RightClick();
    else
      column->Header1().Click();
  });
}

void CQvSubFile::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Plain Home and End get this far because the filter does not take them. Passed on, they would
    // let Qt move the current cell without the grid's move events.
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return;  // the grid's own moves (navigate), never Qt's
    default: QTableView::keyPressEvent(event);
  }
}

bool CQvSubFile::navigate(int key) {
  const QModelIndex at = currentIndex();
  const int rows = model_->rowCount();
  if (rows == 0 || ColumnCount() == 0) return false;
  const int row = at.isValid() ? at.row() : 0;
  const int column = at.isValid() ? at.column() : 0;
  // A page is the number of whole rows in view, at least one: 7.6 lines make a page of 7.
  const int page = std::max(1, static_cast<int>(std::floor(SfLines())));
  // Recorded before the move, so the move's event methods can already see which key caused it.
  last_key_ = key;
  int to_row = row;
  int to_column = column;
  switch (key) {
    case desktop::key::kUp: to_row = row - 1; break;
    case desktop::key::kDown: to_row = row + 1; break;
    // Page moves stop at the first or last row: from index 3 with a page of 7, page up goes to 0.
    // Up and Down are not clamped, and the range check below catches them.
    case desktop::key::kPageUp: to_row = std::max(0, row - page); break;
    case desktop::key::kPageDown: to_row = std::min(rows - 1, row + page); break;
    case kCtrlHome: to_row = 0; break;
    case kCtrlEnd: to_row = rows - 1; break;
    case desktop::key::kLeft: to_column = std::max(0, column - 1); break;
    case desktop::key::kRight: to_column = std::min(ColumnCount() - 1, column + 1); break;
    case desktop::key::kTab:
    case desktop::key::kEnter:
      // Past the last column the move wraps to the first column of the next row: with 3 columns,
      // row 4, column 2 leads to row 5, column 0. Back tab reverses this.
      if (column + 1 < ColumnCount()) {
        to_column = column + 1;
      } else {
        to_column = 0;
        to_row = row + 1;
      }
      break;
    case desktop::key::kBackTab:
      if (column > 0) {
        to_column = column - 1;
      } else {
        to_column = ColumnCount() - 1;
        to_row = row - 1;
      }
      break;
    default: return false;
  }
  if (to_row < 0 || to_row >= rows) {
    // Nothing to move to; the key still counts as the last one, as at the platform.
    if (key == desktop::key::kPageDown || key == desktop::key::kDown) LoadGridRows();
    return false;
  }
  user_move(to_row, to_column);
  if (key == desktop::key::kPageDown || key == desktop::key::kPageUp) {
    // A page move shows the active row at the same line, as the platform's grid does.
    scrollTo(currentIndex(),
             key == desktop::key::kPageDown ? QAbstractItemView::PositionAtBottom : QAbstractItemView::PositionAtTop);
  }
  return false;
}

void CQvSubFile::mousePressEvent(QMouseEvent* event) {
  const QPoint in_grid = viewport()->mapTo(this, event->position().toPoint());
  // Qt's own press handling is not called, so the active cell changes only through user_move
  // below.
  in_press_ = true;
  press_pos_ = in_grid;
  last_key_ = 0;
  if (forms::Form* f = form()) {
    forms::Control* active = f->ActiveControl();
    const bool ours = active == this || (active != nullptr && grid_of(*active) == this);
    // If the control that has the focus will not give it up, the press ends here: no MouseDown and
    // no move.
    if (!ours && !f->move_focus(this, Qt::MouseFocusReason)) {
      in_press_ = false;
      return;
    }
  }
  // Handlers get positions in the grid's coordinates, and the same-row state is brought up to date
  // before MouseDown can read it.
  UpdateSameRowVar(in_grid.y(), viewport()->y() - RowHeight());
  raise_event([&] { MouseDown(event->button() == Qt::RightButton ? 2 : 1, 0, in_grid.x(), in_grid.y()); });
  // Looked up after MouseDown, so a handler that scrolled or reloaded the grid is taken into
  // account.
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid()) user_move(at.row(), at.column());
  in_press_ = false;
}

void CQvSubFile::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint in_grid = viewport()->mapTo(this, event->position().toPoint());
  raise_event([&] { MouseUp(event->button() == Qt::RightButton ? 2 : 1, 0, in_grid.x(), in_grid.y()); });
}

// Qt sends the second press of a double click as this event instead of a press, so it is handled
// as one and MouseDown runs for both.
void CQvSubFile::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CQvSubFile::focusInEvent(QFocusEvent* event) {
  // The platform's grid enters at its active cell (or the first), through the move events.
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  // Enters at the table's current record if the grid shows it, else at the first row.
  // ToSetFocusEnabled answers with a column counted from 1; 0 or less falls back to the first
  // column.
  if (!currentIndex().isValid() && model_->rowCount() > 0 && ColumnCount() > 0 && !in_move_) {
    tables::Table* table = record_source_.empty() ? nullptr : tables::find(record_source_);
    std::optional<int> row = table != nullptr && !table->eof() ? model_->row_of(table->recno()) : std::nullopt;
    const int first = ToSetFocusEnabled(1, 1);
    user_move(row.value_or(0), first > 0 ? first - 1 : 0);
  }
}

bool CQvSubFile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == verticalScrollBar()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint in_grid = verticalScrollBar()->mapTo(this, mouse->position().toPoint());
      const int button = mouse->button() == Qt::RightButton ? 2 : 1;
      if (event->type() == QEvent::MouseButtonPress)
        raise_event([&] { MouseDown(button, 0, in_grid.x(), in_grid.y()); });
      else
        raise_event([&] { MouseUp(button, 0, in_grid.x(), in_grid.y()); });
    }
    // The bar's mouse events are only reported, not consumed, so the bar still scrolls.
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    // Any watched object other than the grid is treated as a cell control, where Left and Right
    // stay with the editor.
    const int key = moving_key(*static_cast<QKeyEvent*>(event), watched != this);
    if (key != 0) {
      navigate(key);
      // The key is consumed even if the move was refused, so neither the cell control nor the form
      // acts on it as well.
      return true;
    }
  }
  return false;
}

void CQvSubFile::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // Scrolling moves the pointer with the rows: an active row that the scroll took out of
  // sight is replaced by the row now at its line, as the platform's grid does.
  const int top = std::max(rowAt(0), 0);
  const QModelIndex at = currentIndex();
  const int lines = std::max(1, static_cast<int>(std::floor(SfLines())));
  // in_move_ keeps out the scrolling that user_move itself causes. A row only partly in view at
  // the bottom counts as out of sight.
  if (dy != 0 && at.isValid() && !in_move_ && (at.row() < top || at.row() >= top + lines)) {
    const int line = std::clamp(at.row() - top_row_, 0, lines - 1);
    const int row = std::min(top + line, model_->rowCount() - 1);
    value_from_cell();
    selectionModel()->setCurrentIndex(model_->index(row, at.column()), QItemSelectionModel::ClearAndSelect);
    pointer_to_active_row();
  }
  // Updated last, because the step above still needs the top row from before this scroll.
  top_row_ = top;
  place_cells();
}

void CQvSubFile::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  place_cells();
}

CQvSubFile* grid_of(const forms::Control& control) {
  // Only a control placed directly in a column belongs to a grid; any other, or one without a
  // parent, gives nullptr.
  const auto* column = dynamic_cast<const CQvColumn*>(control.parent());
  return column != nullptr ? &column->Parent() : nullptr;
}
