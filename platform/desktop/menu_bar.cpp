#include "platform/desktop/menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/values/text.h"

namespace desktop {
namespace {

// What the QMenuBar shows of one pad.
struct ShownPad {
  QPointer<QMenu> menu;
  std::vector<QPointer<QAction>> bars;  // one per bar, separators included
};

std::vector<MenuPad> g_pads;
std::vector<ShownPad> g_shown;

// The prompt with its access letter marked for Qt, and Qt's own marks escaped.
QString with_access(const std::string& prompt, char access) {
  std::string text;
  bool marked = false;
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

ShownPad show_pad(QMenuBar& bar, const MenuPad& pad) {
  ShownPad shown;
  shown.menu = new QMenu(with_access(pad.prompt, pad.access), &bar);
  shown.menu->setObjectName(QString::fromStdString(pad.popup));
  shown.menu->menuAction()->setObjectName(QString::fromStdString(pad.name));
  bar.addMenu(shown.menu);
  for (const PopupBar& popup_bar : pad.bars) {
    QAction* action = nullptr;
    if (popup_bar.kind == BarKind::separator) {
      action = shown.menu->addSeparator();
    } else {
      action = shown.menu->addAction(with_access(popup_bar.prompt, popup_bar.access));
      QObject::connect(action, &QAction::triggered, action, [run = popup_bar.action] {
        if (run) dispatch(run);
      });
    }
    shown.bars.push_back(action);
  }
  return shown;
}

// Shows g_pads on the QMenuBar again. The old menus go once control returns to Qt, since
// a bar's action that changes the menu bar runs inside one of their signals.
void refresh() {
  QMenuBar& bar = system_menu_bar();
  bar.clear();
  for (ShownPad& shown : g_shown)
    if (shown.menu) shown.menu->deleteLater();
  g_shown.clear();
  for (const MenuPad& pad : g_pads) g_shown.push_back(show_pad(bar, pad));
  bar.setHidden(g_pads.empty());
}

}  // namespace

void restore_default_menu_bar() { empty_menu_bar(); }

void empty_menu_bar() {
  g_pads.clear();
  refresh();
}

void define_pad(MenuPad pad) {
  const int position = pad_position(pad.name);
  if (position > 0) g_pads[position - 1] = std::move(pad);
  else g_pads.push_back(std::move(pad));
  refresh();
}

int pad_count() { return static_cast<int>(g_pads.size()); }

std::string pad_at(int position) {
  if (position < 1 || position > pad_count())
    raise(error::kNoSuchPad, "There is no menu pad at position " + std::to_string(position) + ".");
  return g_pads[position - 1].name;
}

int pad_position(std::string_view name) {
  for (std::size_t i = 0; i < g_pads.size(); ++i)
    if (values::iequals(values::alltrim(g_pads[i].name), values::alltrim(name))) return static_cast<int>(i) + 1;
  return 0;
}

const std::vector<MenuPad>& menu_pads() { return g_pads; }

bool choose_bar(std::string_view pad, int bar) {
  const int position = pad_position(pad);
  if (position == 0) return false;
  const MenuPad& chosen = g_pads[position - 1];
  if (bar < 1 || bar > static_cast<int>(chosen.bars.size())) return false;
  if (chosen.bars[bar - 1].kind != BarKind::command) return false;
  const QPointer<QAction> action = g_shown[position - 1].bars[bar - 1];
  if (!action) return false;
  action->trigger();  // may change the menu bar: nothing of it is used after this
  return true;
}

QMenuBar& system_menu_bar() { return *main_window().menuBar(); }

}  // namespace desktop
