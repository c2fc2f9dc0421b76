// The mail component's sending side against the tests' aiosmtpd sink on the loopback
// interface, with certificates made for the test: what the sink received is the check.
#include "platform/office/mail_component.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>

#include "platform/office/mail_tls.h"
#include "tests/support/command.h"
#include "tests/support/smtp_sink.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SmtpSink;

// sha256sum prints the digest, blanks and then the file name, so the text before the first blank
// is the digest.
std::string sha256_of(const fs::path& file) {
  const std::string out = testing_support::run_command({"sha256sum", file.string()}).output;
  return out.substr(0, out.find(' '));
}

// Runs each test against a sink of its own, while the certificates are made once for the whole
// suite and shared through static pointers. A test calls start() first, since server() and login
// addresses built from it need the sink's port. The trusted CA is a setting of the whole process,
// so SetUp sets it anew and TearDown clears it; a test may change it in between.
class MailSend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    folder_ = new fs::path(fs::temp_directory_path() / ("qvmailcerts-" + std::to_string(getpid())));
    certificates_ = new testing_support::TestCertificates(testing_support::make_test_certificates(*folder_));
  }
  static void TearDownTestSuite() {
    // With an error code remove_all reports a failure instead of throwing, so the two deletes
    // below still run.
    std::error_code ec;
    fs::remove_all(*folder_, ec);
    delete certificates_;
    delete folder_;
  }
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs without
    // certificates.
    ASSERT_FALSE(certificates_->ca.empty()) << "openssl made no certificates";
    office::set_mail_ca_file(certificates_->ca);
  }
  void TearDown() override { office::set_mail_ca_file(""); }

  // A sink of the mode, running until the test ends.
  SmtpSink& start(SmtpSink::Mode mode) {
    sink_ = std::make_unique<SmtpSink>(dir_ / "sink", mode, *certificates_);
    // EXPECT rather than ASSERT: the ASSERT macros return without a value, which a function
    // returning a reference cannot do.
    EXPECT_NE(sink_->port(), 0) << "the sink did not start";
    return *sink_;
  }
  std::string server(const std::string& scheme = "") const {
    return scheme + "127.0.0.1:" + std::to_string(sink_->port());
  }
  // Logs in with a fixed sender and user, so a test varies just the address or the password; the
  // last argument is the time limit.
  int login(office::MailComponent& mail, const std::string& address, const std::string& password = "secret") {
    return mail.loginsmtp(address, "Ventas", "ventas@example.com", "user", password, 10);
  }

  static fs::path* folder_;
  static testing_support::TestCertificates* certificates_;
  testing_support::WorkDir dir_;
  // Declared after dir_, so it is destroyed first, while the work directory that holds its folder
  // still exists.
  std::unique_ptr<SmtpSink> sink_;
};

fs::path* MailSend::folder_ = nullptr;
testing_support::TestCertificates* MailSend::certificates_ = nullptr;

