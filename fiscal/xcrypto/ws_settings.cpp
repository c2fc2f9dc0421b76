/*
 * Holds the process-wide web-service settings and the replaceable maker of clients; with no maker
 * set, make_client builds a libcurl client from the settings as they stand at that moment.
 */
#include "fiscal/xcrypto/ws_settings.h"

namespace {

ClientMaker g_maker;

}  // namespace

WebServiceSettings& ws_settings() {
  static WebServiceSettings settings;
  return settings;
}

void set_client_maker(ClientMaker maker) { g_maker = std::move(maker); }

std::unique_ptr<soap::Client> make_client() {
  if (g_maker) return g_maker();
  return std::make_unique<soap::CurlClient>(ws_settings().client);
}

std::string https_address(const std::string& host, int port, const std::string& path) {
  return "https://" + host + (port == 443 ? "" : ":" + std::to_string(port)) + path;
}
