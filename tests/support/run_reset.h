// Every test starts on a run as the program finds it when it starts: each layer that keeps
// state for a run has its reset here, and test programs run them all before each test
// (WorkDir runs reset_run() again around its test), so that a whole test program passes as
// each of its cases does alone.
#pragma once

#include <functional>

namespace testing_support {

// Local tables: every work area closed, deleted records shown.
void reset_tables();
// The data-access library ended, its sessions the ODBC ones, the driver manager's odbc.ini
// forgotten.
void reset_data_access();
// The datastore layer's handles, and the shared run settings.
void reset_datastore();
// The desktop: no error or shutdown hook, the default menu bar.
void reset_desktop();
// The screen: no form, character window or status toolbar open, and what was released
// deleted. Not for the middle of a test: a test's own forms go too.
void reset_screen();

// The layers' run state, top layer first; the screen stays as it is.
void reset_run();

// Installs a test event listener that runs reset_screen() and reset_run() before each test.
void reset_before_each_test();

// Runs body in a process of its own: this test program started again for this test alone,
// so that nothing an earlier test left in a library outside the program reaches it (the
// driver manager keeps the data sources it found for twenty seconds, and nothing outside
// it can empty that copy). The test fails when body fails there.
void run_apart(const std::function<void()>& body);

}  // namespace testing_support
