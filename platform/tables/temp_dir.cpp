#include "platform/tables/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace tables {
namespace {

fs::path make_directory() {
  std::vector<fs::path> bases;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) bases.emplace_back(tmp);
  bases.emplace_back("/tmp");
  int err = 0;
  for (const auto& base : bases) {
    std::string pattern = (base / "qvtables-XXXXXX").string();
    if (mkdtemp(pattern.data())) return pattern;
    err = errno;
  }
  desktop::raise(desktop::error::kFileWriteError,
                 std::string("Cannot make the directory of temporary tables: ") + std::strerror(err) + ".");
}

struct Directory {
  fs::path path;
  pid_t owner;
};

Directory& directory() {
  static Directory* d = [] {
    auto* made = new Directory{make_directory(), getpid()};  // the exit handler still finds it
    std::atexit([] {
      // A child made by fork() that exits leaves its parent's directory alone.
      if (getpid() != directory().owner) return;
      std::error_code ec;
      fs::remove_all(directory().path, ec);
    });
    return made;
  }();
  return *d;
}

// True iff a name in dir begins with base, in any case.
bool taken(const fs::path& dir, const std::string& base) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= base.size() && values::iequals(name.substr(0, base.size()), base)) return true;
  }
  return false;
}

// Letters, digits, '_' and '-' of a part of a name, the rest made '_': no part names a
// directory or climbs out of one.
std::string plain(std::string_view part) {
  std::string out(part);
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  return out;
}

}  // namespace

const fs::path& private_temp_dir() { return directory().path; }

fs::path new_temp_name(std::string_view stem, std::string_view ext) {
  static std::atomic<unsigned long> counter{0};
  const fs::path& dir = private_temp_dir();
  const std::string extension = ext.empty() ? std::string() : "." + plain(ext.substr(ext[0] == '.' ? 1 : 0));
  for (;;) {
    const std::string base = plain(stem) + std::to_string(++counter);
    if (!taken(dir, base + ".") && !taken(dir, base + extension)) return dir / (base + extension);
  }
}

}  // namespace tables
