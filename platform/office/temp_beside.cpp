/*
 * Creates a uniquely named file beside the target in the constructor, so callers check ok(), write
 * to path(), close their stream and then call commit(), which renames it into place.
 */
#include "platform/office/temp_beside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace office {

TempBeside::TempBeside(const std::string& target) : target_(target) {
  const auto p = std::filesystem::path(target);
  // For the target "docs/a.txt" the pattern is "docs/.a.txt.XXXXXX"; staying in the same folder
  // keeps the later rename within one file system.
  std::string pattern = (p.parent_path() / ("." + p.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd >= 0) {
    // mkstemp makes the file private; the result takes the old target's mode, or the usual one.
    struct stat old;
    fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    close(fd);
    path_ = name.data();
  }
}

TempBeside::~TempBeside() {
  if (!path_.empty() && !committed_) std::remove(path_.c_str());
}

bool TempBeside::ok(std::string& error) const {
  if (!path_.empty()) return true;
  error = "\"" + target_ + "\" cannot be written: no temporary file can be made beside it";
  return false;
}

bool TempBeside::commit(std::string& error) {
  std::error_code ec;
  std::filesystem::rename(path_, target_, ec);
  if (ec) {
    error = "\"" + target_ + "\" cannot be replaced: " + ec.message();
    return false;
  }
  // From here on the destructor must not remove anything.
  committed_ = true;
  return true;
}

}  // namespace office
