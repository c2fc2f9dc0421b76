/*
 * Tests the multi-line text box on a form with one other control to move the focus to. Edits
 * arrive as keys, as a clipboard paste or through PutSelected, and must respect the read-only
 * state, the enabled state and MaxLength. LoadObj starts a record with the flags down, user edits
 * raise them on box and form, and UpdObj settles them. The last tests cover the Enter command that
 * the box binds when it loses the focus, and the colours applied by Refresh.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>

#include "platform/desktop/key_labels.h"
#include "platform/names/names.h"
#include "runtime/qvform/controls/cqvcommandbutton.h"
#include "runtime/qvform/entry/cqveditbox.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

class EditBox : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(forms::create<QVForm>());
    form->resize(400, 300);
    box = new CQVEditBox(form.get());
    box->SetName("remarks");
    box->setGeometry(10, 10, 200, 80);
    after = new Probe(form.get(), "after");
    after->move(10, 120);
  }
  void show() {
    number_positions(*form);
    form->Show();
    QApplication::setActiveWindow(form.get());
  }
  // This pastes with Ctrl+V, so the text passes through the box's key handling. PutSelected is the
  // direct call, and the tests use both where each has to refuse.
  void paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  }
  std::unique_ptr<QVForm> form;
  CQVEditBox* box = nullptr;
  Probe* after = nullptr;
};

TEST_F(EditBox, APasteIntoAReadOnlyOrDisabledBoxChangesNothing) {
  box->SetValue(std::string("kept"));
  show();
  box->SetFocus();
  ASSERT_EQ(form->ActiveControl(), box);
  box->LoadObj(1);
  box->SetReadOnly(true);
  // Selecting everything first means that a paste getting through would replace "kept" entirely.
  box->selectAll();
  paste("changed");
  box->PutSelected();
  EXPECT_EQ(forms::to_text(box->Value()), "kept");
  EXPECT_FALSE(box->qv_ctrl_modif);
  EXPECT_FALSE(form->qv_is_updated);
  box->SetReadOnly(false);
  box->setEnabled(false);
  box->PutSelected();
  EXPECT_EQ(forms::to_text(box->Value()), "kept");
  EXPECT_FALSE(box->qv_ctrl_modif);
}

TEST_F(EditBox, ALongPasteKeepsWhatTheFieldHolds) {
  // A paste is cut to the room that is left. With "abcd", a limit of 254 and two characters
  // selected, two remain and 252 of the pasted ones fit; a field already holding 10 of 10 takes
  // none. A MaxLength of 0 sets no limit.
  struct Case {
    int max_length;
    std::string before;
    int select_from, select_length;
    std::size_t after;
  } cases[] = {
      {254, "", 0, 0, 254},
      {254, "abcd", 4, 0, 254},
      {254, "abcd", 1, 2, 254},  // the selection makes room
      {10, "0123456789", 10, 0, 10},
      {0, "", 0, 0, 100000},  // no limit
  };
  show();
  box->SetFocus();
  const QString huge(100000, QChar('x'));
  for (const Case& c : cases) {
    box->MaxLength = c.max_length;
    box->SetValue(c.before);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(c.select_from);
    // KeepAnchor selects from select_from up to the new position; with a select_length of 0 it
    // just places the caret.
    cursor.setPosition(c.select_from + c.select_length, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    paste(huge);
    const std::string text = forms::to_text(box->Value());
    EXPECT_EQ(text.size(), c.after) << c.max_length << " " << c.before;
    EXPECT_EQ(text.substr(0, c.select_from), c.before.substr(0, c.select_from));
  }
  // The box holds two of its three characters, so "c" fits and "def" is dropped.
  box->MaxLength = 3;
  box->SetValue(std::string("ab"));
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, "cdef");
  EXPECT_EQ(forms::to_text(box->Value()), "abc") << "typing stops at the width too";
}

TEST_F(EditBox, EveryEditMarksTheBoxModified) {
  show();
  box->SetFocus();
  box->LoadObj(1);
  EXPECT_EQ(box->Value(), forms::Variant(std::string()));
  EXPECT_FALSE(form->qv_is_updated);
  // The letter is typed and removed again, so the text ends as it was loaded. The box still counts
  // as modified, because the edit itself sets the flag.
  QTest::keyClicks(box, "a");
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(forms::to_text(box->Value()), "");
  EXPECT_TRUE(box->qv_ctrl_modif) << "no comparison with the old value";
  EXPECT_FALSE(box->qv_field_saved);
  EXPECT_TRUE(form->qv_is_updated);
  box->UpdObj("UPD");
  // After UpdObj the flag is down, and a value set from code does not raise it; the edits made
  // with keys above did.
  box->SetValue(std::string("set by the program"));
  EXPECT_FALSE(box->qv_ctrl_modif);
}

TEST_F(EditBox, LeavingBindsEnterUntilAButtonTakesTheFocus) {
  auto* button = new CQVCommandButton(form.get(), "OK");
  button->move(10, 160);
  int runs = 0;
  // The program is registered globally and refers to the local counter, so it has to be removed
  // before the test returns.
  names::programs().add("remarks_done", [&] { ++runs; });
  box->qv_on_key_enter = "DO remarks_done";
  show();
  box->SetFocus();
  // While the box has the focus, Enter is not bound. The binding appears when the focus goes to
  // the next control, and Enter there runs the command once.
  EXPECT_FALSE(desktop::key_label_bound("ENTER"));
  after->SetFocus();
  ASSERT_EQ(form->ActiveControl(), after);
  EXPECT_EQ(desktop::key_label_command("ENTER"), "DO remarks_done");
  QTest::keyClick(after, Qt::Key_Return);
  EXPECT_EQ(runs, 1);
  // A command button taking the focus removes the binding, so Enter on it does not run the command
  // again and the count stays at 1.
  button->SetFocus();
  EXPECT_FALSE(desktop::key_label_bound("ENTER"));
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(runs, 1);
  names::programs().remove("remarks_done");
}

TEST_F(EditBox, AReadOnlyBoxRefreshesInItsDisabledColours) {
  box->ForeColor = 0x000000;
  box->BackColor = 0xFFFFFF;
  // Colour numbers carry red in their lowest byte and green in the next, so 0x0000FF becomes
  // QColor(255, 0, 0).
  box->DisabledForeColor = 0x0000FF;  // red
  box->DisabledBackColor = 0x00FF00;  // green
  box->SetReadOnly(true);
  box->Refresh();
  EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0, 255, 0));
  box->SetReadOnly(false);
  // The palette is checked after another Refresh, which goes back to the normal colours once the
  // box is no longer read-only.
  box->Refresh();
  EXPECT_EQ(box->palette().color(QPalette::Text), QColor(0, 0, 0));
  EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 255));
}

}  // namespace
