// The rules every mail connection follows, SMTP and POP3 alike: TLS always, the server's
// certificate and host name verified, a bounded wait. A user name and password never go
// over a link that is not encrypted: without TLS the connection fails before any login.
//
// Server addresses (blanks at either end are the caller's to trim):
//   "host"                  implicit TLS on the protocol's TLS port: SMTPS 465, POP3S 995
//   "host:port"             port 465 (SMTP) or 995 (POP3): implicit TLS; any other port:
//                           a plain connection that must turn to TLS (STARTTLS, STLS)
//   "smtps://host[:port]"   implicit TLS (465 unless given); "pop3s://..." likewise (995)
//   "smtp://host[:port]"    STARTTLS required (25 unless given); "pop3://..." STLS (110)
// The host is a name of letters, digits, '-' and '.', or an IPv6 address in brackets;
// anything else (a path, a user name with '@', blanks, control characters, the other
// protocol's scheme) is refused.
//
// Certificates: verified against the system's trust store, or against the one CA file
// set_mail_ca_file names (a company's own CA; the tests' throw-away one).
#pragma once

#include <curl/curl.h>

#include <string>

namespace office {

enum class MailProtocol { kSmtp, kPop3 };

// The URL of the server for libcurl ("smtps://host:465", "smtp://host:587", ...), without a
// path; empty when the address is refused.
std::string mail_url(MailProtocol protocol, const std::string& server);

// The CA file every later mail connection verifies servers against; empty for the
// system's trust store (the default).
void set_mail_ca_file(const std::string& path);
const std::string& mail_ca_file();

// Sets the handle's URL to url (as mail_url made it, with any path the caller adds) and the
// rules above: only the protocol's two schemes, TLS required (CURLUSESSL_ALL), TLS 1.2 at
// least, peer and host verified, the CA file, no signals, and timeout_seconds (30 when not
// above 0) for the connection, for each answer of the server and for a stalled transfer.
// Answers CURLE_OK or the first option that libcurl refused.
CURLcode apply_mail_tls(CURL* curl, MailProtocol protocol, const std::string& url, long timeout_seconds);

// The mail code (mail_codes.h) of a libcurl result: kDone for CURLE_OK.
int mail_code(CURLcode result);

}  // namespace office
