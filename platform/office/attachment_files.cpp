#include "platform/office/attachment_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace office {

namespace {

constexpr std::size_t kMaxNameBytes = 200;
constexpr int kMaxNumbered = 10000;

bool unsafe(unsigned char c) {
  return c < 0x20 || c == 0x7f || std::strchr("<>:\"|?*", c) != nullptr;
}

bool edge(char c) { return c == ' ' || c == '.'; }

// Drops the bytes past limit, and the start of a UTF-8 character cut there.
void cut(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

void trim_edges(std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && edge(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && edge(text[last - 1])) --last;
  text = text.substr(first, last - first);
}

// "stem (n).ext" of a safe name; the extension is what follows its last dot.
std::string numbered(const std::string& name, int n) {
  const std::size_t dot = name.rfind('.');
  const std::string suffix = " (" + std::to_string(n) + ")";
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

// Gives the whole temporary file the name candidate unless a file has it: by a hard link
// where the file system has them, else by claiming the name with an exclusive create and
// renaming over that claim. 0, or the errno (EEXIST when the name is taken).
int claim(const char* temp, const std::string& candidate) {
  if (::link(temp, candidate.c_str()) == 0) {
    ::unlink(temp);
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  if (::rename(temp, candidate.c_str()) == 0) return 0;
  const int failed = errno;
  ::unlink(candidate.c_str());
  return failed;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string safe_attachment_name(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string safe;
  for (const char c : name)
    if (!unsafe(static_cast<unsigned char>(c))) safe += c;
  trim_edges(safe);
  cut(safe, kMaxNameBytes);
  trim_edges(safe);
  return safe.empty() ? "attachment" : safe;
}

bool save_attachment(const std::string& folder, std::string_view name, std::string_view bytes, std::string& path,
                     std::string& error) {
  const std::filesystem::path dir(folder);
  std::string pattern = (dir / ".attachment.XXXXXX").string();
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "no file can be written in \"" + folder + "\": " + std::strerror(errno);
    return false;
  }
  const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  const int saved_errno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temp.data());
    error = "the attachment cannot be written in \"" + folder + "\": " + std::strerror(saved_errno);
    return false;
  }
  const std::string safe = safe_attachment_name(name);
  for (int n = 0; n <= kMaxNumbered; ++n) {
    const std::string candidate = (dir / (n == 0 ? safe : numbered(safe, n))).string();
    const int failed = claim(temp.data(), candidate);
    if (failed == 0) {
      path = candidate;
      return true;
    }
    if (failed != EEXIST) {
      error = "the attachment cannot be saved as \"" + candidate + "\": " + std::strerror(failed);
      ::unlink(temp.data());
      return false;
    }
  }
  ::unlink(temp.data());
  error = "every name for the attachment \"" + safe + "\" is taken in \"" + folder + "\"";
  return false;
}

}  // namespace office
