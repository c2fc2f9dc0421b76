// The menu model rendered on the system menu bar, read back through Qt's own menus.
#include "runtime/qvform/menus/qvmenubar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "platform/desktop/errors.h"
#include "platform/desktop/key_labels.h"
#include "platform/desktop/menu_bar.h"
#include "platform/forms/form.h"
#include "platform/names/names.h"
#include "runtime/qvform/form/qvform.h"

namespace {

// What Qt shows of one action: its text with Qt's access mark, and its state.
struct Shown {
  std::string text;
  bool enabled;
  bool checked;
  std::string shortcut;
  bool operator==(const Shown&) const = default;
};

// Lets GoogleTest print the entries in readable form when two lists of them differ.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << '{' << s.text << (s.enabled ? " on" : " off") << (s.checked ? " marked " : " ") << s.shortcut << '}';
}

Shown shown(const QAction* a) {
  // A separator gets fixed values, so that a comparison does not depend on whatever text or state
  // Qt keeps for it.
  if (a->isSeparator()) return {"---", true, false, ""};
  return {a->text().toStdString(), a->isEnabled(), a->isChecked(),
          a->shortcut().toString(QKeySequence::PortableText).toStdString()};
}

std::vector<Shown> pads_shown() {
  std::vector<Shown> out;
  for (const QAction* a : desktop::system_menu_bar().actions()) out.push_back(shown(a));
  return out;
}

// The menu of that name among those the bar shows now, sub-menus included.
QMenu* find_menu(const QList<QAction*>& actions, const QString& name) {
  // Goes depth first: a menu is checked by its object name, which is the popup's name, and then
  // its sub-menus are searched before the next action. The result is null when none matches.
  for (const QAction* a : actions) {
    QMenu* menu = a->menu();
    if (!menu) continue;
    if (menu->objectName() == name) return menu;
    if (QMenu* inner = find_menu(menu->actions(), name)) return inner;
  }
  return nullptr;
}

QMenu* popup_menu(const std::string& name) {
  return find_menu(desktop::system_menu_bar().actions(), QString::fromStdString(name));
}

// A popup that is not on the bar gives an empty list, so the comparison fails instead of a null
// menu being read.
std::vector<Shown> bars_shown(const std::string& popup) {
  std::vector<Shown> out;
  if (QMenu* menu = popup_menu(popup))
    for (const QAction* a : menu->actions()) out.push_back(shown(a));
  return out;
}

class MenuModel : public testing::Test {
 protected:
  void SetUp() override {
    desktop::restore_default_menu_bar();
    form.reset(forms::create<QVForm>());
    menu = new QVMenuBar(form.get());
  }
  void TearDown() override {
    // The form goes first and takes the menu model with it; only then is the bar reset, so nothing
    // of the model is left to act on the clean bar.
    form.reset();
    desktop::restore_default_menu_bar();
    // Empties the stack of saved bars, in case a test stopped between Reset and its pop.
    while (desktop::pop_menu_bar()) {
    }
    desktop::set_menu_bar_switch(desktop::MenuBarSwitch::on);
    desktop::clear_all_key_labels();
    names::programs().remove("ORDERNEW");
    QApplication::processEvents();
  }

  // The order form's menu: a pad with commands, a separator, system bars and a sub-popup.
  void fill() {
    // The first argument is the identifier that option() looks up; "padFile" and "popFile" are the
    // names on the menu bar. In captions \< stands before the access key.
    menu->AddPad("File", "padFile", "popFile", "\\<File", 1, "ALT+F");
    menu->AddBar("FileNew", "popFile", 1, "\\<New", 1, "CTRL+N", "DO ordernew");
    menu->AddBar("FileSave", "popFile", 2, "\\<Save", 0, "F5", "DO ordernew");
    menu->AddSeparatorBar("FileSep", "popFile", 3);
    // Opens popMore, whose bar is added only afterwards: the model just collects options, and the
    // menus are built by Render.
    menu->AddPopUpBar("FileMore", "popFile", 4, "\\<More", 1, "", "popMore", "popMore");
    menu->AddBar("MoreNext", "popMore", 1, "Ne\\<xt", 1, "PGDN", "DO ordernew");
    menu->AddPad("Edit", "padEdit", "popEdit", "\\<Edit", 1, "");
    menu->AddSystemBar("EditCopy", "popEdit", "_MED_COPY", "\\<Copy", 1, "CTRL+C");
    // The name of a system bar may be written in lower case, as here, or in capitals, as above.
    menu->AddSystemBar("EditAll", "popEdit", "_med_slcta", "Select \\<all", 0, "");
  }

