/*
 * Turns a server address into a libcurl URL, puts the connection rules on a handle and translates
 * libcurl results into mail codes. mail_url picks a scheme from the protocol's pair, and
 * apply_mail_tls restricts the handle to that same pair, so both calls need the same MailProtocol.
 * The CA file path is one string for the whole process, read each time apply_mail_tls runs, so a
 * new path counts from the next call on.
 */
#include "platform/office/mail_tls.h"

#include <cctype>
#include <charconv>

#include "platform/office/mail_codes.h"
#include "platform/office/spreadsheet_component.h"

namespace office {
namespace {

struct Schemes {
  const char* tls;    // implicit TLS
  const char* plain;  // must turn to TLS
  int tls_port;
};

Schemes schemes(MailProtocol protocol) {
  if (protocol == MailProtocol::kSmtp) return {"smtps", "smtp", 465};
  return {"pop3s", "pop3", 995};
}

bool host_name(const std::string& host) {
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
  // The bytes are taken as unsigned char because std::isalnum is undefined for negative values,
  // which a plain char may hold.
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '-' && c != '.') return false;
  return true;
}

bool ipv6_literal(const std::string& host) {
  // Four characters make the shortest literal, "[::]". Only the brackets and the character set are
  // checked, not how the digits are grouped.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  for (size_t i = 1; i + 1 < host.size(); ++i) {
    unsigned char c = host[i];
    if (!std::isxdigit(c) && c != ':' && c != '.') return false;
  }
  return true;
}

// The port after the host, 0 when none is given, -1 when it is not a port.
int port_of(const std::string& text) {
  if (text.empty()) return 0;
  if (text.size() > 5) return -1;
  int port = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The end check refuses trailing characters, as in "25x". Port 0 must be refused here because 0
  // already means that no port was given.
  if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return -1;
  return port;
}

std::string to_lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string& ca_file() {
  static std::string path;
  return path;
}

}  // namespace

std::string mail_url(MailProtocol protocol, const std::string& server) {
  const Schemes s = schemes(protocol);
  std::string rest = server;
  std::string scheme;
  if (size_t sep = rest.find("://"); sep != std::string::npos) {
    scheme = to_lower(rest.substr(0, sep));
    if (scheme != s.tls && scheme != s.plain) return {};
    rest = rest.substr(sep + 3);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
  }
  std::string host = rest;
  std::string port_text;
  // The colons inside the brackets belong to the address, so the port is looked for only after
  // ']': "[::1]:995" gives the host "[::1]" and the port text "995".
  if (!rest.empty() && rest.front() == '[') {
    size_t close = rest.find(']');
    if (close == std::string::npos) return {};
    host = rest.substr(0, close + 1);
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') return {};
      port_text = rest.substr(close + 2);
      if (port_text.empty()) return {};
    }
    if (!ipv6_literal(host)) return {};
  } else {
    if (size_t colon = rest.find(':'); colon != std::string::npos) {
      host = rest.substr(0, colon);
      port_text = rest.substr(colon + 1);
      // A colon with nothing after it is refused here, since port_of would read the empty text as
      // "no port given".
      if (port_text.empty()) return {};
    }
    if (!host_name(host)) return {};
  }
  const int port = port_of(port_text);
  if (port < 0) return {};
  // For SMTP, "host" and "host:465" get smtps and "host:587" gets smtp. A scheme the caller wrote
  // is kept whatever the port.
  if (scheme.empty()) scheme = (port == 0 || port == s.tls_port) ? s.tls : s.plain;
  std::string url = scheme + "://" + host;
  if (port > 0) url += ":" + std::to_string(port);
  return url;
}

void set_mail_ca_file(const std::string& path) { ca_file() = path; }
const std::string& mail_ca_file() { return ca_file(); }

CURLcode apply_mail_tls(CURL* curl, MailProtocol protocol, const std::string& url, long timeout_seconds) {
  const Schemes s = schemes(protocol);
  const std::string allowed = std::string(s.tls) + "," + s.plain;
  // This bounds each wait, not the whole transfer: a message that keeps arriving at one byte a
  // second or more may take longer.
  const long wait = timeout_seconds > 0 ? timeout_seconds : 30L;
  CURLcode rc = CURLE_OK;
  // After the first refused option the remaining ones are skipped, so rc still holds that first
  // failure at the end. Numbers are passed as long because curl_easy_setopt is variadic and reads
  // them as long.
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl_easy_setopt(curl, option, value);
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, allowed.c_str());
  set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ca_file().empty()) set(CURLOPT_CAINFO, ca_file().c_str());
  set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT, wait);
  set(CURLOPT_SERVER_RESPONSE_TIMEOUT, wait);
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, wait);
  return rc;
}

int mail_code(CURLcode result) {
  switch (result) {
    case CURLE_OK:
      return kDone;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return kMailBadServer;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return kMailCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return kMailTimedOut;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return kMailTlsFailed;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
      return kMailLoginFailed;
    case CURLE_SEND_ERROR:
      return kMailRefused;
    case CURLE_FILESIZE_EXCEEDED:
      return kMailTooLarge;
    // Everything without a code of its own ends here, such as the write error libcurl reports when
    // a write callback stops a transfer.
    default:
      return kMailFailed;
  }
}

}  // namespace office
