// CQvSubFile: row changes, row validation, the row operations, navigation and focus.
#include <QApplication>
#include <QCursor>
#include <cmath>

#include "platform/desktop/key_codes.h"
#include "platform/names/expression.h"
#include "platform/names/variables.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/cqvsubfile.h"
#include "runtime/qvform/grids/grid_rows.h"
#include "runtime/qvform/qvtoolbar.h"

namespace {

namespace key = desktop::key;

// Clears the form's focus permission while the grid's own entry and exit events run.
class HoldFocus {
 public:
  // The destructor sets the permission to true whatever it was before, so these guards must not be
  // nested: the inner one would give it back too early.
  explicit HoldFocus(QVForm* form) : form_(form) {
    if (form_ != nullptr) form_->qv_setfocus_allowed = false;
  }
  ~HoldFocus() {
    if (form_ != nullptr) form_->qv_setfocus_allowed = true;
  }
  HoldFocus(const HoldFocus&) = delete;
  HoldFocus& operator=(const HoldFocus&) = delete;

 private:
  QVForm* form_;
};

}  // namespace

void CQvSubFile::GotFocus() {
  if (names::Variable* qvsubf = names::find_variable("qvsubf")) qvsubf->value = qv_sfalias;
}

bool CQvSubFile::Valid() {
  QVForm* f = thisform();
  // Leaving the grid leaves its row: the row is validated as on a change of row, and a
  // failure keeps the focus here. A user who is cancelling the form leaves unasked.
  if (ActiveRow() > 0 && !qv_destroy && !(f != nullptr && f->qv_usercancel)) {
    // The text still in the cell control is written to its field first, so that the row is
    // validated with what the user typed.
    value_from_cell();
    // Makes QV_isRowChange report a change of row, although no key or target row points to one.
    leaving_grid_ = true;
    bool left = false;
    raise_event([&] { left = BeforeRowColChange(ActiveColumn()); });
    leaving_grid_ = false;
    if (!left) return false;
  }
  HoldFocus hold(f);
  qv_focusingrid = false;
  return true;
}

bool CQvSubFile::When() {
  QVForm* f = thisform();
  {
    HoldFocus hold(f);
    grid_rows::RememberCurrent remember;
    tables::select(qv_sfalias);
    if (mouse_button_down()) tables::current()->go_top();
    QVGotFocus();
    tell_parent_focus();
  }
  qv_focusingrid = true;
  // The row may be edited again: leaving it validates it again.
  qv_can_changerow = true;
  return true;
}

// Goes to row 1 in the first enabled column; with no enabled column the active cell stays as it
// is.
void CQvSubFile::ActivateEnabledCell() {
  for (int c = 1; c <= ColumnCount(); ++c) {
    if (Columns(c)->Enabled()) {
      ActivateCell(1, c);
      return;
    }
  }
}

void CQvSubFile::LoadObj(int kind) {
  // Kinds 3 and 4 reload the whole grid and end there; other kinds are passed to each cell
  // control, and savetemp follows.
  if (kind == 3 || kind == 4) {
    LoadSf(0);
    clearoutctrls();
    return;
  }
  for (int c = 1; c <= ColumnCount(); ++c)
    if (CQVControl* cell = Columns(c)->ctrl1()) cell->LoadObj(kind);
  savetemp();
}

void CQvSubFile::LoadColumnOlds() {
  for (int c = 1; c <= ColumnCount(); ++c)
    if (CQVControl* cell = Columns(c)->ctrl1()) cell->LoadOld();
}

void CQvSubFile::load_remaining_rows() {
  const bool loadall = qv_loadall;
  qv_loadall = true;
  LoadSf(qv_rec_loaded > 0 ? 1 : 0);
  qv_loadall = loadall;
}

void CQvSubFile::enter_end_row(bool last) {
  tables::select(qv_sfalias);
  if (last)
    tables::current()->go_bottom();
  else
    tables::current()->go_top();
  Refresh();
  SF(3);
  SaveKey();
  qv_key_modif = false;
}

void CQvSubFile::DoFirst() {
  grid_rows::RememberCurrent remember;
  SetFocus();
  enter_end_row(false);
  qv_rec_modif = true;
  qv_can_changerow = true;
  // No row has the number 0, so the next AfterRowColChange takes whatever row is active as a new
  // one.
  qv_old_row = 0;
  focus_into_cell();
}

void CQvSubFile::DoPrevious() {
  // One row up as the Up key moves it: through the row-change test and the validation.
  SetFocus();
  navigate(key::kUp);
}

