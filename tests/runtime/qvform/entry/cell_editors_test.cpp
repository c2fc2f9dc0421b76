// The cell editors of the edit and combo boxes inside a real grid subfile on a form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/names/variables.h"
#include "platform/values/text.h"
#include "runtime/qvform/entry/cqvcomboboxsf.h"
#include "runtime/qvform/entry/cqveditboxsf.h"
#include "runtime/qvform/entry/help_topic.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"
#include "tests/support/work_dir.h"

namespace {

// The combo edits column 1 (field ID) and the edit box column 2 (field NAME). The tests go through
// the grid: activating a cell hands the focus to that column's editor, and leaving it puts the
// value into the record, which temp() then reads back.
class CellEditors : public testing::Test {
 protected:
  // The editors are attached to their columns before LoadSf loads the rows, and the focus moves
  // once the window is exposed, because the tests depend on focus changes and key events.
  void SetUp() override {
    form.reset(forms::create<GridForm>());
    grid = form->grid;
    combo = new CQVComboBoxSf(grid->Columns(1));
    combo->HelpContextID = 41;
    for (const auto& [value, text] : {std::pair{1.0, "One"}, {2.0, "Two"}, {3.0, "Three"}})
      combo->AddData(value, std::string(text));
    box = new CQVEditBoxSf(grid->Columns(2));
    box->HelpContextID = 42;
    grid->source_size = 5;
    grid->LoadSf(0);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    grid->SetFocus();
  }
  tables::Table& temp() { return tables::get(grid->qv_sfalias); }
  // The key goes to whatever widget has the focus at that moment, so a test can follow the focus
  // from one cell editor to the next.
  void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

  testing_support::WorkDir dir;
  std::unique_ptr<GridForm> form;
  CountingGrid* grid = nullptr;
  CQVComboBoxSf* combo = nullptr;
  CQVEditBoxSf* box = nullptr;
};

TEST_F(CellEditors, TheComboCellShowsTheFieldsItemAndWritesThePickedValueBack) {
  grid->ActivateCell(2, 1);
  ASSERT_EQ(form->ActiveControl(), combo);
  EXPECT_EQ(combo->Text(), "Two") << "the field's value selects its item";
  EXPECT_EQ(help_topic(), 41);
  // The letter finds the item starting with it, so the selection moves from "Two" to "One" and the
  // value becomes the 1.0 paired with "One" in SetUp.
  QTest::keyClick(combo, 'o');
  EXPECT_EQ(combo->Text(), "One");
  EXPECT_EQ(combo->Value(), forms::Variant(1.0));
  key(Qt::Key_Tab);
  EXPECT_EQ(form->ActiveControl(), box);
  EXPECT_EQ(help_topic(), 42) << "the combo's 0 on leaving, then the box's own";
  temp().go_to(2);
  EXPECT_EQ(temp().number("ID"), 1.0) << "the picked stored value reached the record";
  // The neighbouring record still holds its own 3.0, so the write reached just the row being
  // edited.
  temp().go_to(3);
  EXPECT_EQ(temp().number("ID"), 3.0);
}

TEST_F(CellEditors, TheEditCellEditsTheFieldOfItsRow) {
  grid->ActivateCell(3, 2);
  ASSERT_EQ(form->ActiveControl(), box);
  EXPECT_EQ(forms::to_text(box->Value()).substr(0, 5), "row 3");
  // The bare text replaces the loaded one, so with the caret at the end " edited" lands directly
  // after "row 3" and not after any trailing characters of the field.
  box->SetValue(std::string("row 3"));
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, " edited");
  key(Qt::Key_Down);
  EXPECT_EQ(grid->ActiveRow(), 4);
  temp().go_to(3);
  EXPECT_EQ(values::rtrim(temp().text("NAME")), "row 3 edited");
  EXPECT_EQ(forms::to_text(box->Value()).substr(0, 5), "row 4") << "the next row's field in the cell";
}

TEST_F(CellEditors, SetValueOnlyTestsAndMouseDownTakesTheCallersAnswer) {
  grid->ActivateCell(1, 1);
  EXPECT_EQ(combo->ListIndex(), 1);
  // The two overloads differ: a names::Value is looked up among the stored values and remembered
  // in qv_selected without moving the selection, while a forms::Variant does change the selection.
  // The text "3" fails the lookup because the stored 3.0 is a number.
  EXPECT_TRUE(combo->SetValue(names::Value(3.0)));
  EXPECT_EQ(combo->ListIndex(), 1) << "the selection stays";
  EXPECT_EQ(combo->qv_selected, names::Value(3.0));
  EXPECT_FALSE(combo->SetValue(names::Value(std::string("3"))));
  combo->SetValue(forms::Variant(7.0));
  EXPECT_EQ(combo->ListIndex(), 0) << "a value no item stores selects none";
  EXPECT_EQ(combo->Value(), forms::Variant());

  names::Scope caller;
  // GotMouseDown finds this variable by its name, so it has to be declared in a scope that is
  // still open during the calls below.
  caller.declare("qv_val_ret", 5.0);
  struct Case {
    bool mouse;
    double ret;
  } cases[] = {{true, 5}, {false, 0}};
  // The true case runs first and leaves 5 in qv_ret, so the 0 expected next shows that the answer
  // is reset when qv_mouse is false.
  for (const Case& c : cases) {
    combo->qv_mouse = c.mouse;
    box->qv_mouse = c.mouse;
    combo->GotMouseDown();
    box->GotMouseDown();
    EXPECT_EQ(combo->qv_ret, c.ret);
    EXPECT_EQ(box->qv_ret, c.ret);
  }
  const int saved = form->qv_last_focus;
  combo->QVGotFocus();
  EXPECT_EQ(form->qv_last_focus, saved) << "a grid column keeps no focus of its own";
  EXPECT_TRUE(combo->get_property("qv_valid_setfocus").has_value());
  EXPECT_TRUE(box->get_property("qv_mouse").has_value());
}

}  // namespace
