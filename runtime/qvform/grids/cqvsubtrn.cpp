/*
 * Runs the row moves of a grid whose last row is a blank line still to be filled in.
 * BeforeRowColChange settles the row being left: it validates it, or asks about it and clears it,
 * and can refuse the move. AfterRowColChange then goes through row_entered, which loads the new
 * row and has LoadGridRows set the form's mode from its position. That mode decides how the next
 * departure is treated, so the two halves depend on each other, and on the modification flags that
 * stay set between them.
 */
#include "runtime/qvform/grids/cqvsubtrn.h"

#include <QGuiApplication>

#include "platform/desktop/dialogs.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/grids/grid_rows.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"

namespace {

constexpr Localized kDiscard{
    "¿Descarta la línea nueva?",
    "Descarta a linha nova?",
    "Scarta la riga nuova?",
    "Discard the new line?",
};

// Blank text, zero, false and an empty date all count as empty, so a 0 typed by the user is not
// seen as a change through this test. A date-time is judged by its date part alone.
bool is_empty_value(const tables::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return values::blank(*text);
  if (const auto* number = std::get_if<double>(&value)) return *number == 0;
  if (const auto* logical = std::get_if<bool>(&value)) return !*logical;
  if (const auto* date = std::get_if<values::Date>(&value)) return date->empty();
  return std::get<values::DateTime>(value).date.empty();
}

}  // namespace

CQvSubTrn::CQvSubTrn(forms::Container* parent) : CQvSubFile(parent) {
  qv_loadall = true;
  qv_allowclicksort = false;
  forms::Properties& p = properties();
  p.bind("qv_intchngfired", qv_intchngfired);
  p.bind("qv_activerow", qv_activerow);
  p.bind("qv_in_last_row", qv_in_last_row);
}

std::string CQvSubTrn::DiscardQuestion() { return in_language(kDiscard, shared().qv_msgl); }

void CQvSubTrn::Init() {
  createtemp();
  SetRecordSource(qv_sfalias);
}

// With 5 records of which qv_del_rec counts 2, the answer is 3, the number ActiveRow has on the
// insertion row. A table that is not open gives 0.
int CQvSubTrn::live_rows() const {
  const tables::Table* temp = tables::find(qv_sfalias);
  if (temp == nullptr) return 0;
  return static_cast<int>(const_cast<tables::Table*>(temp)->record_count()) - qv_del_rec;
}

void CQvSubTrn::save_mode(const std::string& mode) {
  if (QVForm* f = thisform()) f->SaveMode(mode, "SubFile");
}

// Relies on qv_in_last_row as CalcSfMode last set it. The flags are tried first, then each
// column's cell and the value stored in the current record; one hit is enough.
bool CQvSubTrn::insertion_row_changed() const {
  if (!qv_in_last_row) return false;
  if (qv_rec_modif || qv_key_modif || qv_ctrl_modif) return true;
  const tables::Table* temp = tables::find(qv_sfalias);
  for (int c = 1; c <= ColumnCount(); ++c) {
    const CQvColumn* column = Columns(c);
    if (const CQVControl* cell = column->ctrl1(); cell != nullptr && cell->qv_ctrl_modif) return true;
    // What the grid wrote into the row from its cells (the cell being left included).
    if (temp != nullptr && !temp->eof() && temp->has_field(column->ControlSource) &&
        !is_empty_value(temp->value(column->ControlSource)))
      return true;
  }
  return false;
}

bool CQvSubTrn::BeforeRowColChange(int column) {
  (void)column;
  if (qv_destroy) return true;
  grid_rows::RememberCurrent remember;
  const bool mouse_down = QGuiApplication::mouseButtons() != Qt::NoButton;
  if (!QV_isRowChange(mouse_down)) return true;
  QVForm* f = thisform();
  const std::string mode = f != nullptr ? f->qv_mode : std::string();
  // A form that forces grid validation takes this path in "INS" too, so its insertion row is
  // validated instead of being asked about and cleared.
  const bool validate = mode == "UPD" || (f != nullptr && f->qv_force_grid_vld);
  if (!validate && mode == "INS" && insertion_row_changed()) {
    // Asked before any flag is reset: after a refusal the row still counts as changed, and the
    // next attempt to leave it asks again.
    const int answer = desktop::dialogs().message_box(DiscardQuestion(), f != nullptr ? f->Caption() : std::string(),
                                                      desktop::box::kYesNo | desktop::box::kQuestion);
    if (answer != desktop::box::kAnswerYes) {
      ActivateCell(ActiveRow(), ActiveColumn());
      return false;
    }
  }
  SetInLvl(true);
  ResetGoto();
  if (validate) {
    RestoreKey();
    // Tested after RestoreKey. An unmodified key leads to validation up to one past the last
    // column (5 for a grid of 4), and a failure keeps the user on the cell; a modified key skips
    // validation and only drops the flags.
    if (!qv_key_modif) {
      if (!GridValidObj(ColumnCount() + 1)) {
        ActivateCell(ActiveRow(), ActiveColumn());
        qv_ins_row = 0;
        return false;
      }
    } else {
      qv_key_modif = false;
      qv_rec_modif = false;
    }
  } else {
    qv_key_modif = false;
    qv_rec_modif = false;
    qv_ctrl_modif = false;
    if (mode == "INS") {
      // The hook runs before the cells' flags are reset, so a flag raised while the row is being
      // cleared does not make the next insertion row look edited.
      clearrow();
      for (int c = 1; c <= ColumnCount(); ++c)
        if (CQVControl* cell = Columns(c)->ctrl1()) cell->qv_ctrl_modif = false;
    }
  }
  qv_can_changerow = false;
  BeforeRowChange();
  return true;
}

