/*
 * Holds the menu bar as plain data and rebuilds the QMenuBar from that data after a change. The
 * functions that change pads, popups or bars edit g_bar and then call refresh(), which discards
 * the Qt menus and builds new ones. g_shown keeps the resulting actions in the same order as the
 * pads and their bars, so choose_bar() can trigger the action at a given position. Saving and
 * pushing copy the data alone; restoring and popping put it back and rebuild.
 */
#include "platform/desktop/menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/keys.h"
#include "platform/desktop/main_window.h"
#include "platform/values/text.h"

namespace desktop {
namespace {

// What the QMenuBar shows of one pad.
struct ShownPad {
  // QPointer turns null when Qt deletes the object, so a stale entry can be told from a live one.
  QPointer<QMenu> menu;
  std::vector<QPointer<QAction>> bars;  // one per bar, separators included
};

MenuBarState g_bar;
std::vector<ShownPad> g_shown;
std::vector<MenuBarState> g_stack;
MenuBarSwitch g_switch = MenuBarSwitch::on;

// Keys of the popups map are trimmed and in upper case, so " file" and "FILE" name the same popup.
// Reads and writes of the map must both go through here.
std::string popup_key(std::string_view name) { return values::upper(values::alltrim(name)); }

// The prompt with its access letter marked for Qt, and Qt's own marks escaped.
QString with_access(const std::string& prompt, char access) {
  std::string text;
  bool marked = false;
  // Only the first match is marked: "Save & Exit" with the access letter x becomes "Save &&
  // E&xit".
  for (const char c : prompt) {
    if (!marked && access != 0 && values::upper(std::string(1, c)) == values::upper(std::string(1, access))) {
      text += '&';
      marked = true;
    }
    if (c == '&') text += '&';
    text += c;
  }
  return QString::fromStdString(text);
}

// The key sequence of a key label ("CTRL+F5", "PGDN"); none for a text that names no key.
QKeySequence key_sequence(const std::string& label) {
  const std::optional<KeyStroke> stroke = key_stroke(label);
  if (!stroke) return {};
  return QKeySequence(QKeyCombination(stroke->modifiers, stroke->key));
}

// Sub-popups nest; a popup that names itself among its own ancestors is shown empty.
constexpr int kMaxDepth = 16;

void fill_menu(QMenu& menu, const std::vector<PopupBar>& bars, bool popup_mark, int depth,
               std::vector<QPointer<QAction>>* shown_bars) {
  for (const PopupBar& popup_bar : bars) {
    QAction* action = nullptr;
    if (popup_bar.kind == BarKind::separator) {
      action = menu.addSeparator();
    } else if (!popup_bar.popup.empty()) {
      QMenu* sub = menu.addMenu(with_access(popup_bar.prompt, popup_bar.access));
      sub->setObjectName(QString::fromStdString(popup_bar.popup));
      const auto it = g_bar.popups.find(popup_key(popup_bar.popup));
      // Pads start at depth 0, and at depth 16 a submenu is still added but no longer filled,
      // which ends a popup that contains itself. A name without a definition also gives an empty
      // submenu.
      if (it != g_bar.popups.end() && depth < kMaxDepth) fill_menu(*sub, it->second, false, depth + 1, nullptr);
      action = sub->menuAction();
    } else {
      action = menu.addAction(with_access(popup_bar.prompt, popup_bar.access));
      // The action is captured by value, so it stays whole when the program replaces the bar in
      // g_bar while it runs.
      QObject::connect(action, &QAction::triggered, action, [run = popup_bar.action] {
        if (run) dispatch(run);
      });
      if (!popup_bar.key.empty()) {
        action->setShortcut(key_sequence(popup_bar.key));
        // The shortcut works from any window of the application, not just the main window that
        // holds the menu bar.
        action->setShortcutContext(Qt::ApplicationShortcut);
      }
    }
    if (popup_bar.kind != BarKind::separator) {
      // Only marked bars are made checkable, so the others show no check box.
      action->setCheckable(popup_bar.mark || popup_mark);
      action->setChecked(popup_bar.mark || popup_mark);
      action->setEnabled(popup_bar.enabled);
    }
    // One entry per bar, separators too, keeps list positions equal to bar numbers less one.
    // Sub-popups pass no list, because choose_popup_bar() runs their actions directly.
    if (shown_bars) shown_bars->push_back(action);
  }
}

ShownPad show_pad(QMenuBar& bar, const MenuPad& pad) {
  ShownPad shown;
  shown.menu = new QMenu(with_access(pad.prompt, pad.access), &bar);
  shown.menu->setObjectName(QString::fromStdString(pad.popup));
  shown.menu->menuAction()->setObjectName(QString::fromStdString(pad.name));
  shown.menu->menuAction()->setEnabled(pad.enabled);
  bar.addMenu(shown.menu);
  // The pad's mark applies to all of its own bars but is not handed down to the sub-popups.
  fill_menu(*shown.menu, pad.bars, pad.mark, 0, &shown.bars);
  return shown;
}

// Shows g_bar on the QMenuBar again. The old menus go once control returns to Qt, since
// a bar's action that changes the menu bar runs inside one of their signals.
void refresh() {
  QMenuBar& bar = system_menu_bar();
  // clear() takes the menus off the bar without deleting them, as they are children of the
  // QMenuBar; hence the loop below.
  bar.clear();
  for (ShownPad& shown : g_shown)
    if (shown.menu) shown.menu->deleteLater();
  g_shown.clear();
  for (const MenuPad& pad : g_bar.pads) g_shown.push_back(show_pad(bar, pad));
  bar.setHidden(g_bar.pads.empty() || g_switch == MenuBarSwitch::off);
}

// The bars of the popup of that name: a pad's (with the pad) or a sub-popup's.
std::vector<PopupBar>* find_popup(std::string_view name, MenuPad** pad = nullptr) {
  // Pads are searched first, so a pad's popup hides a sub-popup of the same name. The caller's pad
  // is written only on a match here and must start as null. The pointers lead into g_bar and hold
  // only until its pads, popups or bars are replaced or added to.
  for (MenuPad& p : g_bar.pads)
    if (!p.popup.empty() && values::iequals(values::alltrim(p.popup), values::alltrim(name))) {
      if (pad) *pad = &p;
      return &p.bars;
    }
  const auto it = g_bar.popups.find(popup_key(name));
  return it == g_bar.popups.end() ? nullptr : &it->second;
}

PopupBar* find_bar(std::string_view popup, int bar) {
  std::vector<PopupBar>* bars = find_popup(popup);
  // Bars are numbered from 1 and separators count: a popup of three bars accepts 1 to 3.
  if (!bars || bar < 1 || bar > static_cast<int>(bars->size())) return nullptr;
  return &(*bars)[bar - 1];
}

bool choosable(const PopupBar& bar) { return bar.kind == BarKind::command && bar.popup.empty() && bar.enabled; }

}  // namespace

Prompt parse_prompt(std::string_view prompt) {
  Prompt p;
  std::string_view rest = prompt;
  if (rest == "\\-") {
    p.separator = true;
    return p;
  }
  // A leading backslash disables the prompt unless it begins an access mark: "\Print" is disabled
  // with the text "Print", while "\<Print" stays enabled.
  if (rest.size() >= 1 && rest[0] == '\\' && (rest.size() < 2 || rest[1] != '<')) {
    p.enabled = false;
    rest.remove_prefix(1);
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == '<') {
      // The first mark sets the letter and later ones are only dropped from the text. Just the two
      // mark characters are skipped, so "E\<xit" gives the text "Exit" and the access letter x. A
      // mark at the very end sets nothing.
      if (p.access == 0 && i + 2 < rest.size()) p.access = rest[i + 2];
      ++i;
      continue;
    }
    p.text += rest[i];
  }
  return p;
}