void CQvSubFile::DoNext() {
  SetFocus();
  navigate(key::kDown);
}

void CQvSubFile::DoLast() {
  grid_rows::RememberCurrent remember;
  SetFocus();
  tables::select(qv_sfalias);
  // The rest must be loaded before the move, or go_bottom would stop at the last row fetched so
  // far.
  load_remaining_rows();
  enter_end_row(true);
  qv_can_changerow = true;
  qv_rec_modif = true;
  qv_old_row = 0;
  focus_into_cell();
}

void CQvSubFile::DoScrollEnd() {
  Refresh();
  const int lines = static_cast<int>(std::floor(SfLines() - RelativeRow()));
  for (int i = 0; i < lines; ++i) DoScroll(1);
}

void CQvSubFile::UpdateSameRowVar(int y, int offset) {
  // In the grid's own coordinates: its top is 0.
  const int start = RelativeRow() * RowHeight() + offset;
  qv_same_row = start <= y && y <= start + RowHeight() - 2;
  qv_restore_after_load = true;
}

bool CQvSubFile::InGridArea() {
  // During a press the noted position is used, as the cursor may have moved on since. The edges
  // themselves count as outside.
  const QPoint at = in_press_ ? press_pos_ : mapFromGlobal(QCursor::pos());
  return 0 < at.y() && at.y() < Height() && 0 < at.x() && at.x() < Width();
}

// The order of the tests matters: a row already validated is not reported again, leaving the grid
// always counts otherwise, and the mouse is judged before the last key. Up and Page Up on row 1
// change nothing, as there is no row above.
bool CQvSubFile::QV_isRowChange(bool mouse_down) {
  if (!qv_can_changerow) return false;
  if (leaving_grid_) return true;
  if (mouse_down && !InGridArea()) return false;
  if (mouse_down && !qv_same_row) return true;
  switch (last_key_) {
    case key::kUp:
    case key::kPageUp: return ActiveRow() > 1;
    case key::kDown:
    case key::kPageDown:
    case kCtrlEnd:
    case kCtrlHome: return true;
    // Tab, Shift+Tab and Enter change the row when they move past the last (or first) column.
    case key::kTab:
    case key::kBackTab:
    case key::kEnter: return target_row_ != 0 && target_row_ != ActiveRow();
    default: return false;
  }
}

bool CQvSubFile::BeforeRowColChange(int column) {
  (void)column;
  if (qv_destroy) return true;
  grid_rows::RememberCurrent remember;
  if (QV_isRowChange(mouse_button_down())) {
    // GridValidObj checks up to the column before its argument, so one past the last column covers
    // the whole row: with 5 columns, 6 is passed.
    if (!GridValidObj(ColumnCount() + 1)) {
      ActivateCell(ActiveRow(), ActiveColumn());
      return false;
    }
    // Cleared once the row has passed, so that further events of the same move do not validate it
    // again; AfterRowColChange or When sets it again.
    qv_can_changerow = false;
    BeforeRowChange();
  }
  return true;
}

void CQvSubFile::AfterRowColChange(int column) {
  (void)column;
  {
    grid_rows::RememberCurrent remember;
    tables::select(qv_sfalias);
    const int r = ActiveRow();
    // A move within the row skips the loading and OnLineActivate.
    if (qv_old_row != r) {
      qv_can_changerow = true;
      SF(3);
      LoadGridRows();
      // Validation of the new row starts again from column 1.
      qv_lastvld1 = 0;
      OnLineActivate();
    }
    AfterRowChange();
    // Must come after LoadGridRows, because NeedLoad compares the active row with the old
    // qv_old_row to see a move down.
    SaveOldRow(r);
  }
  qv_sf_delete = false;
  QVToolBar* toolbar = qvtb();
  QVForm* f = thisform();
  if (toolbar == nullptr || f == nullptr) return;
  const std::optional<forms::Variant> emsg = f->properties().get("qv_emsg");
  const std::string* text = emsg ? std::get_if<std::string>(&*emsg) : nullptr;
  if (text == nullptr || values::blank(*text)) return;
  // The property holds an expression, not the message itself. Names in it are looked up among the
  // form's properties, and a result that is not text is not shown.
  const names::Value value =
      names::evaluate(*text, [f](std::string_view name) { return form_property_value(*f, name); });
  if (const auto* message = std::get_if<std::string>(&value)) toolbar->SetMessageValue(*message);
}

void CQvSubFile::SaveOldRow(int row) { qv_old_row = row < 0 ? ActiveRow() : row; }

