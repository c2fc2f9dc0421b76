// The web-service client: one SOAP 1.1 request posted over HTTPS and its answer. The server's
// certificate and host name are always verified (against the system's authorities or the CA
// file of the settings), TLS 1.2 at least, HTTPS only, no redirect followed (a redirect
// would carry a signed envelope elsewhere), answers above a size refused, and every call
// bounded by its time-outs. Over libcurl.
#pragma once

#include <cstddef>
#include <string>

namespace soap {

struct Settings {
  std::string ca_file;                // extra authorities (PEM); empty: the system's
  std::string proxy;                  // "host:port" or a URL; empty: the environment's
  long connect_timeout_seconds = 15;  // 0 or less: this default
  long total_timeout_seconds = 60;    // 0 or less: this default
  std::size_t max_answer_bytes = 32 << 20;
  std::string connect_to;  // for tests: "host:port:address:port", as curl's connect-to
  // Credentials, sent only over the verified TLS link: the server's and the proxy's. The
  // method: 2 digest, 3 NTLM, any other basic.
  int auth_method = 0;
  std::string user, password;
  int proxy_auth_method = 0;
  std::string proxy_user, proxy_password;
};

struct Answer {
  bool received = false;  // an HTTP answer came back (whatever its status)
  long status = 0;        // its HTTP status
  std::string body;
  std::string error;  // what went wrong when nothing (or not all) came back
};

class Client {
 public:
  virtual ~Client() = default;
  // Posts body (UTF-8) to url with Content-Type "text/xml; charset=utf-8" and the SOAPAction
  // header holding soap_action in double quotes.
  virtual Answer post(const std::string& url, const std::string& soap_action, const std::string& body) = 0;
};

// The client over libcurl.
class CurlClient : public Client {
 public:
  explicit CurlClient(Settings settings) : settings_(std::move(settings)) {}
  Answer post(const std::string& url, const std::string& soap_action, const std::string& body) override;

 private:
  Settings settings_;
};

}  // namespace soap
