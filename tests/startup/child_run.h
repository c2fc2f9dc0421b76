// Whole unattended runs of the program in a child process, so that a test sees how the
// process ends: its exit status after every static object has gone, or the signal that
// killed it.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/desktop/errors.h"
#include "platform/desktop/qt_dialogs.h"
#include "startup/entry.h"

namespace testing_support {

struct ChildRun {
  int signal = 0;      // the signal that ended the child, 0 when it exited
  int status = -1;     // its exit status
  std::string output;  // standard output and standard error together
};

// Runs "qvreorg -NOGUI" in dir (whose odbc.ini the run uses) in a child process, after
// prepare; the child ends through exit(), as the program does.
inline ChildRun run_child(const std::filesystem::path& dir, const std::function<void()>& prepare = {}) {
  const std::filesystem::path out = dir / "run.out";
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::filesystem::current_path(dir);
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    if (prepare) prepare();
    desktop::UnattendedDialogs unattended;
    desktop::set_dialogs(&unattended);
    int status = 100;
    try {
      status = menu("-NOGUI");
    } catch (const desktop::ProgramEnd& end) {
      status = end.status;
    }
    desktop::set_dialogs(nullptr);
    std::cout.flush();
    std::exit(status);
  }
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  ChildRun run;
  if (WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

}  // namespace testing_support
