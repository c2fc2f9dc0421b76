/*
 * Holds the data of one menu option and translates it into pad and bar definitions for the
 * desktop. A Create method stores the values and a type word; Render() later reads that word and
 * passes the stored members to the matching R method. Values changed between the two steps,
 * directly or through the bound property names, therefore show up at the next Render(). The R
 * methods take everything but the owning form as arguments.
 */
#include "runtime/qvform/menus/qvmenuoption.h"

#include <QPointer>

#include "platform/desktop/key_labels.h"
#include "platform/desktop/menu_bar.h"
#include "platform/desktop/system_bars.h"
#include "platform/forms/statement.h"
#include "platform/values/values.h"
#include "platform/values/text.h"
#include "runtime/qvform/form/qvform.h"

namespace {

std::string number_text(int n) { return std::to_string(n); }

// Reverses number_text(), since bar numbers are kept as text in qvintname; a stored "3" becomes
// bar 3 again when rendered.
int number_of(const std::string& text) { return static_cast<int>(values::leading_number(values::alltrim(text))); }

// A function key F1 to F12, as its label stands.
bool function_key(const std::string& label) { return !label.empty() && label.size() <= 3 && (label[0] == 'F' || label[0] == 'f'); }

}  // namespace

std::string menu_prompt(const std::string& caption, int enabled) {
  if (enabled != 0) return caption;
  // The leading backslash is what marks the prompt as disabled for parse_prompt(), from which the
  // R methods take the enabled state.
  std::string text = "\\";
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // With enabled 0, "\<Open" becomes "\Open". A backslash not followed by "<" is kept, and the
    // length test stops the look-ahead from running past the end of the caption.
    if (caption[i] == '\\' && i + 1 < caption.size() && caption[i + 1] == '<') {
      ++i;
      continue;
    }
    text += caption[i];
  }
  return text;
}

QVMenuOption::QVMenuOption() {
  // Each name is tied to a member here, so a new member that generated code must reach by name
  // needs its own bind() as well.
  forms::Properties& p = properties_;
  p.bind("qvintname", qvintname);
  p.bind("type", type);
  p.bind("shortcut", shortcut);
  p.bind("visible", visible);
  p.bind("checked", checked);
  p.bind("caption", caption);
  p.bind("pad", pad);
  p.bind("exec", exec);
  p.bind("enabled", enabled);
  p.bind("popupname", popupname);
}

void QVMenuOption::CreatePad(const std::string& pad_name, const std::string& popup, const std::string& caption_,
                             int enabled_, const std::string& shortcut_) {
  type = "PAD";
  // qvintname changes its meaning with the type: the pad's name here, a number as text for bars
  // and separators, a system item's name for system bars. Render() converts it accordingly.
  qvintname = pad_name;
  popupname = popup;
  caption = caption_;
  enabled = enabled_;
  shortcut = shortcut_;
  checked = 0;
}

void QVMenuOption::CreateBar(const std::string& popup, int bar, const std::string& caption_, int enabled_,
                             const std::string& shortcut_, const std::string& command, const std::string& sub_popup) {
  type = "BAR";
  pad = popup;
  qvintname = number_text(bar);
  caption = caption_;
  exec = command;
  enabled = enabled_;
  shortcut = shortcut_;
  // An empty sub_popup makes this a bar that runs its command; a filled one makes it open that
  // popup, and RBar() then ignores the command.
  popupname = sub_popup;
  checked = 0;
}

void QVMenuOption::CreateSystemBar(const std::string& popup, const std::string& system_bar,
                                   const std::string& caption_, int enabled_, const std::string& shortcut_) {
  type = "SYSBAR";
  pad = popup;
  qvintname = system_bar;
  caption = caption_;
  enabled = enabled_;
  shortcut = shortcut_;
  checked = 0;
}

void QVMenuOption::CreateSeparatorBar(const std::string& popup, int bar) {
  // Only these members matter to a separator; caption, shortcut and the rest keep what they held,
  // and RSeparatorBar() is not given them.
  type = "SEPBAR";
  pad = popup;
  qvintname = number_text(bar);
}

