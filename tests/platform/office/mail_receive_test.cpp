// The mail component's receiving steps over its POP3 mailbox, against the tests' POP3
// server: what reaches the caller's variables, the attachment directory, the folder, and
// the logout.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/office/mail_component.h"
#include "platform/office/mail_tls.h"
#include "tests/platform/office/fake_pop3.h"
#include "tests/platform/office/mail_samples.h"
#include "tests/support/work_dir.h"

namespace {

using office::kDone;

// Walks one component through a whole session: calls before the login, a wrong and a right
// password, the folder, one message received, the empty mailbox and the logout. Steps depend on
// those before them, since receive() takes the message off the count.
TEST(MailReceive, TheComponentHandsTheMessageToTheCallersVariables) {
  testing_support::WorkDir dir;
  office::set_mail_ca_file(testing_support::pop3_certificates().ca);
  testing_support::FakePop3 server(dir / "server", "tls");
  ASSERT_GT(server.port(), 0);
  server.put("a1", testing_support::sample_message("../../x"));

  const char* data_home = std::getenv("XDG_DATA_HOME");
  // Copied, because the setenv below may invalidate the pointer getenv gave. Afterwards data_home
  // just tells whether the variable was set at all.
  const std::string previous = data_home ? data_home : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);  // the received ids are kept there
  office::MailComponent mail;
  names::Value from, to, cc, subject, text, sent, received;
  EXPECT_EQ(mail.receive(from, to, cc, subject, text, sent, received), office::kMailNotConnected);
  EXPECT_EQ(mail.changefolder("", 1, 1), office::kMailNotConnected);
  const std::string address = "pop3s://localhost:" + std::to_string(server.port());
  EXPECT_EQ(mail.loginpop3(address, "ana", "wrong", 0, 0, 5), office::kMailLoginFailed);
  ASSERT_EQ(mail.loginpop3(address, "ana", "secreto", 0, 0, 5), kDone);
  EXPECT_EQ(mail.count(), 1);
  EXPECT_EQ(mail.changefolder("INBOX", 1, 1), kDone);
  // POP3 knows a single mailbox, so "INBOX" is accepted and other folders do not exist.
  EXPECT_EQ(mail.changefolder("Enviados", 1, 1), office::kMailNoSuchFolder);

  // Made by the test before attachdir points to it, so receive() finds the directory in place.
  std::filesystem::create_directories(dir / "adjuntos");
  mail.attachdir = (dir / "adjuntos").string();
  ASSERT_EQ(mail.receive(from, to, cc, subject, text, sent, received), kDone);
  EXPECT_EQ(mail.error(), kDone);
  EXPECT_EQ(from, names::Value(std::string("Júlia Pereira <julia@example.org>")));
  EXPECT_EQ(cc, names::Value(std::string("María <maria@example.com>")));
  EXPECT_EQ(subject, names::Value(std::string("Pedido nº 1: café")));
  EXPECT_TRUE(std::holds_alternative<values::DateTime>(sent));
  EXPECT_TRUE(std::holds_alternative<values::DateTime>(received));
  EXPECT_TRUE(dir.exists("adjuntos/x")) << "the attachment named \"../../x\" stays inside the directory";
  EXPECT_TRUE(dir.exists("adjuntos/informe.pdf"));
  // The one message has been handed out: the count falls from 1 to 0 and the next receive()
  // answers kMailNoMessage, which differs from the kMailNotConnected that follows the logout.
  EXPECT_EQ(mail.count(), 0);
  EXPECT_EQ(mail.receive(from, to, cc, subject, text, sent, received), office::kMailNoMessage);

  EXPECT_EQ(mail.logout(), kDone);
  EXPECT_EQ(mail.count(), 0);
  EXPECT_EQ(mail.receive(from, to, cc, subject, text, sent, received), office::kMailNotConnected);
  EXPECT_TRUE(std::filesystem::exists(dir / "qvreorg" / "pop3"));
  // The environment belongs to the whole process, so later tests must find it as it was; a
  // variable that was not set is removed, not left empty.
  if (data_home) setenv("XDG_DATA_HOME", previous.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  office::set_mail_ca_file("");
}

}  // namespace
