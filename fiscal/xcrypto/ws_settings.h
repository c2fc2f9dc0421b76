// Where the fiscal library's web-service calls go and how: the tax authority's and the
// central bank's hosts (no built-in value: the installation names them), the services'
// ports and paths, the service namespace, and the client's own settings. While a host is not
// set, a call to it sends nothing and gives its empty result with a progress line naming
// the setting.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/soap/client.h"

struct WebServiceSettings {
  std::string authority_host;    // the tax authority's e-invoice host
  std::string bank_host;         // the central bank's exchange-rate host
  std::string default_endpoint;  // the client's own endpoint, kept when "_dgiprueba.txt" exists
  std::string service_namespace = "http://dgi.gub.uy";
  int production_port = 443;
  std::string production_path = "/efactura/ws_efactura";
  int certification_port = 6443;
  std::string certification_path = "/efactura/ws_certificacion";
  int queries_port = 6440;
  std::string queries_path = "/efactura/ws_consultas";
  std::string bank_path = "/wscotizaciones/servlet/awsbcucotizaciones";
  soap::Settings client;
};

WebServiceSettings& ws_settings();

// Makes the web-service client of one call; the default makes the libcurl client with
// ws_settings().client. A maker that answers null stands for a client that cannot be made.
using ClientMaker = std::function<std::unique_ptr<soap::Client>()>;
void set_client_maker(ClientMaker maker);  // an empty maker puts the default back
std::unique_ptr<soap::Client> make_client();

// "https://host" with ":port" unless it is 443, then the path.
std::string https_address(const std::string& host, int port, const std::string& path);
