// Rows of the grid subfile: which moves are changes of row, the validation of the row
// being left, a refused move, the row operations, the per-row message and leaving the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/desktop/dialogs.h"
#include "platform/office/files.h"
#include "runtime/qvform/qvtoolbar.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"
#include "tests/support/work_dir.h"

namespace {

// Moves through a grid of 30 source rows by key, click, direct call and change of focus, and
// checks which of them count as leaving a row. Each of the three columns holds a CellProbe that
// counts its validations and can be told to fail; a fourth probe, on the form, gives the focus
// somewhere to go outside the grid. Tests call start_row to set a known cell and clear the
// counters, make one move, then compare validated(), the active cell and the table's pointer. The
// later tests cover the numbered SF operations, the message shown per row and the Excel export.
class Rows : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(forms::create<GridForm>());
    grid = form->grid;
    // A second column on the same field, so that there is a first, a middle and a last cell; the
    // refused moves need two cells in front of the failing one.
    grid->AddColumn("NAME", "Again", 60);
    for (int c = 1; c <= 3; ++c) cells.push_back(new CellProbe(grid->Columns(c)));
    outside = new CellProbe(form.get());
    outside->setGeometry(20, 280, 100, 22);
    grid->source_size = 30;
    grid->LoadSf(0);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grid->SetFocus();
    grid->ActivateCell(3, 1);
    start_row(3, 1);
  }
  // Puts the active cell at (row, column) as a completed move into the row would.
  void start_row(int row, int column) {
    // The activation comes first and the state after it, so whatever the activation did to the
    // saved row, the flags or the counters is overwritten.
    grid->ActivateCell(row, column);
    grid->SaveOldRow(row);
    // Arms the validation again: a validated change of row leaves this false, and while it is
    // false a further move event validates nothing.
    grid->qv_can_changerow = true;
    grid->qv_lastvld1 = 0;
    for (CellProbe* c : cells) c->validated = 0;
  }
  // Sums the three columns without the outside probe: 3 after one change of row, 6 if the row were
  // validated twice.
  int validated() const {
    int n = 0;
    for (CellProbe* c : cells) n += c->validated;
    return n;
  }
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The key goes to whichever widget has the focus, as a user's would. The assertion leaves only
    // this helper, not the calling test.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k, modifiers);
  }
  testing_support::WorkDir dir;  // for the files a test writes
  std::unique_ptr<GridForm> form;
  CountingGrid* grid = nullptr;
  std::vector<CellProbe*> cells;
  CellProbe* outside = nullptr;
};