  std::unique_ptr<QVForm> form;
  QVMenuBar* menu = nullptr;
};

TEST_F(MenuModel, RenderShowsTextsAccessKeysStatesShortcutsSeparatorsAndSystemBars) {
  fill();
  // States are changed on the option in the model and reach the screen with the next Render.
  menu->option("FileNew")->checked = 1;
  menu->Render();

  // The key of a pad, ALT+F here, is not shown as a shortcut; the key of a bar, such as CTRL+N,
  // is.
  EXPECT_EQ(pads_shown(), (std::vector<Shown>{{"&File", true, false, ""}, {"&Edit", true, false, ""}}));
  EXPECT_EQ(bars_shown("popFile"), (std::vector<Shown>{{"&New", true, true, "Ctrl+N"},
                                                       {"Save", false, false, "F5"},
                                                       {"---", true, false, ""},
                                                       {"&More", true, false, ""}}));
  // Shortcuts are translated to Qt's names, PGDN to PgDown, and the access mark may stand inside a
  // word.
  EXPECT_EQ(bars_shown("popMore"), (std::vector<Shown>{{"Ne&xt", true, false, "PgDown"}}));
  // A system bar keeps its item's action and shows no shortcut of its own.
  EXPECT_EQ(bars_shown("popEdit"),
            (std::vector<Shown>{{"&Copy", true, false, ""}, {"Select all", false, false, ""}}));
  EXPECT_FALSE(desktop::system_menu_bar().isHidden());
}

TEST_F(MenuModel, ADisabledCaptionLosesItsAccessMark) {
  EXPECT_EQ(menu_prompt("\\<Save", 0), "\\Save");
  // Every access mark is taken out, not just the first, and a single backslash goes in front:
  // "Sa\<ve \<all" becomes "\Save all". An enabled caption stays as it is.
  EXPECT_EQ(menu_prompt("Sa\\<ve \\<all", 0), "\\Save all");
  EXPECT_EQ(menu_prompt("\\<Save", 1), "\\<Save");
}

TEST_F(MenuModel, ChoosingABarRunsItsRegisteredStatementOnTheForm) {
  int runs = 0;
  names::programs().add("ordernew", [&] { ++runs; });
  fill();
  menu->Render();
  EXPECT_TRUE(desktop::choose_popup_bar("popFile", 1));
  EXPECT_TRUE(desktop::choose_popup_bar("popMore", 1));
  // Save carries the same statement as New, so a disabled bar that ran after all would bring the
  // count to 3.
  EXPECT_FALSE(desktop::choose_popup_bar("popFile", 2));  // disabled
  EXPECT_EQ(runs, 2);
}

TEST_F(MenuModel, ABarOnAFunctionKeyFreesTheKeyOnlyFromAStarCommand) {
  // The last argument is the command text of the key. "*" and "* " count as a star command, so a
  // bar that uses the key frees it; "DO other" does not, and F6 stays bound.
  desktop::on_key_label("F5", [] {}, nullptr, "*");
  desktop::on_key_label("F6", [] {}, nullptr, "DO other");
  desktop::on_key_label("F10", [] {}, nullptr, "* ");
  menu->AddPad("File", "padFile", "popFile", "File", 1, "");
  menu->AddBar("a", "popFile", 1, "A", 1, "F5", "");
  menu->AddBar("b", "popFile", 2, "B", 1, "F6", "");
  menu->AddBar("c", "popFile", 3, "C", 1, "F10", "");
  menu->Render();
  EXPECT_FALSE(desktop::key_label_bound("F5"));
  EXPECT_TRUE(desktop::key_label_bound("F6"));
  EXPECT_FALSE(desktop::key_label_bound("F10"));
}

TEST_F(MenuModel, AnIdentifierIsAddedOnceAndComparedWhole) {
  menu->AddPad("FileNew", "padNew", "popNew", "New", 1, "");
  // Differs from the first identifier only in case, so it is a duplicate: the call is ignored and
  // the caption stays "New". "File" is a different identifier although "FileNew" begins with it.
  menu->AddPad("FILENEW", "padOther", "popOther", "Other", 1, "");
  menu->AddPad("File", "padFile", "popFile", "File", 1, "");
  EXPECT_EQ(menu->option_count(), 2);
  EXPECT_EQ(menu->option("filenew")->caption, "New");
  EXPECT_EQ(menu->option("File")->qvintname, "padFile");
  // Looser than option(): the beginning of an identifier is enough here, in any case of letters.
  EXPECT_TRUE(menu->existsOption("fil"));
  EXPECT_FALSE(menu->existsOption("Edit"));
  menu->clearOptions();
  EXPECT_FALSE(menu->existsOption("File"));
}

