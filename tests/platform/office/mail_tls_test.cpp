// The server addresses a mail connection accepts, and the URL each one becomes.
#include "platform/office/mail_tls.h"

#include <gtest/gtest.h>

#include "platform/office/mail_codes.h"

namespace {

using office::MailProtocol;

struct AddressCase {
  MailProtocol protocol;
  const char* server;
  const char* url;  // empty: refused
};

TEST(MailTls, ServerAddressesBecomeTlsUrls) {
  const AddressCase cases[] = {
      {MailProtocol::kSmtp, "mail.example.com", "smtps://mail.example.com"},
      {MailProtocol::kSmtp, "mail.example.com:465", "smtps://mail.example.com:465"},
      {MailProtocol::kSmtp, "mail.example.com:587", "smtp://mail.example.com:587"},
      {MailProtocol::kSmtp, "smtps://mail.example.com", "smtps://mail.example.com"},
      {MailProtocol::kSmtp, "SMTP://mail.example.com:2525/", "smtp://mail.example.com:2525"},
      {MailProtocol::kSmtp, "[::1]:2525", "smtp://[::1]:2525"},
      {MailProtocol::kSmtp, "127.0.0.1", "smtps://127.0.0.1"},
      {MailProtocol::kPop3, "pop.example.com", "pop3s://pop.example.com"},
      {MailProtocol::kPop3, "pop.example.com:995", "pop3s://pop.example.com:995"},
      {MailProtocol::kPop3, "pop.example.com:110", "pop3://pop.example.com:110"},
      {MailProtocol::kPop3, "pop3://pop.example.com", "pop3://pop.example.com"},
      // Refused: other schemes, paths, users, blanks, bad ports, empty.
      {MailProtocol::kSmtp, "", ""},
      {MailProtocol::kSmtp, "pop3s://mail.example.com", ""},
      {MailProtocol::kPop3, "smtp://pop.example.com", ""},
      {MailProtocol::kSmtp, "http://mail.example.com", ""},
      {MailProtocol::kSmtp, "mail.example.com/inbox", ""},
      {MailProtocol::kSmtp, "user@mail.example.com", ""},
      {MailProtocol::kSmtp, "mail example.com", ""},
      {MailProtocol::kSmtp, "mail.example.com\r\n", ""},
      {MailProtocol::kSmtp, "mail.example.com:0", ""},
      {MailProtocol::kSmtp, "mail.example.com:70000", ""},
      {MailProtocol::kSmtp, "mail.example.com:", ""},
      {MailProtocol::kSmtp, "mail.example.com:25x", ""},
      {MailProtocol::kSmtp, "[::1", ""},
      {MailProtocol::kSmtp, "-mail.example.com", ""},
  };
  for (const AddressCase& c : cases)
    EXPECT_EQ(office::mail_url(c.protocol, c.server), c.url) << "server \"" << c.server << "\"";
}

// Several curl results share one mail code: a server without TLS and a certificate that fails the
// check both give kMailTlsFailed. A result with no code of its own, like the strange reply in the
// last row, falls to kMailFailed.
TEST(MailTls, CurlResultsBecomeMailCodes) {
  const std::pair<CURLcode, int> cases[] = {
      {CURLE_OK, 0},
      {CURLE_COULDNT_CONNECT, office::kMailCannotConnect},
      {CURLE_OPERATION_TIMEDOUT, office::kMailTimedOut},
      {CURLE_USE_SSL_FAILED, office::kMailTlsFailed},
      {CURLE_PEER_FAILED_VERIFICATION, office::kMailTlsFailed},
      {CURLE_LOGIN_DENIED, office::kMailLoginFailed},
      {CURLE_UNSUPPORTED_PROTOCOL, office::kMailBadServer},
      {CURLE_WEIRD_SERVER_REPLY, office::kMailFailed},
  };
  // The curl text names the failing row, since the table has no names.
  for (auto [result, code] : cases) EXPECT_EQ(office::mail_code(result), code) << curl_easy_strerror(result);
}

TEST(MailTls, TheCaFileIsKeptForLaterConnections) {
  office::set_mail_ca_file("/tmp/ca.pem");
  EXPECT_EQ(office::mail_ca_file(), "/tmp/ca.pem");
  CURL* curl = curl_easy_init();
  ASSERT_NE(curl, nullptr);
  // The handle is prepared but no transfer is performed, so nothing has to listen on port 1;
  // CURLE_OK means that the options were accepted.
  EXPECT_EQ(office::apply_mail_tls(curl, MailProtocol::kSmtp, "smtps://127.0.0.1:1", 5), CURLE_OK);
  curl_easy_cleanup(curl);
  // The path stays set for the whole process, so it is cleared to keep later tests from connecting
  // with this CA file.
  office::set_mail_ca_file("");
  EXPECT_EQ(office::mail_ca_file(), "");
}

}  // namespace
