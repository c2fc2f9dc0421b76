/*
 * Finds, copies, erases and renames files by names that match in any case, even where the file
 * system tells cases apart. find_file() resolves the source for the other operations, and
 * remove_case_variants() clears other spellings of the target so that they do not stay beside the
 * new file. When the copy, erase or rename itself fails, fail() turns its error_code into a
 * RuntimeError through file_error_number().
 */
#include "platform/desktop/files.h"

#include <cerrno>
#include <cstring>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace desktop {

// A file held by another process is busy, which the error handler retries; a full or
// read-only disk or an I/O error is a write error, which no retry mends.
int file_error_number(const std::error_code& ec) {
  if (ec == std::errc::permission_denied) return error::kFileAccessDenied;
  if (ec == std::errc::no_such_file_or_directory) return error::kFileNotFound;
  if (ec == std::errc::no_space_on_device || ec == std::errc::read_only_file_system || ec == std::errc::io_error ||
      ec == std::errc::file_too_large)
    return error::kFileWriteError;
  return error::kCannotOpen;
}

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& name, const std::error_code& ec) {
  raise(file_error_number(ec), what + " \"" + name + "\": " + ec.message());
}

// Removes every file of the directory whose name equals target's in another case.
void remove_case_variants(const fs::path& target) {
  std::error_code ec;
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  // A directory that cannot be opened sets ec and gives no entries, so nothing is removed. The
  // exact name is spared, as the copy or rename replaces it.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string other = entry.path().filename().string();
    if (other != name && values::iequals(other, name)) fs::remove(entry.path(), ec);
  }
}

}  // namespace

std::optional<fs::path> find_file(const std::string& name) {
  std::error_code ec;
  const fs::path wanted(name);
  if (fs::is_regular_file(wanted, ec)) return wanted;
  const fs::path dir = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  const std::string file = wanted.filename().string();
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // A bare name gets a bare file name back, without the "./" that the iteration puts before it.
    if (values::iequals(entry.path().filename().string(), file) && entry.is_regular_file(ec))
      return wanted.has_parent_path() ? entry.path() : entry.path().filename();
  }
  return std::nullopt;
}

bool file_exists(const std::string& name) { return find_file(name).has_value(); }

void copy_file(const std::string& from, const std::string& to) {
  // A missing source raises before any spelling of the target is removed.
  const auto source = find_file(from);
  if (!source) fail("Cannot copy", from, std::make_error_code(std::errc::no_such_file_or_directory));
  remove_case_variants(to);
  std::error_code ec;
  fs::copy_file(*source, to, fs::copy_options::overwrite_existing, ec);
  if (ec) fail("Cannot copy to", to, ec);
}

void erase_file(const std::string& name) {
  const auto file = find_file(name);
  if (!file) return;
  std::error_code ec;
  fs::remove(*file, ec);
  if (ec) fail("Cannot erase", name, ec);
}

void rename_file(const std::string& from, const std::string& to) {
  const auto source = find_file(from);
  if (!source) fail("Cannot rename", from, std::make_error_code(std::errc::no_such_file_or_directory));
  // When only the case changes, as from "Report.txt" to "REPORT.TXT", the source is itself a case
  // variant of the target and would be removed before the rename.
  if (!values::iequals(source->filename().string(), fs::path(to).filename().string())) remove_case_variants(to);
  std::error_code ec;
  fs::rename(*source, to, ec);
  if (ec) fail("Cannot rename to", to, ec);
}

}  // namespace desktop
