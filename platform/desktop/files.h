// Files of the working directory as the platform sees them: names match without regard
// to case, and a failure to copy, erase or rename is a run-time error naming the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace desktop {

// The existing file whose name matches name in any case (an exact match first), or nothing.
// A name with a directory part is looked up in that directory.
std::optional<std::filesystem::path> find_file(const std::string& name);
bool file_exists(const std::string& name);

// The run-time error number of a failed file operation: 1705 refused, 1 missing, 1105 a
// write error (a full or read-only disk, an I/O error, a file too large), otherwise 1101.
int file_error_number(const std::error_code& ec);

// Copies from (matched in any case) to to, replacing a file of that name in any case.
void copy_file(const std::string& from, const std::string& to);
// Erases the file when it exists.
void erase_file(const std::string& name);
// Gives the file from the name to, replacing a file of that name in any case.
void rename_file(const std::string& from, const std::string& to);

}  // namespace desktop
