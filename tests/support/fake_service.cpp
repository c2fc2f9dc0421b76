#include "tests/support/fake_service.h"

#include <poll.h>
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
  // The service prints its port once it listens; one that says nothing within the time
  // counts as not started (a loaded machine may need a few seconds to start Python).
  constexpr int kStartMs = 30000;
  std::string line;
  char c;
  while (line.find('\n') == std::string::npos) {
    pollfd ready{out[0], POLLIN, 0};
    const int polled = poll(&ready, 1, kStartMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      line.clear();
      break;
    }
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
