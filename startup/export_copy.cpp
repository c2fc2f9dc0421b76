// The copy of the export: the file patterns of the application, matched in the working
// directory without regard to case, copied with file-system calls only, and the report.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/values/text.h"
#include "startup/export.h"
#include "startup/export_texts.h"
#include "startup/ground/errmw.h"
#include "startup/ground/shared.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kReport = "expt.err";

struct Pattern {
  std::string pattern;
  const char* ending = nullptr;  // the ending of the copies; nullptr keeps the names
};

// The application's files in the order in which they are copied.
std::vector<Pattern> export_patterns(bool compiled, bool with_menus) {
  std::vector<Pattern> patterns = {
      {"QV_SFNUM.*"},
      {"QV_TBL.*"},
      {"QV_ATT.*"},
      {"reorgtbl.exp", ".qsd"},
      {"reorgpgm.exp", ".gen"},
      {"qvr*.qsd", ".gen"},
      {"qvdrin*.qsd", ".gen"},
      {compiled ? "*.exe" : "*.qsd"},
      {"qv_help.*"},
      {"reorgpgm.gen", ".gen"},
      {"CREATE.qsd"},
  };
  if (with_menus) {
    // The menu tables and their indexes, icons, libraries, the runtime's class libraries
    // (the library and its memo file) and its extension libraries.
    for (const char* p : {"M*.dbm", "M*.cdm", "*.ico", "*.DLL", "QV*.vcx", "QV*.vct", "*.fll"}) patterns.push_back({p});
  }
  return patterns;
}

// True iff name matches pattern ('*' any run of characters, '?' any one), ignoring case.
bool matches(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  const auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The names of the entries of the working directory that are not directories, sorted.
std::vector<std::string> working_files(std::error_code& ec) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".", ec)) {
    std::error_code ignored;
    if (entry.is_directory(ignored)) continue;  // also a link to one
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A name fit for one line of the report.
std::string printable(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return name;
}

// Removes the files of the directory whose names equal name in another case, so that a
// copy replaces them as it would where names have no case.
void remove_case_variants(const fs::path& directory, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    const std::string other = entry.path().filename().string();
    std::error_code ignored;
    if (other != name && values::iequals(other, name) && !entry.is_directory(ignored))
      fs::remove(entry.path(), ignored);
  }
}

// Copies the bytes of from into to; the errno of the first failure, 0 when all were copied.
int copy_bytes(int from, int to) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ::fsync(to) == 0 ? 0 : errno;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      done += w;
    }
  }
}

// Copies the file into the directory under name; the reason when it cannot. The copy is
// written aside under a fresh name and then renamed into place, so that an entry of that
// name in the target, a symbolic link too, is replaced and never written through.
std::optional<std::string> copy_one(const std::string& file, const fs::path& directory, const std::string& name) {
  // The working directory's own file, through a link; a pipe is not waited for.
  const int in = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return std::string("cannot be read: ") + std::strerror(errno);
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return std::string("is not a regular file");
  }
  ::fcntl(in, F_SETFL, 0);
  const fs::path target = directory / name;
  std::string aside = (directory / ("." + name + ".XXXXXX")).string();
  const int out = ::mkostemp(aside.data(), O_CLOEXEC);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return "cannot be written to " + target.string() + ": " + std::strerror(err);
  }
  int err = copy_bytes(in, out);
  ::close(in);
  if (err == 0 && ::fchmod(out, st.st_mode & 0777) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  if (err == 0) {
    remove_case_variants(directory, name);
    if (::rename(aside.c_str(), target.c_str()) != 0) err = errno;
  }
  if (err == 0) return std::nullopt;
  ::unlink(aside.c_str());
  return "cannot be written to " + target.string() + ": " + std::strerror(err);
}

// The name of the copy: the same, or the same base name with the ending.
std::string copy_name(const std::string& file, const char* ending) {
  if (!ending) return file;
  return fs::path(file).stem().string() + ending;
}

