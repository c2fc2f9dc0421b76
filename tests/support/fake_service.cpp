#include "tests/support/fake_service.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/command.h"

namespace testing_support {

FakeService::FakeService(const std::string& script, const std::string& folder, const std::string& certificate,
                         const std::string& key) {
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl(kSystemPython, "python3", script.c_str(), folder.c_str(), certificate.c_str(), key.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (line.find('\n') == std::string::npos) {
    const ssize_t n = read(out[0], &c, 1);
    if (n == 1)
      line += c;
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(out[0]);
  port_ = std::atoi(line.c_str());
}

FakeService::~FakeService() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace testing_support
