#include "startup/main_menu.h"

#include <QApplication>
#include <QPointer>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/main_window.h"
#include "platform/desktop/menu_bar.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "startup/error_handler.h"
#include "startup/interactive.h"

namespace {

bool g_destroying = false;  // QVDestroyAll is running
int g_position = 0;         // the pad position that UseInterpreter examines

bool contains_any_case(const std::string& text, const std::string& part) {
  return values::upper(text).find(values::upper(part)) != std::string::npos;
}

// The forms on the screen that the shutdown closes: every window but the main window and
// the toolbars (by the name "Qvtoolbar" or the class "Qvfrmtoolbar").
std::vector<QPointer<QWidget>> forms_to_release() {
  std::vector<QPointer<QWidget>> forms;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == &desktop::main_window() || !w->isVisible()) continue;
    if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog) continue;
    if (contains_any_case(w->objectName().toStdString(), "Qvtoolbar")) continue;
    if (contains_any_case(w->metaObject()->className(), "Qvfrmtoolbar")) continue;
    forms.emplace_back(w);
  }
  return forms;
}

}  // namespace

QPointer<QVMainForm>& mainmenu() {
  static QPointer<QVMainForm> form;
  return form;
}

std::optional<bool>& qvgointerpreter() {
  static std::optional<bool> flag;
  return flag;
}

void set_qvgointerpreter(bool on) { qvgointerpreter() = on; }

void qv_vmenu(const std::string& main_program, const std::string& menu_file) {
  qvgointerpreter() = false;
  tables::close_all();
  mainmenu() = new QVMainForm(main_program, menu_file);
  mainmenu()->show();
  desktop::read_main_events();  // the shutdown ends it, whatever screen waits inside it
}

void QVDestroyAll() {
  if (g_destroying) return;  // releasing the menu form runs its Destroy, which comes here again
  g_destroying = true;
  struct Done {
    ~Done() { g_destroying = false; }
  } done;

  desktop::clear_shutdown_hook();
  // The menu's loop ends, and with it every wait inside it (a screen that the menu opened
  // and that still waits for input); without the menu, the loop that runs.
  if (desktop::main_events_running())
    desktop::clear_main_events();
  else
    desktop::clear_events();
  if (UseInterpreter() != 0) {
    desktop::restore_default_menu_bar();
    qvutilmenu("windows");
  } else {
    desktop::restore_default_menu_bar();
    // The program ends once control is back in the entry, after the menu's loop.
    for (const QPointer<QWidget>& form : forms_to_release()) {
      if (!form) continue;
      form->close();  // its QueryUnload and Destroy
      if (form) desktop::release_form(form);
      desktop::do_events();
    }
  }
  desktop::clear_error_hook();
}

int UseInterpreter() {
  desktop::set_error_hook([](const desktop::RuntimeError& e, int) { return NOQVMENU(e.number()); });
  if (qvgointerpreter().value_or(false)) return 1;
  for (g_position = 1;; ++g_position) {
    std::string pad;
    if (!desktop::guard([&] { pad = desktop::pad_at(g_position); })) break;
    if (g_position == 0 || values::iequals(values::alltrim(pad), "QVUTILS")) break;
  }
  return g_position;
}

desktop::OnError NOQVMENU(int number) {
  if (number == desktop::error::kNoSuchPad) {
    g_position = 0;
    return desktop::OnError::resume_next;
  }
  install_error_handler();
  return desktop::OnError::retry;
}
