// The tests' POP3 server (fake_pop3.py, run by the system's python3) on the loopback
// interface, over TLS with certificates made for the test run: running while the object
// lives, killed when it goes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Certificates made once per test run with openssl, in a private folder: a CA, a server
// certificate for "localhost" that it signed, and a self-signed one for "localhost" that
// no one trusts.
struct Pop3Certificates {
  std::string ca;                  // the CA's certificate (PEM), for set_mail_ca_file
  std::string trusted, trusted_key;
  std::string untrusted, untrusted_key;
};
const Pop3Certificates& pop3_certificates();

class FakePop3 {
 public:
  // Serves folder/mail; mode "tls" (POP3S), "stls", "plain" (no TLS at all) or "mute" (a
  // server that never answers). port() is 0 when it did not start within a few seconds.
  FakePop3(const std::filesystem::path& folder, const std::string& mode, bool trusted = true);
  ~FakePop3();
  FakePop3(const FakePop3&) = delete;
  FakePop3& operator=(const FakePop3&) = delete;

  int port() const { return port_; }
  // Adds a message under its unique id.
  void put(const std::string& uid, const std::string& message) const;
  // The unique ids of the messages left on the server.
  std::vector<std::string> uids() const;
  // The commands it was sent, "tls USER ana", ...
  std::vector<std::string> commands() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