TEST_F(MailSend, DeliversOverTlsWithCcAndAttachmentsAndBccOnlyInTheEnvelope) {
  SmtpSink& sink = start(SmtpSink::Mode::kTls);
  std::string binary;
  // 7919 leaves 239 modulo 256, an odd step, so every 256 bytes run through all byte values: 0,
  // 239, 222 and so on. NUL, CR and LF are among them, which a transfer that treats the attachment
  // as text would damage.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 7919) % 256);
  dir_.write("datos.bin", binary);
  dir_.write("pedido 12.pdf", "%PDF-1.4 not really\n");
  dir_.write("nota \"final\" ñ.txt", "nota\n");
  office::MailComponent mail;
  ASSERT_EQ(login(mail, "smtps://" + server()), office::kDone);
  // The separators come with and without blanks around them, and the names hold blanks, quotes and
  // a letter that is not ASCII: splitting must trim the ends but leave the inside of a name alone.
  const std::string attachments = (dir_ / "datos.bin").string() + " ; " + (dir_ / "pedido 12.pdf").string() + ";" +
                                  (dir_ / "nota \"final\" ñ.txt").string();
  ASSERT_EQ(mail.send("Ana Pérez <ana@example.com>", "carlos@example.com", "oculto@example.com",
                      "Pedido nº 12", "Línea 1\nLínea 2\n", attachments),
            office::kDone);
  EXPECT_EQ(mail.error(), office::kDone);

  auto got = sink.message(1);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got["mail_from"], std::vector<std::string>{"ventas@example.com"});
  // The envelope names all three recipients, the hidden one included; without it there the server
  // would not deliver that copy.
  EXPECT_EQ(got["rcpt"], (std::vector<std::string>{"ana@example.com", "carlos@example.com", "oculto@example.com"}));
  EXPECT_EQ(got["header.to"], std::vector<std::string>{"Ana Pérez <ana@example.com>"});
  EXPECT_EQ(got["header.cc"], std::vector<std::string>{"carlos@example.com"});
  EXPECT_EQ(got["header.from"], std::vector<std::string>{"Ventas <ventas@example.com>"});
  EXPECT_EQ(got["header.subject"], std::vector<std::string>{"Pedido nº 12"});
  // count() rather than [], because [] would add the key it looks for.
  EXPECT_EQ(got.count("header.bcc"), 0u);
  // Looks through all the headers, not just Bcc, since the hidden address must not show up under
  // another name either.
  for (const auto& [key, values] : got) {
    if (key.rfind("header.", 0) != 0) continue;
    for (const std::string& v : values) EXPECT_EQ(v.find("oculto"), std::string::npos) << key;
  }
  ASSERT_EQ(got["text"].size(), 1u);
  EXPECT_EQ(got["text"][0], "Línea 1\nLínea 2\n");
  // Each entry is name, type and digest. The digest is taken from the file on disk, so equality
  // shows that the bytes survived encoding and decoding.
  EXPECT_EQ(got["attachment"],
            (std::vector<std::string>{"datos.bin|application/octet-stream|" + sha256_of(dir_ / "datos.bin"),
                                      "pedido 12.pdf|application/pdf|" + sha256_of(dir_ / "pedido 12.pdf"),
                                      "nota \"final\" ñ.txt|text/plain|" + sha256_of(dir_ / "nota \"final\" ñ.txt")}));
  EXPECT_EQ(got["header.mime-version"], std::vector<std::string>{"1.0"});
  EXPECT_EQ(got["tls"], std::vector<std::string>{"1"});
  // The sink marks each login with the kind of connection it came over; one " plain" would mean a
  // password sent before TLS was up.
  EXPECT_NE(sink.logins().find(" tls"), std::string::npos);
  EXPECT_EQ(sink.logins().find(" plain"), std::string::npos);
}

TEST_F(MailSend, TurnsToTlsOnAPlainPortBeforeLoggingIn) {
  SmtpSink& sink = start(SmtpSink::Mode::kStartTls);
  for (const std::string& address : {server("smtp://"), server()}) {
    office::MailComponent mail;
    ASSERT_EQ(login(mail, address), office::kDone) << address;
  }
  office::MailComponent mail;
  ASSERT_EQ(login(mail, server()), office::kDone);
  ASSERT_EQ(mail.send("ana@example.com", "", "", "Hola", "Texto", ""), office::kDone);
  // The logins before sent no mail, so the first message the sink holds is the one just sent.
  EXPECT_EQ(sink.message(1)["tls"], std::vector<std::string>{"1"});
  EXPECT_EQ(sink.logins().find(" plain"), std::string::npos);
}

TEST_F(MailSend, RefusesAServerWithoutTlsAndSendsNoPassword) {
  SmtpSink& sink = start(SmtpSink::Mode::kPlain);
  office::MailComponent mail;
  EXPECT_EQ(login(mail, server("smtp://")), office::kMailTlsFailed);
  EXPECT_EQ(mail.error(), office::kMailTlsFailed);
  // A failed login leaves the component unconnected, so the send is refused with its own code
  // instead of trying the server again.
  EXPECT_EQ(mail.send("ana@example.com", "", "", "Hola", "Texto", ""), office::kMailNotConnected);
  // The sink's own record is the proof: the code alone would not show whether the password had
  // already gone out.
  EXPECT_EQ(sink.logins(), "");
  EXPECT_TRUE(sink.message(1).empty());
}

