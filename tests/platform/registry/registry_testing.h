// Points the user's and the machine's configuration directories into a test's working
// directory for as long as it lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace registry_testing {

class ScopedConfigDirs {
 public:
  explicit ScopedConfigDirs(const std::filesystem::path& base)
      : user_(base / "user-config"), machine_(base / "machine-config") {
    save("XDG_CONFIG_HOME", saved_home_);
    save("XDG_CONFIG_DIRS", saved_dirs_);
    ::setenv("XDG_CONFIG_HOME", user_.c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (machine_.string() + ":/etc/xdg").c_str(), 1);
  }
  ~ScopedConfigDirs() {
    restore("XDG_CONFIG_HOME", saved_home_);
    restore("XDG_CONFIG_DIRS", saved_dirs_);
  }
  ScopedConfigDirs(const ScopedConfigDirs&) = delete;
  ScopedConfigDirs& operator=(const ScopedConfigDirs&) = delete;

  const std::filesystem::path& user() const { return user_; }
  const std::filesystem::path& machine() const { return machine_; }
  // Makes the machine's roots unwritable for anyone: a plain file stands where their
  // directory would be.
  void block_machine() const {
    std::filesystem::create_directories(machine_);
    std::ofstream(machine_ / "qvreorg") << "not a directory";
  }

 private:
  static void save(const char* name, std::optional<std::string>& into) {
    if (const char* v = std::getenv(name)) into = v;
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::filesystem::path user_, machine_;
  std::optional<std::string> saved_home_, saved_dirs_;
};

}  // namespace registry_testing
