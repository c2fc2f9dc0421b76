// A location's settings applied to the web-service client's: the address from host, port and
// base address, the time-out (0 keeps the client's default: a call is never unbounded), the
// proxy, and the credentials, which a location that is not secure never gets (they would
// travel in the clear).
#pragma once

#include <string>

#include "platform/soap/client.h"
#include "runtime/soapparm/soapparm.h"

class SoapLocationClient : public LocationClient {
 public:
  soap::Settings settings;
  std::string host;
  double port = 443;
  std::string baseurl = "/";
  double secure = 1;

  // "https://host[:port]baseurl"; empty for a location that is not secure, which the client
  // does not call.
  std::string address() const;

  void set_host(const std::string& h) override { host = h; }
  void set_port(double p) override { port = p; }
  void set_proxyserverhost(const std::string& h) override;
  void set_proxyserverport(double p) override;
  void set_baseurl(const std::string& url) override { baseurl = url; }
  void set_secure(double s) override { secure = s; }
  void set_timeout(double t) override { settings.total_timeout_seconds = t > 0 ? static_cast<long>(t) : 0; }
  void addproxyauthentication(double method, const std::string& realm, const std::string& user,
                              const std::string& password) override;
  void addauthentication(double method, const std::string& realm, const std::string& user,
                         const std::string& password) override;

 private:
  std::string proxy_host_;
  double proxy_port_ = 0;
  void update_proxy();
};
