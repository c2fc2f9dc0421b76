/*
 * Runs a mail sink as a child Python process and reads back what it stored. The constructor starts
 * the script and waits for the port number it prints; the destructor closes its standard input,
 * signals it and reaps it. Messages and logins come back through files in the folder given to the
 * child, so message() and logins() show what has been written by then.
 */
#include "tests/support/smtp_sink.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>

#include "tests/support/command.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {

bool openssl(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"openssl"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_command(argv).status == 0;
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

}  // namespace

TestCertificates make_test_certificates(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string d = folder.string();
  // The chain stops at the first command that fails. The x509 step needs -copy_extensions, as it
  // would otherwise drop the subjectAltName that the request carries.
  const bool made =
      openssl({"req", "-x509", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key", "-out",
               d + "/ca.pem", "-days", "2", "-subj", "/CN=Mail Test CA"}) &&
      openssl({"req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/server.key", "-subj",
               "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-out",
               d + "/server.csr"}) &&
      openssl({"x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.pem", "-CAkey", d + "/ca.key",
               "-CAcreateserial", "-days", "2", "-copy_extensions", "copy", "-out", d + "/server.pem"}) &&
      openssl({"req", "-x509", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/other.key", "-out",
               d + "/other.pem", "-days", "2", "-subj", "/CN=Another CA"});
  if (!made) return {};
  return {d + "/ca.pem", d + "/server.pem", d + "/server.key", d + "/other.pem"};
}

SmtpSink::SmtpSink(const fs::path& folder, Mode mode, const TestCertificates& certificates) : folder_(folder) {
  fs::create_directories(folder_);
  int out[2];
  int in[2];
  if (pipe(out) != 0) return;
  if (pipe(in) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  const char* mode_name = mode == Mode::kTls ? "tls" : mode == Mode::kStartTls ? "starttls" : "plain";
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(in[0], STDIN_FILENO);
    close(out[0]);
    close(out[1]);
    close(in[0]);
    // Were the child to keep this write end, it would never see its own standard input end.
    close(in[1]);
    execl(kSystemPython, "python3", QV_SMTP_SINK, folder_.c_str(), mode_name, certificates.certificate.c_str(),
          certificates.key.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this end open here, a child that died early would not end the pipe, and the loop below
  // would wait out its deadline.
  close(out[1]);
  close(in[0]);
  to_sink_ = in[1];
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
  // The port line, within ten seconds.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[64];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  // A line cut off by the deadline or by the end of the pipe leaves port_ at 0.
  if (line.find('\n') != std::string::npos) port_ = std::atoi(line.c_str());
}

SmtpSink::~SmtpSink() {
  if (to_sink_ >= 0) close(to_sink_);
  // With no child pid_ is -1, and kill() with -1 would signal every process this one may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::map<std::string, std::vector<std::string>> SmtpSink::message(int n) const {
  std::map<std::string, std::vector<std::string>> fields;
  std::ifstream in(folder_ / (std::to_string(n) + ".message"), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The first = ends the key, so a value may hold more of them: text=a=b gives text the value
    // a=b.
    fields[line.substr(0, eq)].push_back(unescape(line.substr(eq + 1)));
  }
  return fields;
}

std::string SmtpSink::logins() const {
  std::ifstream in(folder_ / "logins", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
