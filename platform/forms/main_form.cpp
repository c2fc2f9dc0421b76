/*
 * Holds the process's main form and program name, and hands the main loop's start and end to
 * desktop.
 */
#include "platform/forms/main_form.h"

#include <QCoreApplication>
#include <QPointer>

#include "platform/desktop/event_loop.h"
#include "platform/forms/form.h"

namespace forms {
namespace {

// Turns null when the form is deleted, so a later form at the same address is not mistaken for it.
QPointer<Form> g_main;
std::string g_program;

}  // namespace

void set_main_form(Form* form) { g_main = form; }

bool is_main_form(const Form& form) { return g_main == &form; }

std::string running_program() {
  if (!g_program.empty()) return g_program;
  return QCoreApplication::applicationName().toStdString();
}

void set_running_program(std::string name) { g_program = std::move(name); }

void read_main_events() { desktop::read_main_events(); }

void end_main_events() { desktop::clear_main_events(); }

}  // namespace forms
