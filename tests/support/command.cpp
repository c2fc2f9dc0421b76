/*
 * Forks a child whose standard output feeds a pipe, reads that pipe to its end, and only then
 * collects the exit status.
 */
#include "tests/support/command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testing_support {

CommandResult run_command(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (argv.empty() || pipe(pipe_fds) != 0) return {-1, ""};
  const pid_t pid = fork();
  if (pid < 0) return {-1, ""};
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp needs a null pointer after the last argument.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // While the parent keeps its own write end open, read never reports the end of the output.
  close(pipe_fds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace testing_support
