/*
 * Keeps a form's list of menu options and turns them into definitions on the desktop's menu bar.
 * The Add methods share add(), which makes an empty option and hands it back to be filled; nothing
 * reaches the bar until Render() walks the list and lets each option define itself. Reset(),
 * Clear() and Set() work on the system bar and leave the list alone, while clearOptions() does the
 * opposite.
 */
#include "runtime/qvform/menus/qvmenubar.h"

#include "platform/desktop/errors.h"
#include "platform/desktop/menu_bar.h"
#include "platform/desktop/window_system.h"
#include "platform/forms/container.h"
#include "platform/values/text.h"

namespace {

constexpr int kSyntaxError = 10;

// The clause with its words separated by single blanks, in upper case.
std::string normal_clause(const std::string& text) {
  std::string out;
  bool blank = false;
  for (const char c : values::upper(values::alltrim(text))) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    // The blank is held back until another word follows, so a run of blanks and tabs gives one
    // blank and none is left at the end: "to   default" becomes "TO DEFAULT", which Set() compares
    // as a whole.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace

QVMenuBar::QVMenuBar(forms::Container* parent)
    : QWidget(parent->container_widget()), CQVControl(this, parent, "Custom", kMarks) {
  setVisible(false);
  setFocusPolicy(Qt::NoFocus);
  SetTabStop(false);
  resize(0, 0);
  // The null setter leaves "enabled" without a way to write it by name, and reading it gives
  // false.
  properties().declare(
      "enabled", [] { return forms::Variant(false); }, nullptr);
}

QVMenuBar::~QVMenuBar() = default;

void QVMenuBar::clearOptions() { options_.clear(); }

bool QVMenuBar::existsOption(const std::string& name) const {
  // This is a prefix match, unlike option(): with "FileOpen" in the list, "file" is found here but
  // not there.
  for (const auto& [id, option] : options_)
    if (values::istarts_with(id, name)) return true;
  return false;
}

QVMenuOption* QVMenuBar::option(const std::string& name) const {
  for (const auto& [id, option] : options_)
    if (values::iequals(id, values::alltrim(name))) return option.get();
  return nullptr;
}

void QVMenuBar::Reset() {
  // The push must come before the emptying, or the saved bar would already have lost its pads.
  desktop::push_menu_bar();
  desktop::empty_menu_bar();
  desktop::set_menu_bar_switch(desktop::MenuBarSwitch::on);
}

void QVMenuBar::Clear() { desktop::empty_menu_bar(); }

void QVMenuBar::Set(const std::string& setting) {
  const std::string clause = normal_clause(setting);
  if (clause == "ON")
    desktop::set_menu_bar_switch(desktop::MenuBarSwitch::on);
  else if (clause == "OFF")
    desktop::set_menu_bar_switch(desktop::MenuBarSwitch::off);
  else if (clause == "AUTOMATIC")
    desktop::set_menu_bar_switch(desktop::MenuBarSwitch::automatic);
  else if (clause == "TO DEFAULT")
    desktop::restore_default_menu_bar();
  else
    desktop::raise(kSyntaxError, "Syntax error. (" + values::alltrim(setting) + ")");
}

QVMenuOption* QVMenuBar::add(const std::string& id) {
  // A duplicate yields nullptr, which the Add methods test before filling, so the first option
  // under an identifier keeps its values.
  if (option(id) != nullptr) return nullptr;
  auto made = std::make_unique<QVMenuOption>();
  // Bars run their statements on this form, so the owner is set before the option is handed out.
  made->set_owner(thisform());
  // The raw pointer is taken before the move empties made. It stays valid when the vector grows,
  // because the vector moves the unique_ptr and not the option, but clearOptions() ends its life.
  QVMenuOption* added = made.get();
  options_.emplace_back(values::alltrim(id), std::move(made));
  return added;
}

void QVMenuBar::AddPad(const std::string& id, const std::string& pad_name, const std::string& popup,
                       const std::string& caption, int enabled, const std::string& shortcut) {
  if (QVMenuOption* o = add(id)) o->CreatePad(pad_name, popup, caption, enabled, shortcut);
}

void QVMenuBar::AddBar(const std::string& id, const std::string& popup, int bar, const std::string& caption,
                       int enabled, const std::string& shortcut, const std::string& command) {
  if (QVMenuOption* o = add(id)) o->CreateBar(popup, bar, caption, enabled, shortcut, command, "");
}

void QVMenuBar::AddPopUpBar(const std::string& id, const std::string& popup, int bar, const std::string& caption,
                            int enabled, const std::string& shortcut, const std::string& binding,
                            const std::string& sub_popup) {
  if (QVMenuOption* o = add(id)) o->CreateBar(popup, bar, caption, enabled, shortcut, binding, sub_popup);
}

void QVMenuBar::AddSystemBar(const std::string& id, const std::string& popup, const std::string& system_bar,
                             const std::string& caption, int enabled, const std::string& shortcut) {
  if (QVMenuOption* o = add(id)) o->CreateSystemBar(popup, system_bar, caption, enabled, shortcut);
}

void QVMenuBar::AddSeparatorBar(const std::string& id, const std::string& popup, int bar) {
  if (QVMenuOption* o = add(id)) o->CreateSeparatorBar(popup, bar);
}

void QVMenuBar::Render() {
  for (const auto& [id, option] : options_) option->Render();
}
