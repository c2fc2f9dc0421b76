// The cell editors in the cells of a real grid: the value the grid gives and takes back,
// what a numeric cell lets in, the date-time cell that keeps its cell, the check-box cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/desktop/dialogs.h"
#include "platform/names/variables.h"
#include "platform/values/text.h"
#include "runtime/qvform/entry/cqvcheckboxsf.h"
#include "runtime/qvform/entry/cqvtextboxsf.h"
#include "runtime/qvform/entry/help_topic.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"
#include "tests/support/work_dir.h"

namespace {

// A shown grid of five rows with text editors in its first two columns. The tests move between
// cells, since it is leaving a cell that writes its text back.
class TextCells : public testing::Test {
 protected:
  void SetUp() override {
    values::set_date_order(values::DateOrder::british);
    values::set_decimal_point('.', ',');
    form.reset(forms::create<GridForm>());
    grid = form->grid;
    id = new CQVTextBoxSf(grid->Columns(1));
    name = new CQVTextBoxSf(grid->Columns(2));
    id->HelpContextID = 11;
    name->HelpContextID = 12;
    // Set before LoadSf, which fills the grid's rows from the source.
    grid->source_size = 5;
    grid->LoadSf(0);
    form->Show();
    // The focus can only go to a window that is on screen, so the grid asks for it after this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grid->SetFocus();
  }
  void TearDown() override {
    form.reset();
    QApplication::processEvents();
    // The help topic is global and would otherwise still hold a cell's number in the next test.
    set_help_topic(0);
  }
  // Reads a field straight from the table behind the grid, past the editors. It leaves that table
  // on the given row, so a caller that needs another record has to go there itself.
  std::string field(const char* name, int row) {
    tables::Table& temp = tables::get(grid->qv_sfalias);
    temp.go_to(static_cast<std::uint32_t>(row));
    return temp.text(name);
  }
  testing_support::WorkDir dir;
  std::unique_ptr<GridForm> form;
  CountingGrid* grid = nullptr;
  CQVTextBoxSf* id = nullptr;
  CQVTextBoxSf* name = nullptr;
};

}  // namespace

TEST_F(TextCells, TextCellsEditTheFieldsOfTheirRowAndNumericCellsTakeDigitsOnly) {
  grid->ActivateCell(2, 2);
  ASSERT_EQ(QApplication::focusWidget(), name);
  EXPECT_EQ(values::rtrim(name->Text()), "row 2");
  EXPECT_EQ(help_topic(), 12) << "the cell's help while it has the focus";
  name->selectAll();
  QTest::keyClicks(name, "Bolts");
  // Moving to another column of the same row is enough to store "Bolts" in the table.
  grid->ActivateCell(2, 1);
  EXPECT_EQ(values::rtrim(field("NAME", 2)), "Bolts") << "taken back into the row's field";
  ASSERT_EQ(QApplication::focusWidget(), id);
  EXPECT_EQ(id->BoxKind(), CQVTextBox::Kind::number);
  EXPECT_EQ(help_topic(), 11);
  id->selectAll();
  QTest::keyClicks(id, "4x2");
  EXPECT_EQ(id->Text(), "42") << "letters do not enter a numeric cell";
  grid->ActivateCell(3, 1);
  tables::Table& temp = tables::get(grid->qv_sfalias);
  temp.go_to(2);
  EXPECT_EQ(temp.number("ID"), 42);
  EXPECT_EQ(values::rtrim(field("NAME", 3)), "row 3") << "the other rows are as they were";
}

// With qv_mouse set and the form in mode "UPD", qv_ret takes the 7 of qv_val_ret and no row is
// loaded. Otherwise qv_ret is 0 and the rows are loaded again.
TEST_F(TextCells, AMouseDownInUpdateModeGoesThroughTheFormAndElseReloadsTheRows) {
  names::Scope scope;
  scope.declare("qv_val_ret", 7.0);
  name->qv_mouse = true;
  form->qv_mode = "UPD";
  // Counts from here on, so the loading done while the fixture was set up does not matter.
  grid->reset_counts();
  name->GotMouseDown();
  EXPECT_EQ(name->qv_ret, 7);
  EXPECT_EQ(grid->total_loadrec(), 0);
  name->qv_mouse = false;
  form->qv_mode = "INS";
  name->GotMouseDown();
  EXPECT_EQ(name->qv_ret, 0);
  EXPECT_GT(grid->total_loadrec(), 0) << "kind 3 reloads the grid's rows";
}

TEST_F(TextCells, ADateTimeCellKeepsItsCellUnlessTheUserCancels) {
  auto* form2 = form.get();
  auto* cell = new CQVTextBoxDTSf(form2);  // the check itself, outside a grid
  cell->SetInputMask("99/99/9999");
  // February has no day 31, so the check answers false and the cell is kept. 29/02/2024 passes
  // below, as 2024 is a leap year.
  cell->setText("31/02/2024");
  EXPECT_FALSE(cell->CheckCellLostFocus());
  form2->qv_usercancel = true;
  EXPECT_TRUE(cell->CheckCellLostFocus()) << "a cancelling user leaves without a check";
  form2->qv_usercancel = false;
  cell->setText("29/02/2024");
  EXPECT_TRUE(cell->CheckCellLostFocus());
  EXPECT_FALSE(form2->qv_exit_gotfocus);
}

// "N" is added first and "S" second. A valid "N" is returned while the state stays 1, whereas
// ISetValidValue on a list would select the item. The unknown "X" falls back to the first value,
// "N", and this time the state does change, to 0, with one message shown.
TEST_F(TextCells, ACheckBoxCellsValidValueLeavesItsStateAlone) {
  auto* paid = new CQVCheckBoxSf(form.get());
  paid->AddData(std::string("N"), "");
  paid->AddData(std::string("S"), "");
  paid->InitControl();
  paid->SetValue(forms::Variant(1.0));
  EXPECT_EQ(paid->SetValidValue(std::string("N"), "bad"), names::Value(std::string("N")));
  EXPECT_EQ(forms::to_int(paid->Value()), 1) << "a valid value does not change the state";
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped(dialogs);
  EXPECT_EQ(paid->SetValidValue(std::string("X"), "Paid is S or N"), names::Value(std::string("N")));
  EXPECT_EQ(forms::to_int(paid->Value()), 0);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  paid->HelpContextID = 5;
  paid->GotFocus();
  EXPECT_EQ(help_topic(), 5);
  paid->LostFocus();
  EXPECT_EQ(help_topic(), 0);
}