TEST_F(MailSend, RefusesACertificateItsTrustStoreDoesNotAccept) {
  SmtpSink& sink = start(SmtpSink::Mode::kTls);
  // Replaces the CA from SetUp with one that did not sign the sink's certificate. The check comes
  // before the credentials, so the sink must see no login.
  office::set_mail_ca_file(certificates_->other_ca);
  office::MailComponent mail;
  EXPECT_EQ(login(mail, server("smtps://")), office::kMailTlsFailed);
  office::set_mail_ca_file("");  // the system's store knows nothing of the test's CA either
  EXPECT_EQ(login(mail, server("smtps://")), office::kMailTlsFailed);
  EXPECT_EQ(sink.logins(), "");
}

// One component goes through all the steps in order: a send before any login, refused logins, a
// good login, refused sends, a good send and the logout. The order matters, because each step also
// shows that the failures before it left the component usable.
TEST_F(MailSend, AnswersTheLoginsAndSendsFailuresAsCodes) {
  start(SmtpSink::Mode::kTls);
  office::MailComponent mail;
  EXPECT_EQ(mail.send("ana@example.com", "", "", "Hola", "Texto", ""), office::kMailNotConnected);
  EXPECT_EQ(login(mail, "smtps://" + server(), "wrong"), office::kMailLoginFailed);
  EXPECT_EQ(login(mail, "http://" + server()), office::kMailBadServer);
  EXPECT_EQ(mail.loginsmtp("smtps://" + server(), "Ventas", "ventas", "user", "secret", 10), office::kMailBadHeader);
  // The wrong password above did reach the server, so the record may already hold an entry.
  // Comparing with this copy shows that the refused logins below add nothing to it.
  const std::string tried = sink_->logins();
  // One line break in each of the four values in turn. Passed on, it would end the header or
  // command line and let the rest count as a new one, as in "QUIT"; a lone LF must be refused just
  // like CRLF.
  for (const auto& [name, address, user, password] : std::vector<std::array<std::string, 4>>{
           {"Ventas\r\nBcc: x@example.com", "ventas@example.com", "user", "secret"},
           {"Ventas", "ventas@example.com\r\nRCPT TO:<x@example.com>", "user", "secret"},
           {"Ventas", "ventas@example.com", "user\r\nQUIT", "secret"},
           {"Ventas", "ventas@example.com", "user", "secret\nQUIT"}})
    EXPECT_EQ(mail.loginsmtp("smtps://" + server(), name, address, user, password, 10), office::kMailBadHeader)
        << user << " " << password;
  EXPECT_EQ(sink_->logins(), tried) << "nothing was tried with a refused login";
  ASSERT_EQ(login(mail, "smtps://" + server()), office::kDone);

  struct Case {
    const char* to;
    const char* cc;
    const char* bcc;
    const char* subject;
    std::string attachments;
    int code;
  };
  // Rows with line breaks or malformed addresses answer kMailBadHeader. Lists that parse but name
  // no one, such as " ; ", answer kMailNoRecipient, and a missing file or a directory given as an
  // attachment answers kMailBadAttachment.
  const Case cases[] = {
      {"ana@example.com\r\nBcc: x@example.com", "", "", "Hola", "", office::kMailBadHeader},
      {"ana@example.com", "carlos@example.com\n", "", "Hola", "", office::kMailBadHeader},
      {"ana@example.com", "", "x@example.com\rRCPT TO:<y@example.com>", "Hola", "", office::kMailBadHeader},
      {"ana@example.com", "", "", "Hola\r\nBcc: x@example.com", "", office::kMailBadHeader},
      {"ana@example.com", "", "", "Hola", (dir_ / "a\n.pdf").string(), office::kMailBadHeader},
      {"ana", "", "", "Hola", "", office::kMailBadHeader},
      {"Ana <ana@example.com", "", "", "Hola", "", office::kMailBadHeader},
      {"", " ; ", "", "Hola", "", office::kMailNoRecipient},
      {"ana@example.com", "", "", "Hola", (dir_ / "missing.pdf").string(), office::kMailBadAttachment},
      {"ana@example.com", "", "", "Hola", dir_.path().string(), office::kMailBadAttachment},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mail.send(c.to, c.cc, c.bcc, c.subject, "Texto", c.attachments), c.code)
        << "to \"" << c.to << "\" subject \"" << c.subject << "\"";
    // error() must repeat the code of the latest call, so it is checked after each send and not
    // once at the end.
    EXPECT_EQ(mail.error(), c.code);
  }
  EXPECT_TRUE(sink_->message(1).empty()) << "a refused send reached the server";

  // Sent without a new login: the refused sends must not have closed the connection. The comma
  // inside the quotes belongs to the name, so the list holds two recipients, not three.
  EXPECT_EQ(mail.send("\"Pérez, Ana\" <ana@example.com>, b@example.com", "", "", "Hola", "Texto", ""), office::kDone);
  EXPECT_EQ(sink_->message(1)["rcpt"], (std::vector<std::string>{"ana@example.com", "b@example.com"}));
  EXPECT_EQ(mail.logout(), office::kDone);
  EXPECT_EQ(mail.send("ana@example.com", "", "", "Hola", "Texto", ""), office::kMailNotConnected);
}