void CQvSubTrn::AfterRowColChange(int column) {
  (void)column;
  row_entered(true);
}

void CQvSubTrn::AfterRowColChange1() { row_entered(false); }

void CQvSubTrn::row_entered(bool record) {
  if (!qv_focusingrid) return;
  {
    grid_rows::RememberCurrent remember;
    tables::select(qv_sfalias);
    const int r = ActiveRow();
    if (record) qv_activerow = r;
    // A deletion can bring another record under the same row number: when row 3 goes, the old row
    // 4 becomes row 3. The number alone would show no move, hence the second condition.
    if (qv_old_row != r || qv_sf_delete) {
      qv_can_changerow = true;
      SF(3);
      SaveKey();
      LoadGridRows();
      qv_lastvld1 = 0;
      OnLineActivate();
      if (record) qv_same_row = true;
    }
    AfterRowChange();
    SaveOldRow(r);
  }
  qv_sf_delete = false;
}

bool CQvSubTrn::EmptyGrid() {
  const tables::Table* temp = tables::find(qv_sfalias);
  const std::uint32_t rows = temp != nullptr ? const_cast<tables::Table*>(temp)->record_count() : 0;
  const QVForm* f = thisform();
  return rows == 0 || (rows == 1 && f != nullptr && f->qv_mode == "INS");
}

void CQvSubTrn::LoadGridRows() {
  grid_rows::RememberCurrent remember;
  tables::select(qv_sfalias);
  const QVForm* f = thisform();
  // While rows are still missing the mode is left alone, because the last row loaded so far could
  // be taken for the insertion row.
  if (qv_loadall) {
    if (qv_all_loaded) CalcSfMode();
    return;
  }
  if (!qv_all_loaded) {
    LoadSf(1);
    return;
  }
  const bool last = ActiveRow() == live_rows() || (f != nullptr && f->qv_mode == "INS");
  save_mode(last ? "INS" : "UPD");
}

void CQvSubTrn::CalcSfMode() {
  qv_in_last_row = ActiveRow() == live_rows();
  save_mode(qv_in_last_row ? "INS" : "UPD");
}

void CQvSubTrn::AppendRow() {
  tables::select(qv_sfalias);
  tables::current()->append_blank();
}

void CQvSubTrn::DoLast() {
  grid_rows::RememberCurrent remember;
  SetFocus();
  tables::select(qv_sfalias);
  QVForm* f = thisform();
  const std::string mode = f != nullptr ? f->qv_mode : std::string();
  // The load runs with the form in "UPD", whatever its mode, and the mode is put back before the
  // insertion row is entered.
  if (f != nullptr) f->qv_mode = "UPD";
  load_remaining_rows();
  if (f != nullptr) f->qv_mode = mode;
  enter_end_row(true);
  // Cleared last, so that arriving on the row does not count as an edit when the user leaves it.
  qv_rec_modif = false;
}

bool CQvSubTrn::When() {
  QVForm* f = thisform();
  if (f != nullptr) f->qv_setfocus_allowed = false;
  {
    grid_rows::RememberCurrent remember;
    tables::select(qv_sfalias);
    QVGotFocus();
    tell_parent_focus();
    if (live_rows() <= 0) {
      const std::string mode = f != nullptr ? f->qv_mode : std::string();
      // The mode is "INS" only while the empty grid is loaded and refreshed; the form then gets
      // its earlier mode back.
      save_mode("INS");
      LoadObj(3);
      Refresh();
      save_mode(mode);
    }
  }
  // row_entered does nothing until this is set, so moves are handled only once the grid has been
  // entered.
  qv_focusingrid = true;
  qv_can_changerow = true;
  if (f != nullptr) f->qv_setfocus_allowed = true;
  return true;
}
