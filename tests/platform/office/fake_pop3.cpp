/*
 * Runs a mail server for tests as a Python child process, with certificates made by the openssl
 * command. The certificates are made once per test program and shared by all servers; the
 * constructor picks a pair, forks, and waits for the child to print its port. From then on the two
 * sides meet in the folder: messages are files under mail, and the commands received are read from
 * a log. The destructor ends the child and reaps it.
 */
#include "tests/platform/office/fake_pop3.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/support/command.h"

namespace testing_support {

namespace {

bool openssl(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"openssl"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv).status == 0;
}

// Both server certificates are for localhost, so only the issuer tells them apart: a client that
// trusts c.ca accepts the one it signed and refuses the self-signed one.
Pop3Certificates make_certificates() {
  // An array and not a constant string, because mkdtemp() writes the final name over the X
  // characters.
  char pattern[] = "/tmp/qv-pop3-certs-XXXXXX";
  const std::string dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
  Pop3Certificates c{dir + "/ca.pem", dir + "/server.pem", dir + "/server.key", dir + "/self.pem", dir + "/self.key"};
  const std::string ca_key = dir + "/ca.key", csr = dir + "/server.csr", ext = dir + "/server.ext";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openssl reads it.
  std::ofstream(ext) << "subjectAltName=DNS:localhost\n";
  const std::vector<std::string> ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  openssl(with({"req", "-x509"}, with(ec, {"-keyout", ca_key, "-subj", "/CN=Test mail CA", "-days", "2", "-out", c.ca})));
  openssl(with({"req"}, with(ec, {"-keyout", c.trusted_key, "-subj", "/CN=localhost", "-out", csr})));
  // Needs the authority's certificate and key and the signing request, so it comes after the two
  // calls above.
  openssl({"x509", "-req", "-in", csr, "-CA", c.ca, "-CAkey", ca_key, "-CAcreateserial", "-days", "2", "-extfile", ext,
           "-out", c.trusted});
  openssl(with({"req", "-x509"}, with(ec, {"-keyout", c.untrusted_key, "-subj", "/CN=localhost", "-addext",
                                           "subjectAltName=DNS:localhost", "-days", "2", "-out", c.untrusted})));
  return c;
}

}  // namespace

const Pop3Certificates& pop3_certificates() {
  // Made at the first call, removed when the test program ends.
  static const struct Made {
    Pop3Certificates certificates = make_certificates();
    ~Made() {
      // Takes the error instead of letting remove_all() throw out of a destructor.
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(certificates.ca).parent_path(), ec);
    }
  } made;
  return made.certificates;
}

FakePop3::FakePop3(const std::filesystem::path& folder, const std::string& mode, bool trusted) : folder_(folder) {
  std::filesystem::create_directories(folder / "mail");
  // Done before the fork, so the time openssl takes does not count against the wait for the port.
  const Pop3Certificates& c = pop3_certificates();
  const std::string cert = trusted ? c.trusted : c.untrusted, key = trusted ? c.trusted_key : c.untrusted_key;
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(kSystemPython, "python3", QV_FAKE_POP3, folder.c_str(), cert.c_str(), key.c_str(), mode.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl() fails. A plain exit() would run the static destructors inherited
    // from the parent and delete the certificates it is still using.
    _exit(127);
  }
  // With the parent's copy of the write end open, read() would never report the end of the file if
  // the child died early.
  close(out[1]);
  // The port on the first line, within twenty seconds (a loaded machine starts Python slowly).
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    // A timeout or an interrupted wait goes back to the top, where the time left is worked out
    // again.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[64];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  // Port 0 means that no full line arrived. The conversion stops at the line end, so "38211\n"
  // gives 38211.
  port_ = line.find('\n') == std::string::npos ? 0 : std::atoi(line.c_str());
}

FakePop3::~FakePop3() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Allows about two seconds, 100 waits of 20 ms, for an orderly end before SIGKILL, which cannot
  // be ignored.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void FakePop3::put(const std::string& uid, const std::string& message) const {
  std::ofstream(folder_ / "mail" / uid, std::ios::binary) << message;
}

std::vector<std::string> FakePop3::uids() const {
  std::vector<std::string> list;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "mail"))
    list.push_back(entry.path().filename().string());
  std::sort(list.begin(), list.end());
  return list;
}

std::vector<std::string> FakePop3::commands() const {
  std::vector<std::string> list;
  // If the log does not exist yet, the stream fails to open and the list is empty.
  std::ifstream in(folder_ / "commands.log");
  for (std::string line; std::getline(in, line);) list.push_back(line);
  return list;
}

}  // namespace testing_support
