// Key codes with their shift state, key labels, bindings by label and the keyboard buffer.
#include "platform/desktop/keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/key_labels.h"
#include "platform/desktop/keyboard.h"

using namespace desktop;

namespace {

// Builds the event without sending it, so a test can hand it straight to key_press, key_label or
// run_key_label. Qt does not derive the text from the key, so rows that need a character must pass
// it.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = "") {
  return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// Runs the event loop until the keyboard buffer is empty.
void deliver_keys() {
  // Bounded at 200 rounds of 5 ms, about a second, so a buffer that never empties fails the
  // expectations that follow instead of hanging the test.
  for (int i = 0; i < 200 && keys_pending() > 0; ++i) wait_events(std::chrono::milliseconds(5));
  // An empty buffer says only that the last key was taken out; this pass handles events that key
  // may have left queued.
  do_events();
}

// A window with two line edits; the first has the focus.
struct TwoFields {
  QWidget window;
  // Made without a parent: adding them to the layout below hands them to the window, which deletes
  // them when the struct goes out of scope.
  QLineEdit* first = new QLineEdit;
  QLineEdit* second = new QLineEdit;
  TwoFields() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    // Qt reports a focus widget only in the active window, so without this first would not be the
    // one that receives the keys.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    do_events();
  }
};

}  // namespace

// Expected holds the code and the shift state: 1 for Shift, 2 for Ctrl, 4 for Alt. Ctrl with a
// letter gives its place in the alphabet (C is 3, V is 22), a plain character its Latin-1 code.
// Shift shows in the label of F10 or End but not of a letter: both rows for A give "A".
TEST(KeyPresses, FollowTheRuntimesNumbersWithTheShiftState) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    KeyPress expected;
    const char* label;
  } rows[] = {
      {Qt::Key_X, Qt::ControlModifier, "\x18", {24, 2}, "CTRL+X"},
      {Qt::Key_C, Qt::ControlModifier, "\x03", {3, 2}, "CTRL+C"},
      {Qt::Key_V, Qt::ControlModifier, "\x16", {22, 2}, "CTRL+V"},
      {Qt::Key_Down, Qt::NoModifier, "", {24, 0}, "DNARROW"},  // the same code as Ctrl+X
      {Qt::Key_Tab, Qt::NoModifier, "\t", {9, 0}, "TAB"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", {15, 1}, "BACKTAB"},
      {Qt::Key_Return, Qt::NoModifier, "\r", {13, 0}, "ENTER"},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", {13, 0}, "ENTER"},
      {Qt::Key_Return, Qt::ControlModifier, "", {10, 2}, "CTRL+ENTER"},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", {27, 0}, "ESC"},
      {Qt::Key_Space, Qt::NoModifier, " ", {32, 0}, "SPACEBAR"},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", {127, 0}, "BACKSPACE"},
      {Qt::Key_F1, Qt::NoModifier, "", {28, 0}, "F1"},
      {Qt::Key_F2, Qt::NoModifier, "", {-1, 0}, "F2"},
      {Qt::Key_F10, Qt::ShiftModifier, "", {93, 1}, "SHIFT+F10"},
      {Qt::Key_F12, Qt::ControlModifier, "", {138, 2}, "CTRL+F12"},
      {Qt::Key_F4, Qt::AltModifier, "", {107, 4}, "ALT+F4"},
      {Qt::Key_End, Qt::ShiftModifier, "", {6, 1}, "SHIFT+END"},
      {Qt::Key_Home, Qt::ControlModifier, "", {29, 2}, "CTRL+HOME"},
      {Qt::Key_Right, Qt::AltModifier, "", {157, 4}, "ALT+RIGHTARROW"},
      {Qt::Key_Q, Qt::AltModifier, "q", {272, 4}, "ALT+Q"},
      {Qt::Key_M, Qt::AltModifier, "m", {306, 4}, "ALT+M"},
      {Qt::Key_1, Qt::AltModifier, "1", {376, 4}, "ALT+1"},
      {Qt::Key_0, Qt::AltModifier, "0", {385, 4}, "ALT+0"},
      {Qt::Key_A, Qt::NoModifier, "a", {'a', 0}, "A"},
      {Qt::Key_A, Qt::ShiftModifier, "A", {'A', 1}, "A"},
      {Qt::Key_unknown, Qt::NoModifier, "\xe9", {0xe9, 0}, ""},  // é: a Latin-1 character
      {Qt::Key_Shift, Qt::ShiftModifier, "", {0, 0}, ""},        // Qt reports no modifier for the key alone
  };
  for (const auto& row : rows) {
    // Read as Latin-1, "\xe9" is the one character the row expects as 0xe9; as UTF-8 that lone
    // byte would be malformed.
    const QKeyEvent event = press(row.key, row.modifiers, QString::fromLatin1(row.text));
    EXPECT_EQ(key_press(event), row.expected) << row.label << " code " << key_press(event).code;
    EXPECT_EQ(key_label(event), row.label) << row.label;
  }
}

