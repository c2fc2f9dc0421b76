// Fake xdg-open, xdg-mime, gio and lp first on PATH for the tests of the shell functions.
// Each records its name and its arguments exactly, and finds out whether it inherited
// the descriptor kWatchedDescriptor.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/work_dir.h"

namespace shell_testing {

inline constexpr int kWatchedDescriptor = 100;

// One call of a fake program: its name and its arguments.
struct Call {
  std::string program;
  std::vector<std::string> arguments;
  bool inherited_descriptor = false;
  std::string directory;
  friend bool operator==(const Call&, const Call&) = default;
};

class FakeDesktop {
 public:
  explicit FakeDesktop(const testing_support::WorkDir& dir) : dir_(dir.path()), bin_(dir.path() / "fake-bin") {
    std::filesystem::create_directories(bin_);
    for (const char* program : {"xdg-open", "xdg-mime", "gio", "lp"}) write_fake(program);
    saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin_.string() + ":" + saved_path_).c_str(), 1);
    ::setenv("QV_FAKE_LOG", (dir_ / "calls.log").c_str(), 1);
    set_mime("text/plain");
    set_default_application("editor.desktop");
    set_status("xdg-open", 0);
    ::setenv("QV_FAKE_GIO_MIME", "", 1);
  }
  ~FakeDesktop() {
    ::setenv("PATH", saved_path_.c_str(), 1);
    for (const char* v :
         {"QV_FAKE_LOG", "QV_FAKE_MIME", "QV_FAKE_DEFAULT", "QV_FAKE_GIO_MIME", "QV_FAKE_STATUS_xdg_open",
          "QV_FAKE_STATUS_lp", "QV_FAKE_STATUS_gio", "QV_FAKE_XDG_OPEN_SECONDS"})
      ::unsetenv(v);
  }
  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  void set_mime(const std::string& mime) { ::setenv("QV_FAKE_MIME", mime.c_str(), 1); }
  void set_default_application(const std::string& id) { ::setenv("QV_FAKE_DEFAULT", id.c_str(), 1); }
  // The lines "gio mime" prints after its first.
  void set_gio_mime(const std::string& listing) { ::setenv("QV_FAKE_GIO_MIME", listing.c_str(), 1); }
  // How long xdg-open runs before it ends, as an opener that runs the application does.
  void set_opener_seconds(int seconds) { ::setenv("QV_FAKE_XDG_OPEN_SECONDS", std::to_string(seconds).c_str(), 1); }
  void set_status(const std::string& program, int status) {
    std::string name = "QV_FAKE_STATUS_" + program;
    for (char& c : name)
      if (c == '-') c = '_';
    ::setenv(name.c_str(), std::to_string(status).c_str(), 1);
  }

  // The calls so far, in order.
  std::vector<Call> calls() const {
    std::ifstream in(dir_ / "calls.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Call> calls;
    std::string record;
    std::stringstream records(text.str());
    while (std::getline(records, record, '\x1e')) {
      std::vector<std::string> fields;
      std::stringstream fs(record);
      for (std::string f; std::getline(fs, f, '\x1f');) fields.push_back(f);
      if (fields.size() < 3) continue;
      Call call{fields[0], {fields.begin() + 3, fields.end()}, fields[1] == "leaked", fields[2]};
      calls.push_back(call);
    }
    return calls;
  }
  // The calls of one program.
  std::vector<Call> calls_of(const std::string& program) const {
    std::vector<Call> out;
    for (const Call& c : calls())
      if (c.program == program) out.push_back(c);
    return out;
  }

 private:
  void write_fake(const std::string& program) {
    const std::filesystem::path file = bin_ / program;
    std::ofstream out(file);
    std::string status_var = "QV_FAKE_STATUS_" + program;
    for (char& c : status_var)
      if (c == '-') c = '_';
    out << "#!/bin/sh\n"
           "if [ -e /proc/self/fd/"
        << kWatchedDescriptor
        << " ]; then fd=leaked; else fd=clean; fi\n"
           "{ printf '%s\\037%s\\037%s' '"
        << program
        << "' \"$fd\" \"$(pwd)\"\n"
           "  for a in \"$@\"; do printf '\\037%s' \"$a\"; done; printf '\\036'; } >> \"$QV_FAKE_LOG\"\n";
    if (program == "xdg-mime")
      out << "if [ \"$2\" = filetype ]; then printf '%s\\n' \"$QV_FAKE_MIME\"; fi\n"
             "if [ \"$2\" = default ]; then [ -n \"$QV_FAKE_DEFAULT\" ] && printf '%s\\n' \"$QV_FAKE_DEFAULT\"; fi\n";
    if (program == "gio")
      out << "if [ \"$1\" = mime ]; then printf 'Registered applications:\\n%s' \"$QV_FAKE_GIO_MIME\"; fi\n";
    if (program == "xdg-open") out << "sleep \"${QV_FAKE_XDG_OPEN_SECONDS:-0}\"\n";
    out << "exit ${" << status_var << ":-0}\n";
    out.close();
    std::filesystem::permissions(file, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  }

  std::filesystem::path dir_, bin_;
  std::string saved_path_;
};

// Opens a descriptor at kWatchedDescriptor that is not closed on exec, for as long as it lives.
class InheritableDescriptor {
 public:
  InheritableDescriptor() {
    const int fd = ::open("/dev/null", O_RDONLY);
    ::dup2(fd, kWatchedDescriptor);
    ::close(fd);
  }
  ~InheritableDescriptor() { ::close(kWatchedDescriptor); }
};

}  // namespace shell_testing