TEST_F(MailSend, EncodesLongSubjectsAndNamesThatAreNotAscii) {
  SmtpSink& sink = start(SmtpSink::Mode::kTls);
  office::MailComponent mail;
  ASSERT_EQ(mail.loginsmtp("smtps://" + server(), "Área de Ventas, Año 2026", "ventas@example.com", "", "", 10),
            office::kDone);
  // Longer than the 45 bytes one encoded word can carry, so the subject travels in several. The
  // sink has to get back the same text, with no blank added at the joins and no character cut in
  // two.
  const std::string subject = "Pedido nº 12 — confirmación de envío y facturación del mes de diciembre: ñandú €";
  ASSERT_EQ(mail.send("\"Pérez, Ana\" <ana@example.com>", "", "", subject, "€", ""), office::kDone);
  auto got = sink.message(1);
  EXPECT_EQ(got["header.subject"], std::vector<std::string>{subject});
  // The name comes back in quotes because of its comma, although it was given without them.
  EXPECT_EQ(got["header.from"], std::vector<std::string>{"\"Área de Ventas, Año 2026\" <ventas@example.com>"});
  EXPECT_EQ(got["header.to"], std::vector<std::string>{"\"Pérez, Ana\" <ana@example.com>"});
  EXPECT_EQ(got["text"], std::vector<std::string>{"€"});
}

TEST_F(MailSend, AServerThatDoesNotAnswerOrIsNotThereFailsWithinTheTimeOut) {
  start(SmtpSink::Mode::kTls);
  office::MailComponent mail;
  // A plain start on a port that waits for TLS: neither side speaks first.
  EXPECT_EQ(mail.loginsmtp("smtp://" + server(), "Ventas", "ventas@example.com", "", "", 1),
            office::kMailTimedOut);
  // Kept before the sink goes, because server() reads the port from it.
  const std::string gone = server();
  sink_.reset();
  // With the sink gone nothing listens on that port, so the answer is kMailCannotConnect and not
  // the time-out code.
  EXPECT_EQ(mail.loginsmtp("smtps://" + gone, "Ventas", "ventas@example.com", "", "", 1),
            office::kMailCannotConnect);
}

// loginmapi answers kMailNoMapi even before the mode is set. Once mode is "M", the SMTP login
// gives the same code rather than a connection failure, although its address leads nowhere useful:
// the mode outranks the address.
TEST(MailMapi, EveryStepOfMapiModeAnswersItsCode) {
  office::MailComponent mail;
  EXPECT_EQ(mail.loginmapi("", 1, 1), office::kMailNoMapi);
  mail.mode = "M";
  EXPECT_EQ(mail.loginsmtp("smtps://127.0.0.1:1", "Ventas", "ventas@example.com", "", "", 1), office::kMailNoMapi);
  EXPECT_EQ(mail.send("ana@example.com", "", "", "Hola", "Texto", ""), office::kMailNoMapi);
  EXPECT_EQ(mail.logout(), office::kMailNoMapi);
  EXPECT_EQ(mail.changefolder("", 1, 1), office::kMailNoMapi);
  names::Value v;
  // One variable can stand for all seven results, as the code is the only thing checked here.
  EXPECT_EQ(mail.receive(v, v, v, v, v, v, v), office::kMailNoMapi);
  EXPECT_EQ(mail.error(), office::kMailNoMapi);
}

}  // namespace