// Spaces are trimmed, letters made upper case and CTRL put before SHIFT; an empty result means the
// text names no key. SHIFT+A is refused, in line with Shift+A being labelled plain "A" above. A
// lone "+" is a key, while "CTRL+" has a modifier and no key.
TEST(KeyPresses, LabelsAreReadInAnyCaseAndOrder) {
  const struct {
    const char* written;
    const char* normal;
  } rows[] = {{"ctrl+f5", "CTRL+F5"},
              {"Shift+Ctrl+End", "CTRL+SHIFT+END"},
              {" enter ", "ENTER"},
              {"alt+x", "ALT+X"},
              {"SHIFT+A", ""},
              {"CTRL+", ""},
              {"F13", ""},
              {"HYPER+F1", ""},
              {"+", "+"}};
  for (const auto& row : rows) EXPECT_EQ(normal_label(row.written), row.normal) << row.written;
}

class KeyLabels : public testing::Test {
 protected:
  // Bindings and buffered keys outlive a test unless cleared, and the bound lambdas refer to the
  // test's local variables.
  void TearDown() override {
    clear_all_key_labels();
    clear_keyboard();
  }
};

TEST_F(KeyLabels, ABindingRunsForAKeyInAnyWidgetInsteadOfReachingIt) {
  TwoFields form;
  int ran = 0;
  on_key_label(
      "F5", [&] { ++ran; }, &form, "DO refresh");
  QTest::keyClick(form.second, Qt::Key_F5);
  QTest::keyClick(form.first, Qt::Key_F5);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(key_label_command("f5"), "DO refresh");
  on_key_label(
      "CTRL+A", [&] { ran += 10; }, &form);
  QTest::keyClick(form.first, Qt::Key_A, Qt::ControlModifier);
  // Two from the F5 presses and ten from Ctrl+A.
  EXPECT_EQ(ran, 12);
  QTest::keyClick(form.first, Qt::Key_A);  // a plain A is not Ctrl+A
  EXPECT_EQ(form.first->text(), "a");
  try {
    on_key_label("NOKEY", [] {});
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 11);
  }
}

TEST_F(KeyLabels, ReleasingAnOwnerPutsBackWhatItReplacedAndLeavesTheOthers) {
  std::vector<std::string> ran;
  // Only the addresses serve, as owner marks; the values are not used.
  const int menu = 0, first_form = 0, second_form = 0;
  on_key_label(
      "F2", [&] { ran.push_back("menu"); }, &menu);
  on_key_label(
      "F2", [&] { ran.push_back("first"); }, &first_form);
  on_key_label(
      "F3", [&] { ran.push_back("first F3"); }, &first_form);
  on_key_label(
      "F2", [&] { ran.push_back("second"); }, &second_form);
  // The result tells whether a binding took the key, which is how F3 is shown to be unbound after
  // its owner is released.
  const auto f = [&](Qt::Key k) {
    const QKeyEvent e = press(k);
    return run_key_label(e);
  };
  f(Qt::Key_F2);
  release_key_labels(&first_form);  // released out of order: the second form's binding stays
  f(Qt::Key_F2);
  EXPECT_FALSE(f(Qt::Key_F3));
  release_key_labels(&second_form);
  f(Qt::Key_F2);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "second", "menu"}));

  // Cleared: the key reaches the controls; releasing the owner of the cleared binding puts
  // back the one before.
  on_key_label(
      "ENTER", [&] { ran.push_back("edit box"); }, &first_form);
  clear_key_label("ENTER");
  EXPECT_FALSE(key_label_bound("ENTER"));
  on_key_label(
      "ENTER", [&] { ran.push_back("menu enter"); }, &menu);
  // Drops what the first attempt left, so that menu is now bound first and first_form on top of
  // it, the reverse of the order just used.
  clear_all_key_labels();
  on_key_label(
      "ENTER", [&] { ran.push_back("menu enter"); }, &menu);
  on_key_label(
      "ENTER", [&] { ran.push_back("edit box"); }, &first_form);
  // Clearing does not uncover the menu's binding underneath: ENTER stays unbound until first_form
  // is released.
  clear_key_label("enter");
  EXPECT_FALSE(key_label_bound("ENTER"));
  release_key_labels(&first_form);
  EXPECT_TRUE(key_label_bound("ENTER"));
}

TEST_F(KeyLabels, TheKeyboardBufferTypesIntoWhicheverWidgetHasTheFocus) {
  TwoFields form;
  keyboard("ab{TAB}cd{BACKSPACE}{HOME}{SHIFT+END}X");
  // A label in braces counts as one key: a, b, TAB, c, d, BACKSPACE, HOME, SHIFT+END and X make
  // nine.
  EXPECT_EQ(keys_pending(), 9);
  deliver_keys();
  EXPECT_EQ(form.first->text(), "ab");
  EXPECT_EQ(form.second->text(), "X");  // "c" typed, then selected and replaced
  EXPECT_EQ(QApplication::focusWidget(), form.second);

  // Bindings see the buffer's keys as they see the keyboard's.
  int ran = 0;
  on_key_label("CTRL+V", [&] { ++ran; });
  // The binding takes Ctrl+V, so nothing is pasted, and "{{}" types a single opening brace.
  keyboard("{CTRL+V}{{}");
  deliver_keys();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(form.second->text(), "X{");

  keyboard("zz");
  // Throws away the waiting "zz" before adding its own key, so only y arrives.
  keyboard("y", /*clear_first=*/true);
  deliver_keys();
  EXPECT_EQ(form.second->text(), "X{y");
  try {
    // The q is valid and comes first, yet must not be queued: the whole text has to be read before
    // a key is added.
    keyboard("q{NOKEY}");
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 11);
  }
  EXPECT_EQ(keys_pending(), 0);  // nothing of a bad text
}
