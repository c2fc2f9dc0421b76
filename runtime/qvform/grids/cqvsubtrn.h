// CQvSubTrn: the grid of a transaction's detail level, whose rows the user edits on the
// transaction's form. It loads every row at once and then appends one blank row, the
// insertion row; the active row sets the form's mode, "INS" on the insertion row and
// "UPD" on every other (a form in "DSP" keeps its mode); leaving a row validates it in
// update mode (or when the form forces grid validation), while leaving the insertion row
// clears it through the hook clearrow instead of validating it. A header click does not
// sort it. Everything else is the grid subfile's (cqvsubfile.h).
//
// Leaving the insertion row after one of its cells was changed asks, in the message
// language, whether to discard the new line: No refuses the move and keeps the row and the
// focus; Yes clears the row through clearrow. An untouched insertion row is left unasked.
#pragma once

#include "runtime/qvform/grids/cqvsubfile.h"

class CQvSubTrn : public CQvSubFile {
 public:
  explicit CQvSubTrn(forms::Container* parent);

  // Properties the class declares beyond the grid subfile's (qv_loadall is true and
  // qv_allowclicksort false here).
  bool qv_intchngfired = false;  // reserved for the generated subclass
  int qv_activerow = 0;          // ActiveRow at the last move AfterRowColChange handled
  bool qv_in_last_row = false;   // the active row is the insertion row

  // The hook of the generated subclass: clears the row being left in insert mode.
  virtual void clearrow() {}

  // createtemp, then the record source; qvsubf is not touched.
  void Init() override;
  bool BeforeRowColChange(int column) override;
  void AfterRowColChange(int column) override;
  // AfterRowColChange without recording ActiveRow in qv_activerow and without setting
  // qv_same_row; the runtime does not call it.
  virtual void AfterRowColChange1();
  // True when the temporary table has no rows, or one row (the insertion row alone) while
  // the form's mode is "INS". The current table stays as it was.
  virtual bool EmptyGrid();
  // Sets the form's mode from the active row.
  void LoadGridRows() override;
  // With the temporary table current: "INS" and qv_in_last_row on the last live row,
  // "UPD" otherwise.
  virtual void CalcSfMode();
  // Appends the blank insertion row; the temporary table stays current.
  void AppendRow() override;
  // Loads every row and goes to the insertion row.
  void DoLast() override;
  // Entering the grid: an empty grid is loaded with the form in insert mode.
  bool When() override;

  // The discard question, by the message language.
  static std::string DiscardQuestion();

 private:
  // The row being left is the insertion row and one of its cells was changed.
  bool insertion_row_changed() const;
  // After the move; record tells whether ActiveRow is recorded in qv_activerow.
  void row_entered(bool record);
  // The row count less the rows deleted since the last full reload.
  int live_rows() const;
  void save_mode(const std::string& mode);
};
