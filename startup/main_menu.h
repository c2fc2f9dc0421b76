// The menu shell: the menu table loader, the tree-view main menu and the shutdown.
#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "platform/desktop/errors.h"
#include "startup/menu_form.h"
#include "startup/menu_loader.h"

// The menu form while it exists.
QPointer<QVMainForm>& mainmenu();
// True in interactive mode; nothing until qv_vmenu declares it.
std::optional<bool>& qvgointerpreter();
// Declares qvgointerpreter (when it is not yet) and sets it.
void set_qvgointerpreter(bool on);

// Shows the main menu and returns when its event loop ends.
void qv_vmenu(const std::string& main_program, const std::string& menu_file);
// The shutdown procedure: ends the event loop; in interactive mode puts the utilities pad
// back on the default menu bar, otherwise restores the default bar and closes and releases
// every form but the toolbars. A run that starts while one is running does nothing.
void QVDestroyAll();
// 1 in interactive mode; otherwise the position of the utilities pad "QVUTILS" on the
// system menu bar, 0 when it is not there. Leaves NOQVMENU installed as the error hook.
int UseInterpreter();
// The error hook of UseInterpreter: "no pad at this position" makes the position 0 and
// goes on after the failing statement; any other error puts qv_errw back and retries.
desktop::OnError NOQVMENU(int number);
