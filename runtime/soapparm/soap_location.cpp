/*
 * Turns a location's settings into what the web-service client needs: an https address put
 * together on request, a proxy text and the credentials. The proxy setters store their part and
 * rebuild the proxy text at once. secure has to be set before addauthentication, which drops the
 * credentials while it is not 1.
 */
#include "runtime/soapparm/soap_location.h"

std::string SoapLocationClient::address() const {
  if (secure != 1 || host.empty()) return "";
  const int p = static_cast<int>(port);
  std::string path = baseurl.empty() ? "/" : baseurl;
  if (path[0] != '/') path = "/" + path;
  return "https://" + host + (p > 0 && p != 443 ? ":" + std::to_string(p) : "") + path;
}

void SoapLocationClient::update_proxy() {
  // Host and port arrive in separate calls, so each rebuilds the whole text; without a host the
  // port has no effect.
  settings.proxy = proxy_host_.empty()
                       ? ""
                       : proxy_host_ + (proxy_port_ > 0 ? ":" + std::to_string(static_cast<int>(proxy_port_)) : "");
}

void SoapLocationClient::set_proxyserverhost(const std::string& h) {
  proxy_host_ = h;
  update_proxy();
}

void SoapLocationClient::set_proxyserverport(double p) {
  proxy_port_ = p;
  update_proxy();
}

void SoapLocationClient::addproxyauthentication(double method, const std::string&, const std::string& user,
                                                const std::string& password) {
  settings.proxy_auth_method = static_cast<int>(method);
  settings.proxy_user = user;
  settings.proxy_password = password;
}

void SoapLocationClient::addauthentication(double method, const std::string&, const std::string& user,
                                           const std::string& password) {
  if (secure != 1) return;  // never over a link in the clear
  settings.auth_method = static_cast<int>(method);
  settings.user = user;
  settings.password = password;
}
