/*
 * Looks up and deletes files through the desktop layer and replaces text in one pass.
 */
#include "runtime/qvform/core/file_procedures.h"

#include <filesystem>

#include "platform/desktop/files.h"

int QVFileExist(const std::string& file_name) { return desktop::file_exists(file_name) ? 1 : 0; }

int QVDeleteFile(const std::string& file_name) {
  const auto file = desktop::find_file(file_name);
  if (!file) return 0;
  std::error_code ec;
  std::filesystem::remove(*file, ec);
  // symlink_status does not follow links, so a link left behind counts as still there even when
  // its target is gone.
  return !ec && !std::filesystem::exists(std::filesystem::symlink_status(*file, ec)) ? 1 : 0;
}

std::string StrReplace(const std::string& text, const std::string& substring, const std::string& replacement) {
  // An empty substring matches everywhere without moving the search on, so the loop below would
  // not end.
  if (substring.empty()) return text;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(substring, from)) != std::string::npos; from = at + substring.size())
    out.append(text, from, at - from).append(replacement);
  return out.append(text, from);
}
