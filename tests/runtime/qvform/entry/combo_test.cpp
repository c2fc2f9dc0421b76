/*
 * Tests a combo box that keeps a stored value behind each item text. Items come from AddData, a
 * pick by key moves the selection, and LoadLocalVar copies the stored value to the variable, as a
 * generated form would. LoadObj sets the old value that later picks are compared with, and UpdObj
 * comes before the next load. The rest covers translation between values and texts, the clipboard
 * methods, and table errors that reach the global error hook.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "platform/desktop/errors.h"
#include "platform/tables/tables.h"
#include "runtime/qvform/entry/cqvcombobox.h"
#include "tests/support/work_dir.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

using names::Value;

// The generated forms copy the box's value to their variable when it changes.
class Combo : public CQvComboBox {
 public:
  using CQvComboBox::CQvComboBox;
  void LoadLocalVar() override { variable = GetValue(); }
  names::Value variable;
};

// The probe is a second control on the form beside the combo. Tests set the box's options and
// items first and then call show(), which numbers the positions before the form appears.
class ComboBox : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(forms::create<QVForm>());
    form->resize(300, 200);
    first = new Probe(form.get(), "first");
    combo = new Combo(form.get());
    combo->SetName("combo");
    combo->setGeometry(10, 60, 150, 24);
  }
  void show() {
    number_positions(*form);
    form->Show();
    QApplication::setActiveWindow(form.get());
  }
  std::unique_ptr<QVForm> form;
  Probe* first = nullptr;
  Combo* combo = nullptr;
};

TEST_F(ComboBox, IncrementalSearchNarrowsToTheFirstMatchAndUndoesAMiss) {
  // With this option the box takes Style 0 and can be typed into; without it, it becomes the
  // drop-down list of Style 2.
  combo->qvincrementalsearch = true;
  combo->AddData(std::string("C1"), std::string("Abc"));
  combo->AddData(std::string("C2"), std::string("Abd"));
  show();
  combo->SetFocus();
  ASSERT_EQ(form->ActiveControl(), combo);
  EXPECT_EQ(combo->Style, 0);
  ASSERT_TRUE(combo->isEditable());
  // The text before the caret is what was typed and the selected rest is the completion. After "a"
  // the box shows "Abc" with "bc" selected and the caret at 1; after "b" just "c" is selected and
  // the caret is at 2.
  struct Step {
    char key;
    int index;
    std::string text;
    std::string selected;
    int caret;
  } steps[] = {
      {'a', 1, "Abc", "bc", 1},
      {'b', 1, "Abc", "c", 2},
      {'x', 1, "Abc", "c", 2},  // nothing starts with "abx": the caret goes back one
  };
  for (const Step& s : steps) {
    QTest::keyClick(combo, s.key);
    EXPECT_EQ(combo->ListIndex(), s.index) << s.key;
    EXPECT_EQ(combo->Text(), s.text) << s.key;
    EXPECT_EQ(combo->SelText(), s.selected) << s.key;
    EXPECT_EQ(combo->SelStart(), s.caret) << s.key;
  }
  EXPECT_EQ(combo->GetValue(), Value(std::string("C1")));
  // Backspace takes away the selected completion "c" and leaves "Ab", so the "d" that follows
  // makes "Abd" and finds the second item.
  QTest::keyClick(combo, Qt::Key_Backspace);
  QTest::keyClick(combo, 'd');
  EXPECT_EQ(combo->Text(), "Abd");
  EXPECT_EQ(combo->variable, Value(std::string("C2")));
}

TEST_F(ComboBox, WithoutItsOwnSearchTheBoxIsADropDownList) {
  combo->AddData(1.0, std::string("One"));
  show();
  combo->SetFocus();
  EXPECT_EQ(combo->Style, 2);
  EXPECT_FALSE(combo->isEditable());
}

TEST_F(ComboBox, APickOnARecordLoadedWithoutSelectionIsAChange) {
  combo->AddData(std::string("R"), std::string("Red"));
  combo->AddData(std::string("G"), std::string("Green"));
  show();
  // Nothing is selected yet, so the old value is the empty text, matching the text values added
  // above. The first Down then selects item 1, which differs from it and counts as a change.
  combo->LoadObj(1);
  EXPECT_EQ(combo->qv_oldvalue(), Value(std::string())) << "the empty value of the stored values' type";
  form->qv_is_updated = false;
  combo->SetFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(combo->variable, Value(std::string("R")));
  EXPECT_TRUE(combo->qv_ctrl_modif);
  EXPECT_FALSE(combo->qv_field_saved);
  EXPECT_TRUE(form->qv_is_updated);

  // After UpdObj and a new load, R is the old value and the flags are down, so the move to G has
  // to raise them again by itself.
  combo->UpdObj("UPD");
  combo->LoadObj(1);
  EXPECT_EQ(combo->qv_oldvalue(), Value(std::string("R")));
  EXPECT_FALSE(form->qv_is_updated);
  EXPECT_FALSE(combo->qv_ctrl_modif);
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->variable, Value(std::string("G")));
  EXPECT_TRUE(combo->qv_ctrl_modif);
  EXPECT_TRUE(form->qv_is_updated);
}

TEST_F(ComboBox, NumberedItemsAndTheirTexts) {
  // With this option each item text starts with its stored value and a dash, as in "3-Red".
  // GetText still gives the description alone.
  combo->qv_val_desc = true;
  combo->AddData(3.0, std::string("Red"));
  combo->AddData(3.5, std::string("Pink"));
  combo->AddData(std::string("AB"), std::string("Blue"));
  EXPECT_EQ(combo->List(1), "3-Red");
  // The number is shown without decimals, so 3.5 appears as 4. TextToVal below still returns 3.5
  // for "4-Pink", so it finds the item by its text and does not read the number from it.
  EXPECT_EQ(combo->List(2), "4-Pink");
  EXPECT_EQ(combo->GetText(1), "Red");
  EXPECT_EQ(combo->GetText(3), "Blue");
  struct Case {
    Value value;
    // Trailing blanks in a text value do not count, but the type does: the text "3" does not match
    // the stored number 3.0 and gives an empty text.
    std::string text;
  } to_text[] = {{3.0, "3-Red"}, {std::string("AB  "), "AB-Blue"}, {std::string("3"), ""}, {7.0, ""}};
  for (const Case& c : to_text) EXPECT_EQ(combo->ValToText(c.value), c.text) << names::to_text(c.value);
  EXPECT_EQ(combo->TextToVal("4-Pink  ", "INT", 0), Value(3.5));
  // A text that no item shows gives the empty value of the named type: three blanks for CHAR with
  // width 3, and the empty date for DATE.
  EXPECT_EQ(combo->TextToVal("Violet", "CHAR", 3), Value(std::string("   ")));
  EXPECT_EQ(combo->TextToVal("Violet", "DATE", 0), Value(values::Date{}));
  EXPECT_EQ(combo->GetNValue(2), Value(3.5));
  // Items are numbered from 1 to 3 here, so 0 and 4 lie outside on either side, and both give 0.
  EXPECT_EQ(combo->GetNValue(0), Value(0.0));
  EXPECT_EQ(combo->GetNValue(4), Value(0.0));

  EXPECT_TRUE(combo->SetValue(std::string("AB ")));
  EXPECT_EQ(combo->ListIndex(), 3);
  EXPECT_FALSE(combo->SetValue(std::string("3")));
  EXPECT_EQ(combo->ListIndex(), 3);
  // The item is removed by its stored value and not by its position, and the later ones move up:
  // "Blue" goes from 3 to 2.
  combo->RemoveData(3.5);
  EXPECT_EQ(combo->ListCount(), 2);
  EXPECT_EQ(combo->GetText(2), "Blue");
  combo->Clear();
  EXPECT_EQ(combo->ListCount(), 0);
  EXPECT_EQ(combo->qv_data_items, 0);
  EXPECT_EQ(combo->ListIndex(), 0);

  CQvComboBox plain(form.get());
  plain.AddData(3.0, std::string("Red"));
  EXPECT_EQ(plain.List(1), "Red");
  EXPECT_EQ(plain.GetText(1), "Red");
}

TEST_F(ComboBox, TheClipboardOnlyEverCopies) {
  combo->qvincrementalsearch = true;
  combo->AddData(1.0, std::string("Red"));
  show();
  combo->SetFocus();
  combo->SetListIndex(1);
  // The clipboard holds a text that differs from the item, so a paste into the box would show in
  // Text() below.
  QApplication::clipboard()->setText("Green");
  combo->PutSelected();
  combo->CutSelected();
  combo->DelSelected();
  EXPECT_EQ(combo->Text(), "Red");
  combo->lineEdit()->selectAll();
  combo->GetSelected();
  EXPECT_EQ(QApplication::clipboard()->text(), "Red");
}

TEST_F(ComboBox, AMissingOrDamagedTableIsARunTimeErrorForTheGlobalHandler) {
  testing_support::WorkDir dir;
  // Sixty-four x characters make a file that exists but is no valid table, which gives a different
  // error from the missing one.
  dir.write("damaged.dbf", std::string(64, 'x'));
  combo->AddData(std::string("R"), std::string("Red"));
  combo->SetValue(std::string("R"));
  std::vector<std::pair<int, std::string>> handled;
  // The hook is global and refers to the local list, so it must be cleared before the test
  // returns. Its answer, resume_next, lets the test go on after each error.
  desktop::set_error_hook([&](const desktop::RuntimeError& e, int) {
    handled.emplace_back(e.number(), e.message());
    return desktop::OnError::resume_next;
  });
  struct Case {
    const char* file;
    int error;
  } cases[] = {{"missing.dbf", desktop::error::kFileNotFound}, {"damaged.dbf", desktop::error::kInvalidData}};
  for (const Case& c : cases) {
    const std::string table = (dir / c.file).string();
    // raise_event runs the call as a form event would, so the error ends in the hook instead of
    // leaving the test as an exception.
    combo->raise_event([&] { combo->AddDynData("code", "name", table, "sort", true); });
    ASSERT_FALSE(handled.empty()) << c.file;
    EXPECT_EQ(handled.back().first, c.error) << handled.back().second;
    EXPECT_NE(handled.back().second.find(c.file), std::string::npos) << handled.back().second;
    EXPECT_EQ(combo->ListCount(), 1);
    EXPECT_EQ(combo->GetValue(), Value(std::string("R"))) << "the stored value is unchanged";
  }
  desktop::clear_error_hook();
  EXPECT_EQ(handled.size(), 2u);
  // The first alias is still empty, so neither failed attempt has left a table open.
  EXPECT_EQ(tables::alias(1), "");
}

}  // namespace
