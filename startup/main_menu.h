// The menu shell: the menu table loader, the tree-view main menu and the shutdown.
#pragma once

#include <string>

// Rebuilds the menu table from the menu text files when a new root file is there.
void qv_ldmnu(const std::string& base);
// Shows the main menu and returns when its event loop ends.
void qv_vmenu(const std::string& main_program, const std::string& menu_file);
// The shutdown procedure.
void QVDestroyAll();
