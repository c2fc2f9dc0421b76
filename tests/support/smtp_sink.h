// The tests' mail sink (smtp_sink.py, run by the system's python3 with aiosmtpd) on the
// loopback interface, running while the object lives and ended on every path; and the
// throw-away certificates its TLS uses.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Made by openssl in a folder: a CA, a server certificate for 127.0.0.1 and "localhost"
// signed by it, and a second CA that signed nothing (a trust store that must not accept
// the server).
struct TestCertificates {
  std::string ca;
  std::string certificate;
  std::string key;
  std::string other_ca;
};
// Fields are empty when openssl failed.
TestCertificates make_test_certificates(const std::filesystem::path& folder);

class SmtpSink {
 public:
  enum class Mode { kTls, kStartTls, kPlain };  // TLS at once; STARTTLS offered; no TLS at all

  // Starts the sink keeping its messages in folder; port() is 0 when it did not answer
  // within ten seconds.
  SmtpSink(const std::filesystem::path& folder, Mode mode, const TestCertificates& certificates);
  ~SmtpSink();
  SmtpSink(const SmtpSink&) = delete;
  SmtpSink& operator=(const SmtpSink&) = delete;

  int port() const { return port_; }

  // Message n (1, 2, ...) as the sink recorded it: each key with its values in order
  // ("rcpt", "header.to", "attachment", "saved", "text", ...). Empty when there is no such
  // message.
  std::map<std::string, std::vector<std::string>> message(int n) const;
  // The login attempts, one line each ("PLAIN tls").
  std::string logins() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int to_sink_ = -1;  // its standard input: it ends when this closes
  int port_ = 0;
};

}  // namespace testing_support