void set_menu_bar_switch(MenuBarSwitch setting) {
  g_switch = setting;
  refresh();
}

MenuBarSwitch menu_bar_switch() { return g_switch; }

void empty_menu_bar() {
  // The pushed menu bars and the switch keep their values.
  g_bar = {};
  refresh();
}

void define_pad(MenuPad pad) {
  // A pad whose name is already there is replaced where it stands; a new one goes to the end.
  const int position = pad_position(pad.name);
  if (position > 0)
    g_bar.pads[position - 1] = std::move(pad);
  else
    g_bar.pads.push_back(std::move(pad));
  refresh();
}

void define_popup(std::string_view name, std::vector<PopupBar> bars) {
  // Sets only the entry in the map. While a pad has a popup of the same name, find_popup() keeps
  // returning the pad's bars.
  g_bar.popups[popup_key(name)] = std::move(bars);
  refresh();
}

bool define_bar(std::string_view popup, int bar, PopupBar definition) {
  std::vector<PopupBar>* bars = find_popup(popup);
  if (!bars || bar < 1) return false;
  // A number past the end appends without leaving a gap: with three bars, defining bar 7 makes it
  // bar 4, and later calls must use 4.
  if (bar <= static_cast<int>(bars->size()))
    (*bars)[bar - 1] = std::move(definition);
  else
    bars->push_back(std::move(definition));
  refresh();
  return true;
}

