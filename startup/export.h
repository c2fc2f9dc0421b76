// The export of the application into a directory of its own.
#pragma once

#include <string>

// The export screen: asks for the target directory and copies the application there.
void qv_expow();
// Copies the application's files into the target directory, reporting into "expt.err".
void qvexpcopy(bool compiled, bool with_menus, const std::string& target);