void QVMenuOption::Render() {
  if (visible == 0) return;
  // The type can be set by name, so case and outer blanks are ignored: " bar " renders as a bar. A
  // text that matches none of the four kinds renders nothing.
  const std::string kind = values::upper(values::alltrim(type));
  if (kind == "PAD")
    RPad(qvintname, popupname, caption, shortcut, checked, enabled);
  else if (kind == "BAR")
    RBar(pad, number_of(qvintname), caption, exec, popupname, shortcut, checked, enabled);
  else if (kind == "SYSBAR")
    RSystemBar(pad, qvintname, caption, checked, enabled);
  else if (kind == "SEPBAR")
    RSeparatorBar(pad, number_of(qvintname));
}

void QVMenuOption::RPad(const std::string& pad_name, const std::string& popup, const std::string& caption_,
                        const std::string& shortcut_, int mark, int enabled_) {
  // The enabled flag travels inside the prompt text: menu_prompt() writes it as a leading
  // backslash and parse_prompt() gives it back as prompt.enabled.
  const desktop::Prompt prompt = desktop::parse_prompt(menu_prompt(caption_, enabled_));
  desktop::MenuPad definition;
  definition.name = values::alltrim(pad_name);
  definition.prompt = prompt.text;
  definition.access = prompt.access;
  definition.key = values::alltrim(shortcut_);
  definition.popup = values::alltrim(popup);
  definition.enabled = prompt.enabled;
  // Only 1 shows the mark; any other value, not just 0, leaves it off.
  definition.mark = mark == 1;
  desktop::define_pad(std::move(definition));
}

void QVMenuOption::RBar(const std::string& popup, int bar, const std::string& caption_, const std::string& command,
                        const std::string& sub_popup, const std::string& shortcut_, int mark, int enabled_) {
  const desktop::Prompt prompt = desktop::parse_prompt(menu_prompt(caption_, enabled_));
  const std::string key = values::alltrim(shortcut_);
  desktop::PopupBar definition;
  definition.prompt = prompt.text;
  definition.access = prompt.access;
  definition.key = key;
  definition.enabled = prompt.enabled;
  definition.mark = mark == 1;
  // A function key that only swallows its key ("*") is freed for the menu.
  if (function_key(key) && values::alltrim(desktop::key_label_command(key)).starts_with("*"))
    desktop::clear_key_label(key);
  if (!values::alltrim(sub_popup).empty()) {
    definition.popup = values::alltrim(sub_popup);
    // The sub-popup is defined before the bar that refers to it, and no action is set in this
    // branch.
    desktop::define_popup(definition.popup);
  } else {
    // The action can be chosen long after rendering, when the form may be gone. QPointer turns
    // null once the form is deleted, and Released() covers a form that still exists but has been
    // released. The command is captured by value, so a later change to exec has no effect until
    // the option is rendered again.
    QPointer<QVForm> form = owner_;
    definition.action = [form, command] {
      if (form && !form->Released() && !values::alltrim(command).empty()) forms::run_statement(*form, command);
    };
  }
  desktop::define_bar(popup, bar, std::move(definition));
}

void QVMenuOption::RSystemBar(const std::string& popup, const std::string& system_bar, const std::string& caption_,
                              int mark, int enabled_) {
  const desktop::Prompt prompt = desktop::parse_prompt(menu_prompt(caption_, enabled_));
  desktop::PopupBar definition;
  definition.action = desktop::system_bar_action(system_bar);
  definition.prompt = prompt.text;
  definition.access = prompt.access;
  definition.enabled = prompt.enabled;
  definition.mark = mark == 1;
  // A system bar has no number of its own, so it goes behind the bars already in the popup: with
  // three there it becomes bar 4, and with no such popup yet it becomes bar 1. Its place therefore
  // depends on the order of rendering.
  const std::vector<desktop::PopupBar>* bars = desktop::popup_bars(popup);
  desktop::define_bar(popup, bars ? static_cast<int>(bars->size()) + 1 : 1, std::move(definition));
}

void QVMenuOption::RSeparatorBar(const std::string& popup, int bar) {
  desktop::PopupBar definition;
  definition.kind = desktop::BarKind::separator;
  desktop::define_bar(popup, bar, std::move(definition));
}
