// The private directory of this process for temporary tables (the grids' tables, the sorted
// copies of the data-entry controls).
//
// Nobody else can make, replace or link a name in it, so a table created there with
// Table::create (which makes its files with O_EXCL | O_NOFOLLOW) is written nowhere but in
// its own new files.
#pragma once

#include <filesystem>
#include <string_view>

namespace tables {

// The directory, made on first use with mkdtemp (mode 0700) under $TMPDIR (/tmp when that
// is unset or unusable) and removed with everything in it when the process that made it
// ends (exit() or a return from main). A directory that cannot be made is error 1105.
const std::filesystem::path& private_temp_dir();

// A path in the directory, stem followed by a number and then ext (".dbf", say), whose name
// no file there begins with (in any case) up to ext: neither the table, nor a memo or
// index file of that name is there. Each call gives another name. Characters of stem and
// ext other than letters, digits, '_' and '-' become '_' (ext's leading dot stays).
std::filesystem::path new_temp_name(std::string_view stem, std::string_view ext);

}  // namespace tables
