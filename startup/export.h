// The export of the application into a directory of its own.
#pragma once

#include <string>

// The export screen: asks for the target directory and copies the application there. It
// ends after one export, on Escape, on Cancel, or when its window is closed; a working
// directory without "CREATE.QSD", an empty target, a target that is the working directory
// or lies inside it, and a target that cannot be made are refused in a message box and
// the screen stays open.
void qv_expow();

// Copies the application's files from the working directory into the target directory,
// pattern by pattern, writing one line per pattern that matched into "expt.err" in the
// working directory (the file is written afresh). A file that cannot be copied is reported
// there and the copy goes on. The target is only ever used as a path.
void qvexpcopy(bool compiled, bool with_menus, const std::string& target);

// What qvexpcopy did: the files copied and the files that could not be copied.
struct ExportCopy {
  int copied = 0;
  int failed = 0;
};
// qvexpcopy, telling what it did.
ExportCopy export_copy(bool compiled, bool with_menus, const std::string& target);

// The directory that a typed target names: each part of the path that exists is taken as
// the file system spells it, matched without regard to case (the field takes capitals),
// the rest as typed. A relative target is taken from the working directory.
std::string resolve_target(const std::string& typed);
// True iff the directory is the working directory itself, once links and ".." are followed.
// A directory inside it is a fine target: the patterns take only the working directory's
// own files, never those of its subdirectories.
bool is_working_directory(const std::string& directory);