TEST_F(MenuModel, AnInvisibleOptionIsNotRendered) {
  fill();
  // The bars of the pad are hidden one by one along with it. In popFile only the separator is
  // hidden, which leaves three of its four bars.
  menu->option("Edit")->visible = 0;
  menu->option("EditCopy")->visible = 0;
  menu->option("EditAll")->visible = 0;
  menu->option("FileSep")->visible = 0;
  menu->Render();
  EXPECT_EQ(desktop::pad_count(), 1);
  EXPECT_EQ(bars_shown("popFile").size(), 3u);
}

TEST_F(MenuModel, ResetSavesTheBarOnTheStackAndClearKeepsTheModel) {
  desktop::define_pad({.name = "qvutils", .prompt = "Utilities", .popup = "qvutilpup"});
  // Moves the current bar, with its one pad, onto the stack and leaves an empty one, so Render
  // below adds its two pads to nothing else.
  menu->Reset();
  EXPECT_EQ(desktop::menu_stack_depth(), 1);
  EXPECT_EQ(desktop::pad_count(), 0);
  fill();
  menu->Render();
  EXPECT_EQ(desktop::pad_count(), 2);
  // Takes the pads off the bar but keeps all nine options, so the same model could be rendered
  // again.
  menu->Clear();
  EXPECT_EQ(desktop::pad_count(), 0);
  EXPECT_EQ(menu->option_count(), 9);
  // Brings back the bar that Reset saved, with the pad defined before it.
  ASSERT_TRUE(desktop::pop_menu_bar());
  EXPECT_EQ(desktop::pad_at(1), "qvutils");
}

TEST_F(MenuModel, SetTakesOnlyItsNamedClauses) {
  fill();
  menu->Render();
  // Case and surrounding blanks do not matter, nor does the number of blanks between two words, as
  // in the last call below.
  menu->Set(" off ");
  EXPECT_TRUE(desktop::system_menu_bar().isHidden());
  menu->Set("On");
  EXPECT_FALSE(desktop::system_menu_bar().isHidden());
  menu->Set("automatic");
  EXPECT_FALSE(desktop::system_menu_bar().isHidden());
  // The text must be exactly one known clause. More text after it, an unknown clause, a repeated
  // word or nothing at all is refused with error 10.
  for (const char* text : {"TO DEFAULT; DO evil", "ON SELECTION", "", "OFF OFF"}) {
    try {
      menu->Set(text);
      ADD_FAILURE() << text;
    } catch (const desktop::RuntimeError& e) {
      EXPECT_EQ(e.number(), 10) << text;
    }
  }
  // The refused texts have changed nothing: even the one that begins with TO DEFAULT left both
  // pads in place.
  EXPECT_EQ(desktop::pad_count(), 2);
  menu->Set("to   default");
  EXPECT_EQ(desktop::pad_count(), 0);
}

TEST_F(MenuModel, AnUnknownSystemBarIsARunTimeError) {
  menu->AddPad("Edit", "padEdit", "popEdit", "Edit", 1, "");
  // The name is not checked here but when Render looks for the system bar, so a wrong one shows up
  // only there.
  menu->AddSystemBar("x", "popEdit", "_MED_FORMAT_DISK", "X", 1, "");
  EXPECT_THROW(menu->Render(), desktop::RuntimeError);
}

TEST_F(MenuModel, ASystemBarWorksOnTheFocusedField) {
  QLineEdit field;
  field.setText("customer");
  field.show();
  field.activateWindow();
  field.setFocus();
  // The window system gives the focus some time after the request, and the menu command works on
  // the field that has it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &field; }));
  fill();
  // fill() adds this bar disabled; it has to be enabled before Render, or choosing it would be
  // refused.
  menu->option("EditAll")->enabled = 1;
  menu->Render();
  ASSERT_TRUE(desktop::choose_popup_bar("popEdit", 2));
  EXPECT_EQ(field.selectedText().toStdString(), "customer");
}

TEST_F(MenuModel, TheModelIsNeverAStopOfTheFocusWalk) {
  // The names differ only in their first letter but are separate methods with opposite answers.
  // The capitalised pair says no, as does the "enabled" property when read by name.
  EXPECT_TRUE(menu->isActive());
  EXPECT_TRUE(menu->canActivate());
  EXPECT_FALSE(menu->IsActive());
  EXPECT_FALSE(menu->CanActivate());
  EXPECT_FALSE(forms::to_bool(*menu->get_property("enabled")));
}

}  // namespace
