// The mail procedures over the run's one mail component: defaults, trimming, the legacy
// 1/0 procedures and the legacy sending sequence, and a send to the tests' sink.
#include "runtime/qvoffice/qvmail.h"

#include <gtest/gtest.h>

#include "platform/office/mail_tls.h"
#include "tests/support/smtp_sink.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::SmtpSink;

// Each case starts from internet mode with no login and the last step a success.
class QvMail : public ::testing::Test {
 protected:
  // The order matters: qvMEditWindow comes last so that the last step is a success whatever the
  // logout answered, which qvMErrorLegacy depends on. TheLegacySendSequence also calls this
  // between its cases.
  void SetUp() override {
    qvMMode("");
    qvMLogout();
    qvMEditWindow(0);
  }
  testing_support::WorkDir dir_;
};

TEST_F(QvMail, EveryProcedureUsesTheOneInstance) {
  EXPECT_EQ(&QvMailApp(), &QvMailApp());
  // The mode is stored trimmed, "  M " as "M". The directory, the address format and the message
  // option set below are not put back by SetUp and stay in the component.
  EXPECT_EQ(qvMMode("  M "), office::kDone);
  EXPECT_EQ(QvMailApp().mode, "M");
  EXPECT_EQ(qvMAttachDir("  /tmp/adjuntos  "), office::kDone);
  EXPECT_EQ(QvMailApp().attachdir, "/tmp/adjuntos");
  EXPECT_EQ(qvMAddressFormat(2), office::kDone);
  EXPECT_EQ(QvMailApp().addressformat, 2);
  EXPECT_EQ(qvMDspMsg(true), office::kDone);
  EXPECT_TRUE(QvMailApp().displaymessages);
  names::Value count = std::string("x");
  EXPECT_EQ(qvMCount(count), office::kDone);
  EXPECT_EQ(count, names::Value(0.0));
}

TEST_F(QvMail, MapiModeAnswersItsCodeAndTheLegacyProceduresZero) {
  // The legacy answer runs the other way from an error code: 1 when the last step succeeded, 0
  // when it failed.
  EXPECT_EQ(qvMErrorLegacy(), 1) << "right after a successful step";
  EXPECT_EQ(qvMMode("M"), office::kDone);
  EXPECT_EQ(qvMLoginMAPI(), office::kMailNoMapi);
  names::Value error;
  // The code comes back twice, as the answer and as a number in the argument. Asking does not
  // clear it, since qvMErrorLegacy still answers 0 afterwards.
  EXPECT_EQ(qvMError(error), office::kMailNoMapi);
  EXPECT_EQ(error, names::Value(static_cast<double>(office::kMailNoMapi)));
  EXPECT_EQ(qvMErrorLegacy(), 0);
  EXPECT_EQ(qvMSend("ana@example.com", "", "", "Hola", "Texto"), office::kMailNoMapi);
  EXPECT_EQ(qvMChangeFolder(), office::kMailNoMapi);

  qvMMode("");
  qvMLogout();
  EXPECT_EQ(qvMErrorLegacy(), 1);
  EXPECT_EQ(qvMLgin("perfil"), 0);
  EXPECT_EQ(QvMailApp().mode, "M");
  // The mode is emptied again so that the "M" found below can only have been set by qvMLgout. The
  // legacy login and logout choose that mode themselves.
  qvMMode("");
  qvMLogout();
  EXPECT_EQ(qvMLgout(), 0);
  EXPECT_EQ(QvMailApp().mode, "M");
}

TEST_F(QvMail, TheLegacySendSequence) {
  struct Case {
    double login;
    double window;
    // A window left out arrives as -1 and goes through the same formula: 1 - (-1) = 2.
    double editwindow;  // 1 - window
    int answer;
  };
  const Case cases[] = {
      {0, 1, 0, 0},   // logs in and out itself
      {0, 0, 1, 0},
      {0, -1, 2, 0},  // window left out
      {1, 1, 0, 0},   // the caller logged in: no login, no logout
      {2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // Each case starts afresh; otherwise the mode and editwindow left by the case before could
    // make this one pass.
    SetUp();
    EXPECT_EQ(qvMSend(" ana@example.com ", "", "", " Hola ", "Texto", "", c.login, c.window, "perfil"), c.answer)
        << "login " << c.login << " window " << c.window;
    EXPECT_EQ(QvMailApp().mode, "M");
    EXPECT_EQ(QvMailApp().editwindow, c.editwindow) << "window " << c.window;
    // The legacy answer 0 only says that the send failed. The reason stays in the component.
    EXPECT_EQ(QvMailApp().error(), office::kMailNoMapi);
  }
}

TEST_F(QvMail, SendsAtOnceWithSixArgumentsAfterALoginWithDefaults) {
  const testing_support::TestCertificates certificates = testing_support::make_test_certificates(dir_ / "certs");
  ASSERT_FALSE(certificates.ca.empty());
  SmtpSink sink(dir_ / "sink", SmtpSink::Mode::kStartTls, certificates);  // "host:port": STARTTLS
  ASSERT_NE(sink.port(), 0);
  // The certificates are made for this test alone, so the mail component needs their CA file
  // before the login starts TLS. It is set for the whole run and is emptied at the end.
  office::set_mail_ca_file(certificates.ca);
  // In internet mode a send does not log in by itself. Without a login it is refused.
  EXPECT_EQ(qvMSend("ana@example.com", "", "", "Hola", "Texto", ""), office::kMailNotConnected);
  ASSERT_EQ(qvMLoginSMTP("  127.0.0.1:" + std::to_string(sink.port()) + " ", " Ventas ", " ventas@example.com "),
            office::kDone);
  dir_.write("nota.txt", "una nota\n");
  // Every argument carries blanks that must not reach the message. The second and third hold
  // nothing else and count as left out: there is no Cc header, and ana is the only recipient.
  EXPECT_EQ(qvMSend("  ana@example.com ", " ", "  ", "  Pedido 7  ", "  Texto del pedido  ",
                    " " + (dir_ / "nota.txt").string() + " "),
            office::kDone);
  EXPECT_EQ(qvMErrorLegacy(), 1);
  // The send refused before the login must not have reached the sink, so the first message there
  // is this one.
  auto got = sink.message(1);
  EXPECT_EQ(got["rcpt"], std::vector<std::string>{"ana@example.com"});
  EXPECT_EQ(got["header.subject"], std::vector<std::string>{"Pedido 7"});
  EXPECT_EQ(got["header.from"], std::vector<std::string>{"Ventas <ventas@example.com>"});
  EXPECT_EQ(got["text"], std::vector<std::string>{"Texto del pedido"});
  EXPECT_EQ(got.count("header.cc"), 0u);
  EXPECT_EQ(got["tls"], std::vector<std::string>{"1"});
  EXPECT_EQ(sink.logins(), "") << "no user name: no login";
  EXPECT_EQ(qvMLogout(), office::kDone);
  office::set_mail_ca_file("");
}

}  // namespace