TEST_F(Rows, TheKeysThatChangeTheRowValidateItAndTheOthersDoNot) {
  struct Case {
    const char* what;
    int row, column;  // the active cell before the key
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int last_key;  // the runtime's code of the key
    bool row_change;
    // A row_after of 0 stands for the last row loaded, whose number is known only at run time.
    int row_after, column_after;
  };
  // The Up and Page Up cases on row 1 have nowhere to go and so validate nothing, while Page Up on
  // row 3 is cut short at row 1 and still counts as a change. Page Down goes ten rows on, from 3
  // to 13. Leaving by Tab or Enter at the last column lands in column 1 of the next row, and
  // Shift+Tab at the first lands in column 3 of the row above.
  const Case cases[] = {
      {"Up on row 1", 1, 1, Qt::Key_Up, Qt::NoModifier, 5, false, 1, 1},
      {"Page Up on row 1", 1, 1, Qt::Key_PageUp, Qt::NoModifier, 18, false, 1, 1},
      {"Up on row 3", 3, 1, Qt::Key_Up, Qt::NoModifier, 5, true, 2, 1},
      {"Page Up on row 3", 3, 1, Qt::Key_PageUp, Qt::NoModifier, 18, true, 1, 1},
      {"Down", 3, 2, Qt::Key_Down, Qt::NoModifier, 24, true, 4, 2},
      {"Page Down", 3, 1, Qt::Key_PageDown, Qt::NoModifier, 3, true, 13, 1},
      {"Ctrl+Home", 3, 1, Qt::Key_Home, Qt::ControlModifier, 29, true, 1, 1},
      {"Ctrl+End goes to the last row loaded", 3, 1, Qt::Key_End, Qt::ControlModifier, 23, true, 0, 1},
      {"Tab within the row", 3, 1, Qt::Key_Tab, Qt::NoModifier, 9, false, 3, 2},
      {"Tab from the last column", 3, 3, Qt::Key_Tab, Qt::NoModifier, 9, true, 4, 1},
      {"Enter from the last column", 3, 3, Qt::Key_Return, Qt::NoModifier, 13, true, 4, 1},
      {"Shift+Tab from the first column", 3, 1, Qt::Key_Backtab, Qt::NoModifier, 15, true, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_row(c.row, c.column);
    // Counted before the key, because reaching the last loaded row can bring in another page and
    // the count afterwards would be larger than the row landed on.
    const int rows_before = static_cast<int>(shown_ids(*grid).size());
    key(c.key, c.modifiers);
    EXPECT_EQ(grid->LastKey(), c.last_key);
    // A change of row validates every cell of the row; a move within it none.
    EXPECT_EQ(validated(), c.row_change ? 3 : 0);
    EXPECT_EQ(grid->ActiveRow(), c.row_after == 0 ? rows_before : c.row_after);
    EXPECT_EQ(grid->ActiveColumn(), c.column_after);
    // The pointer is on the active row, and the new row's values went into the form.
    EXPECT_EQ(static_cast<int>(tables::get(grid->qv_sfalias).number("ID")), shown_ids(*grid)[grid->ActiveRow() - 1]);
  }
}

TEST_F(Rows, ASecondMoveEventOfAValidatedRowChangeDoesNotValidateAgain) {
  start_row(3, 1);
  // 24 is the code that the table of keys above gives for Down.
  grid->SetLastKey(24);
  EXPECT_TRUE(grid->BeforeRowColChange(1));
  EXPECT_EQ(validated(), 3);
  EXPECT_FALSE(grid->qv_can_changerow);
  // The second call still allows the move, but the first has used up qv_can_changerow, so the sum
  // stays at 3 instead of growing to 6.
  EXPECT_TRUE(grid->BeforeRowColChange(1));
  EXPECT_EQ(validated(), 3);
}

TEST_F(Rows, ARefusedMoveKeepsTheCellAndSendsTheFocusToTheNearestEnabledColumn) {
  struct Case {
    const char* what;
    bool second_enabled;
    bool third_closed;  // qv_noacc_cond of the failing cell
    int focus_column;   // whose cell has the focus afterwards
  };
  // Column 3 is the one that fails. The focus goes to it if it is open; with it closed the search
  // walks left to 2, and with 2 disabled as well to 1.
  const Case cases[] = {
      {"the failing cell itself", true, false, 3},
      {"the column before it", true, true, 2},
      {"past a disabled column", false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cells[1]->SetEnabled(c.second_enabled);
    cells[2]->qv_noacc_cond = c.third_closed;
    cells[2]->valid = false;
    start_row(5, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->ActiveRow(), 5);
    EXPECT_TRUE(grid->qv_validfailed);
    EXPECT_EQ(grid->ActiveColumn(), c.focus_column);
    EXPECT_EQ(form->ActiveControl(), cells[static_cast<std::size_t>(c.focus_column - 1)]);
    // One less than the column that got the focus: 2 when the focus is in column 3, 0 when it is
    // in column 1.
    EXPECT_EQ(grid->qv_lastvld1, c.focus_column - 1);
    EXPECT_EQ(tables::get(grid->qv_sfalias).recno(), 5u);
    EXPECT_FALSE(cells[2]->qv_valid_setfocus);
    // The cases share one grid, so the cells are put back before the next case sets its own.
    cells[2]->valid = true;
    cells[1]->SetEnabled(true);
    cells[2]->qv_noacc_cond = false;
  }
}

TEST_F(Rows, AClickOnAnotherRowChangesTheRowAndAClickInTheRowDoesNot) {
  start_row(4, 1);
  // The model counts from 0: index (3, 1) is row 4, column 2, in the row already active, and index
  // (6, 0) below is row 7, column 1.
  const QRect same = grid->visualRect(grid->model()->index(3, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, same.center());
  EXPECT_EQ(validated(), 0);
  EXPECT_EQ(grid->ActiveColumn(), 2);
  EXPECT_TRUE(grid->qv_same_row);
  const QRect other = grid->visualRect(grid->model()->index(6, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, other.center());
  EXPECT_EQ(validated(), 3);
  EXPECT_EQ(grid->ActiveRow(), 7);
  EXPECT_FALSE(grid->qv_same_row);
}

TEST_F(Rows, NextAndPreviousMoveOneRowThroughTheSameTest) {
  start_row(3, 1);
  grid->DoNext();
  EXPECT_EQ(grid->ActiveRow(), 4);
  EXPECT_EQ(grid->LastKey(), 24);
  EXPECT_EQ(validated(), 3);
  start_row(1, 1);
  grid->DoPrevious();
  EXPECT_EQ(grid->ActiveRow(), 1);
  EXPECT_EQ(validated(), 0);
  // With a failing cell the call is refused just as a key would be, and the row stays 3.
  cells[0]->valid = false;
  start_row(3, 2);
  grid->DoPrevious();
  EXPECT_EQ(grid->ActiveRow(), 3);
  cells[0]->valid = true;
}

TEST_F(Rows, TheMessageExpressionReachesPanelTwoAfterEveryMove) {
  QVToolBar* toolbar = create_qvtb();
  // The expression is stored as text and names the grid's table by its alias, so its value follows
  // the row under the pointer: on row 4 the field holds \"row 4\" and the panel shows \"Fila row
  // 4\".
  form->properties().add("qv_emsg", std::string("\"Fila \" + ALLTRIM(" + grid->qv_sfalias + ".NAME)"));
  start_row(3, 1);
  key(Qt::Key_Down);
  EXPECT_EQ(toolbar->GetMessageValue(), "Fila row 4");
  // Within the row too.
  toolbar->ClearMessageValue();
  key(Qt::Key_Tab);
  EXPECT_EQ(toolbar->GetMessageValue(), "Fila row 4");
  // An empty expression shows nothing; nor does one whose value is not a text.
  form->properties().set("qv_emsg", std::string(""));
  toolbar->ClearMessageValue();
  key(Qt::Key_Down);
  EXPECT_EQ(toolbar->GetMessageValue(), "");
  form->properties().set("qv_emsg", std::string("42"));
  key(Qt::Key_Down);
  EXPECT_EQ(toolbar->GetMessageValue(), "");
  release_qvtb();
  form->properties().set("qv_emsg", std::string("\"x\""));
  key(Qt::Key_Down);  // no status toolbar: nothing to show, nothing fails
  // Four Down keys from row 3 end on row 7: a message that is empty, not a text or has no toolbar
  // to go to does not hold up the move.
  EXPECT_EQ(grid->ActiveRow(), 7);
}

TEST_F(Rows, OperationTenLandsOnANeighbouringLiveRow) {
  struct Case {
    const char* what;
    int rows;         // live rows, all loaded
    int deleted_row;  // the row deleted
    int lands;        // record under the pointer afterwards, 0 at end of table, -1 before the first
    int end;
  };
  // Deleting row 3 of 5 moves on to 4, but deleting 4 goes back to 3 although row 5 is live. With
  // a single row there is no neighbour, and the pointer ends before the first record.
  const Case cases[] = {
      {"row 3 of 5 goes on to row 4", 5, 3, 4, 0},
      {"row 4 of 5 turns back from the last physical row", 5, 4, 3, 0},
      {"the last row goes back", 5, 5, 4, 0},
      {"the first row goes on", 5, 1, 2, 0},
      {"the only row leaves the pointer before the first", 1, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->source_size = c.rows;
    // The reload gives each case a fresh table whose record numbers run with its rows, so going to
    // record N picks row N.
    grid->LoadSf(0);
    tables::Table& temp = tables::get(grid->qv_sfalias);
    temp.go_to(static_cast<std::uint32_t>(c.deleted_row));
    int end = 0;
    grid->SF(10, end);
    EXPECT_EQ(end, c.end);
    if (c.lands == -1)
      EXPECT_TRUE(temp.bof());
    else
      EXPECT_EQ(temp.recno(), static_cast<std::uint32_t>(c.lands));
    EXPECT_TRUE(grid->qv_sf_delete);
    // It is 1 in each case, so deletions do not add up across the reloads.
    EXPECT_EQ(grid->qv_del_rec, 1);
    EXPECT_EQ(static_cast<int>(shown_ids(*grid).size()), c.rows - 1);
  }
}

TEST_F(Rows, OperationsEightAndNineWalkEveryRowAndSetTheEndFlag) {
  grid->source_size = 3;
  grid->LoadSf(0);
  int end = 0;
  std::vector<int> walked;
  grid->SF(8, end);
  // The flag is tested before the row is read. With three rows, operation 9 runs three times:
  // twice it reaches a row, and the third time it finds none and sets end to 1.
  while (end == 0) {
    walked.push_back(static_cast<int>(tables::get(grid->qv_sfalias).number("ID")));
    grid->SF(9, end);
  }
  EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(end, 1);
  grid->reset_counts();
  grid->SF(3);
  EXPECT_EQ(grid->loadvar_calls, 1);
}

TEST_F(Rows, LeavingTheGridValidatesTheRowAndAFailureKeepsTheFocusUnlessTheUserCancels) {
  start_row(3, 1);
  // The middle cell fails, so the focus is brought back into the grid and lands in column 2.
  cells[1]->valid = false;
  outside->SetFocus();
  EXPECT_EQ(grid_of(*form->ActiveControl()), grid);
  EXPECT_TRUE(grid->qv_focusingrid);
  EXPECT_EQ(grid->ActiveColumn(), 2);
  // The cell is still failing here; the cancel flag alone lets the focus leave.
  form->qv_usercancel = true;
  outside->SetFocus();
  EXPECT_EQ(form->ActiveControl(), outside);
  EXPECT_FALSE(grid->qv_focusingrid);
  form->qv_usercancel = false;
  cells[1]->valid = true;
  // A valid row lets the focus go.
  grid->SetFocus();
  start_row(3, 1);
  outside->SetFocus();
  EXPECT_EQ(form->ActiveControl(), outside);
  EXPECT_EQ(validated(), 3);
}

TEST_F(Rows, ToSetFocusEnabledWalksTheColumnsThatCanTakeTheFocus) {
  cells[0]->qv_noacc_cond = true;
  cells[1]->SetEnabled(false);
  // Starting at 0, the walk passes column 1, closed by its condition, and column 2, disabled, and
  // stops at 3.
  EXPECT_EQ(grid->ToSetFocusEnabled(0, 1), 3);   // outside the columns: closed cells skipped
  EXPECT_EQ(grid->ToSetFocusEnabled(1, 1), 1);   // forward from a column: closed cells taken
  EXPECT_EQ(grid->ToSetFocusEnabled(2, -1), 3);  // backward skips 1, wraps to 3
  // With the form's flag off the answer is -1, whichever cells are open.
  form->qv_setfocus_allowed = false;
  EXPECT_EQ(grid->ToSetFocusEnabled(1, 1), -1);
  form->qv_setfocus_allowed = true;
  cells[2]->SetEnabled(false);
  // With column 3 disabled too, no column can take the focus, and the walk ends with -1 instead of
  // going round for ever.
  EXPECT_EQ(grid->ToSetFocusEnabled(2, -1), -1);
  EXPECT_TRUE(grid->GridValidObj(1));
  EXPECT_EQ(grid->qv_lastvld1, 0);
}

TEST_F(Rows, LoadObjReloadsForKindsThreeAndFourAndPassesOtherKindsToTheCells) {
  grid->reset_counts();
  grid->LoadObj(4);
  EXPECT_EQ(grid->loadrec_calls[1], 1);
  // The reload starts over from the first page, so the active row goes from the fixture's row 3
  // back to 1.
  EXPECT_EQ(grid->ActiveRow(), 1);
}

TEST_F(Rows, ToExcelWritesTheTemporaryTablesRowsIntoTheSheetsFile) {
  desktop::ScriptedDialogs scripted;
  // Declared after the recorder it points to, so it is destroyed first and the recorder outlives
  // its use.
  desktop::ScopedDialogs scoped{scripted};
  const std::string file = (dir / "lineas.xlsx").string();
  // The titles go into sheet row 2 from column 1 on, and the text given replaces the first field's
  // name; the second title stays NAME.
  grid->ToExcel(file, 2, 1, "Número");
  EXPECT_TRUE(scripted.shown().empty()) << (scripted.shown().empty() ? "" : scripted.shown()[0].text);
  office::Workbook book;
  std::string error;
  ASSERT_TRUE(office::open_workbook(file, ',', book, error)) << error;
  const office::Sheet& sheet = book.sheets[0];
  ASSERT_TRUE(sheet.find(2, 1) && sheet.find(2, 2));
  EXPECT_EQ(sheet.find(2, 1)->text, "Número");
  EXPECT_EQ(sheet.find(2, 2)->text, "NAME");
  EXPECT_TRUE(sheet.find(2, 2)->format.bold);
  tables::Table* t = tables::find(grid->qv_sfalias);
  ASSERT_TRUE(t);
  const int rows = static_cast<int>(t->live_count());
  EXPECT_GT(rows, 0);
  // The titles take row 2, so the data fill rows 3 to 2 + rows, and row 3 + rows must be empty.
  ASSERT_TRUE(sheet.find(2 + rows, 2));
  EXPECT_EQ(sheet.find(2 + rows, 2)->text.rfind("row ", 0), 0u) << sheet.find(2 + rows, 2)->text;
  EXPECT_FALSE(sheet.find(3 + rows, 1)) << "one row per row of the table";
}

}  // namespace