bool set_bar_mark(std::string_view popup, int bar, bool mark) {
  PopupBar* b = find_bar(popup, bar);
  if (!b) return false;
  b->mark = mark;
  refresh();
  return true;
}

bool set_bar_enabled(std::string_view popup, int bar, bool enabled) {
  PopupBar* b = find_bar(popup, bar);
  if (!b) return false;
  b->enabled = enabled;
  refresh();
  return true;
}

bool set_popup_mark(std::string_view popup, bool mark) {
  MenuPad* pad = nullptr;
  std::vector<PopupBar>* bars = find_popup(popup, &pad);
  if (!bars) return false;
  // For a pad the mark is kept on the pad and its bars keep their own marks, which show again once
  // the pad's is off. For a sub-popup it overwrites the mark of each bar.
  if (pad)
    pad->mark = mark;
  else
    for (PopupBar& b : *bars) b.mark = mark;
  refresh();
  return true;
}

bool set_pad_enabled(std::string_view pad, bool enabled) {
  const int position = pad_position(pad);
  if (position == 0) return false;
  g_bar.pads[position - 1].enabled = enabled;
  refresh();
  return true;
}

// The result points into g_bar, so use it before the next change to the menu bar; null when there
// is no such popup.
const std::vector<PopupBar>* popup_bars(std::string_view popup) { return find_popup(popup); }

MenuBarState save_menu_bar() { return g_bar; }

void restore_menu_bar(const MenuBarState& state) {
  g_bar = state;
  refresh();
}

void push_menu_bar() { g_stack.push_back(g_bar); }

bool pop_menu_bar() {
  // With nothing pushed, the bar on show stays as it is.
  if (g_stack.empty()) return false;
  g_bar = std::move(g_stack.back());
  g_stack.pop_back();
  refresh();
  return true;
}

int menu_stack_depth() { return static_cast<int>(g_stack.size()); }

int pad_count() { return static_cast<int>(g_bar.pads.size()); }

std::string pad_at(int position) {
  if (position < 1 || position > pad_count())
    raise(error::kNoSuchPad, "There is no menu pad at position " + std::to_string(position) + ".");
  return g_bar.pads[position - 1].name;
}

// Positions count from 1, which leaves 0 for a name not found. Names compare trimmed and without
// regard to case.
int pad_position(std::string_view name) {
  for (std::size_t i = 0; i < g_bar.pads.size(); ++i)
    if (values::iequals(values::alltrim(g_bar.pads[i].name), values::alltrim(name))) return static_cast<int>(i) + 1;
  return 0;
}

const std::vector<MenuPad>& menu_pads() { return g_bar.pads; }

bool choose_bar(std::string_view pad, int bar) {
  const int position = pad_position(pad);
  if (position == 0) return false;
  const MenuPad& chosen = g_bar.pads[position - 1];
  if (!chosen.enabled || bar < 1 || bar > static_cast<int>(chosen.bars.size())) return false;
  if (!choosable(chosen.bars[bar - 1])) return false;
  // The positions fit because refresh() builds g_shown from the same pads and bars after a change.
  const QPointer<QAction> action = g_shown[position - 1].bars[bar - 1];
  if (!action) return false;
  action->trigger();  // may change the menu bar: nothing of it is used after this
  return true;
}

bool choose_popup_bar(std::string_view popup, int bar) {
  MenuPad* pad = nullptr;
  std::vector<PopupBar>* bars = find_popup(popup, &pad);
  // A pad's popup goes through its Qt action, the same path as a click. Sub-popups have no
  // recorded actions and are run below.
  if (pad) return choose_bar(pad->name, bar);
  if (!bars || bar < 1 || bar > static_cast<int>(bars->size()) || !choosable((*bars)[bar - 1])) return false;
  const std::function<void()> run = (*bars)[bar - 1].action;  // the action may change the bar
  // A bar without an action still counts as chosen.
  if (run) dispatch(run);
  return true;
}

// QMainWindow creates its menu bar on the first call, and main_window() creates the window and the
// application when needed, so refresh() works before anything is on the screen.
QMenuBar& system_menu_bar() { return *main_window().menuBar(); }

}  // namespace desktop
