// A fake web service for the tests: the fiscal library's fake authority (a Python HTTPS
// server on the loopback interface) started with a folder and a certificate, running while
// the object lives. It records its requests in the folder and answers as the folder says.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

class FakeService {
 public:
  // Starts script (run by the system's python3) as "script FOLDER CERT.pem KEY" and reads the
  // port it serves on; port() is 0 when it did not start.
  FakeService(const std::string& script, const std::string& folder, const std::string& certificate,
              const std::string& key);
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