bool CQvSubFile::InitLevel(int level) {
  for (int c = 1; c <= ColumnCount(); ++c)
    if (CQVControl* cell = Columns(c)->ctrl1(); cell != nullptr && !cell->InitLevel(level)) return false;
  return true;
}

bool CQvSubFile::CheckTables() {
  for (int c = 1; c <= ColumnCount(); ++c)
    if (CQVControl* cell = Columns(c)->ctrl1(); cell != nullptr && !cell->CheckTables()) return false;
  return true;
}

void CQvSubFile::RestoreFocus() {
  if (qv_last_focus <= 0) return;
  ActivateCell(ActiveRow(), ActiveColumn());
  SetFocus();
  focus_into_cell();
}

// Returns the first usable column from column on, or -1. A second walk starts from the other end:
// with 5 columns, column 4 and step 1 it tries 4 and 5, then 1 to 5.
int CQvSubFile::ToSetFocusEnabled(int column, int step) {
  if (QVForm* f = thisform(); f != nullptr && !f->qv_setfocus_allowed) return -1;
  if (step == 0) return -1;
  const bool outside = column < 1 || column > ColumnCount();
  // Columns closed by qv_noacc_cond are passed over only when moving back or coming from outside
  // the columns; a forward move may stop on one.
  const bool skip_closed = step < 0 || outside;
  int c = outside ? 1 : column;
  for (int walk = 0; walk < 2; ++walk) {
    for (; c >= 1 && c <= ColumnCount(); c += step) {
      const CQvColumn* col = Columns(c);
      const CQVControl* cell = col->ctrl1();
      const bool enabled = col->Enabled() && (cell == nullptr || cell->Enabled());
      if (enabled && !(skip_closed && cell != nullptr && cell->qv_noacc_cond)) return c;
    }
    c = step < 0 ? ColumnCount() : 1;
  }
  return -1;
}

bool CQvSubFile::GridValidObj(int column) {
  qv_validfailed = false;
  grid_rows::RememberCurrent remember;
  // Only columns not yet validated are checked: with qv_lastvld1 at 2 and column 5, these are 3
  // and 4. Progress is noted per column, so a failure leaves the failing column next in line.
  for (int i = qv_lastvld1 + 1; i <= column - 1; ++i) {
    if (i > ColumnCount()) continue;
    CQVControl* cell = Columns(i)->ctrl1();
    if (cell == nullptr || cell->ValidObj()) {
      qv_lastvld1 = i;
      continue;
    }
    cell->qv_valid_setfocus = true;
    tables::select(qv_sfalias);
    SetFocusBackEnabled(i);
    cell->qv_valid_setfocus = false;
    qv_validfailed = true;
    return false;
  }
  // This can also lower the mark: going back to column 2 sets it to 1, so column 2 and those after
  // it are validated again.
  qv_lastvld1 = column - 1;
  return true;
}

void CQvSubFile::SetFocusBackEnabled(int column) {
  // Looks from the given column to the left for one that can take the focus, and lowers
  // qv_lastvld1 so that this column is validated again.
  for (int k = std::min(column, ColumnCount()); k >= 1; --k) {
    const CQvColumn* col = Columns(k);
    CQVControl* cell = col->ctrl1();
    const bool enabled = col->Enabled() && (cell == nullptr || cell->Enabled());
    if (!enabled || (cell != nullptr && cell->qv_noacc_cond)) continue;
    qv_lastvld1 = k - 1;
    SetFocus();
    if (ActiveColumn() != k) ActivateCell(ActiveRow(), k);
    if (cell != nullptr) cell->SetFocus();
    return;
  }
  // No column was usable, so the failing column's own control is given the focus directly.
  if (const CQvColumn* col = Columns(column); col != nullptr && col->ctrl1() != nullptr) col->ctrl1()->SetFocus();
}

void CQvSubFile::QVSaveTempSf(bool refresh) {
  RefreshFix();
  QVForm* f = thisform();
  // The row is stored only during a form event, and not while the form's EXIT or LOAD routine runs
  // or when only a refresh was asked for.
  if (f == nullptr || f->InRoutine("EXIT") || f->InRoutine("LOAD") || f->qv_currentevent.empty() || refresh) return;
  savetemp();
}

// Looks at the columns' own Enabled only; unlike ToSetFocusEnabled, it ignores the state of the
// cell controls.
bool CQvSubFile::SomethingAccepted() {
  for (int c = 1; c <= ColumnCount(); ++c)
    if (Columns(c)->Enabled()) return true;
  return false;
}