// Writes the report afresh, one line per pattern that matched. The report is written aside
// under a fresh name and renamed into place when it is complete, so that whatever stands at
// its name (a symbolic link too) is replaced and never written through.
class Report {
 public:
  Report() : aside_(std::string(".") + kReport + ".XXXXXX") {
    fd_ = ::mkostemp(aside_.data(), O_CLOEXEC);
    if (fd_ < 0) fail(errno);
  }
  ~Report() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(aside_.c_str());
  }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void line(const std::string& text) {
    const std::string bytes = text + '\n';
    for (std::size_t done = 0; fd_ >= 0 && !failed_ && done < bytes.size();) {
      const ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) fail(errno);
      else done += static_cast<std::size_t>(w);
    }
  }
  // Puts the report in place; says, in a message box, when it could not be written.
  void close() {
    if (fd_ >= 0 && ::fchmod(fd_, 0644) != 0) fail(errno);
    if (fd_ >= 0 && ::close(fd_) != 0) fail(errno);
    fd_ = -1;
    if (!failed_) {
      if (::rename(aside_.c_str(), kReport) == 0) placed_ = true;
      else fail(errno);
    }
    if (failed_) qv_errmw(export_text(shared().qv_msgl, ExportText::report_unwritable) + why_);
  }

 private:
  void fail(int err) {
    if (failed_) return;
    failed_ = true;
    why_ = std::strerror(err);
  }
  std::string aside_;
  int fd_ = -1;
  bool placed_ = false;
  bool failed_ = false;
  std::string why_;
};

std::string join(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : separator) + p;
  return text;
}

ExportCopy copy_patterns(Report& report, bool compiled, bool with_menus, const std::string& target) {
  ExportCopy outcome;
  const fs::path directory(target);
  if (is_working_directory(target)) {
    report.line("nothing copied: the target " + printable(target) + " is the working directory");
    return outcome;
  }
  std::error_code ec;
  const std::vector<std::string> files = working_files(ec);
  if (ec) {
    report.line("nothing copied: the working directory cannot be read: " + ec.message());
    return outcome;
  }
  for (const Pattern& pattern : export_patterns(compiled, with_menus)) {
    std::vector<std::string> copied, failed;
    for (const std::string& file : files) {
      if (!matches(file, pattern.pattern)) continue;
      const std::string name = copy_name(file, pattern.ending);
      const std::string shown = printable(file) + (name == file ? "" : " as " + printable(name));
      if (const auto why = copy_one(file, directory, name)) {
        failed.push_back(shown + " (" + *why + ")");
        ++outcome.failed;
      } else {
        copied.push_back(shown);
        ++outcome.copied;
      }
    }
    if (copied.empty() && failed.empty()) continue;
    std::string line = pattern.pattern + ":";
    if (!copied.empty()) line += " copied " + join(copied, ", ") + " to " + printable(target);
    if (!failed.empty()) line += std::string(copied.empty() ? "" : ";") + " not copied " + join(failed, ", ");
    report.line(line);
  }
  return outcome;
}

}  // namespace

ExportCopy export_copy(bool compiled, bool with_menus, const std::string& target) {
  Report report;
  const ExportCopy outcome = copy_patterns(report, compiled, with_menus, target);
  report.close();
  return outcome;
}

void qvexpcopy(bool compiled, bool with_menus, const std::string& target) { export_copy(compiled, with_menus, target); }

namespace {

// The entry of the directory named name in any case: the exact name first, else the first
// in order of the names that differ only in case (all letters, not only ASCII).
std::optional<std::string> entry_in_any_case(const fs::path& directory, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(directory / name, ec))) return name;
  const QString wanted = QString::fromStdString(name);
  std::optional<std::string> found;
  for (const auto& entry : fs::directory_iterator(directory.empty() ? fs::path(".") : directory, ec)) {
    const std::string other = entry.path().filename().string();
    if (wanted.compare(QString::fromStdString(other), Qt::CaseInsensitive) == 0 && (!found || other < *found))
      found = other;
  }
  return found;
}

// The path without "." and ".." and without a trailing separator, symbolic links resolved
// as far as the path exists.
fs::path plain(const fs::path& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) p = fs::absolute(path).lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

}  // namespace

std::string resolve_target(const std::string& typed) {
  const fs::path path(typed);
  fs::path resolved = path.is_absolute() ? fs::path() : fs::current_path();
  bool existing = true;  // the parts so far exist
  for (const fs::path& part : path) {
    const std::string name = part.string();
    if (name.empty()) continue;  // a trailing separator
    if (part == path.root_name() || part == path.root_directory() || name == "." || name == "..") {
      resolved /= part;
      continue;
    }
    if (existing) {
      if (const auto found = entry_in_any_case(resolved, name)) {
        resolved /= *found;
        continue;
      }
      existing = false;
    }
    resolved /= part;
  }
  return resolved.string();
}

bool is_working_directory(const std::string& directory) {
  std::error_code ec;
  if (fs::equivalent(fs::current_path(), directory, ec)) return true;
  return plain(fs::current_path()) == plain(directory);
}
