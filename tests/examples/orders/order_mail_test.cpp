// Sending the order by mail: the PDF of the printable order attached, delivered to the
// tests' aiosmtpd sink over TLS and read back by poppler; the dialog that asks the address.
#include "examples/orders/order_mail.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/desktop/dialogs.h"
#include "platform/office/mail_codes.h"
#include "platform/office/mail_tls.h"
#include "platform/tables/temp_dir.h"
#include "tests/support/command.h"
#include "tests/support/smtp_sink.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SmtpSink;

// One line is enough to find the number and the item again in the PDF's text, and the customer's
// name brings in accented letters.
OrderDocument order() {
  return {.number = "1001", .customer = "Ferretería Año Nuevo", .date = "26/12/2026",
          .lines = {{.item = "Tornillos", .quantity = 100, .price = 2.5}}};
}

// Runs an SMTP server of its own for each test, with certificates made on the spot. The
// certificates come first, because both the mail client's CA file and the server need them.
class OrderMail : public ::testing::Test {
 protected:
  void SetUp() override {
    certificates_ = testing_support::make_test_certificates(dir_ / "certs");
    ASSERT_FALSE(certificates_.ca.empty());
    office::set_mail_ca_file(certificates_.ca);
    sink_ = std::make_unique<SmtpSink>(dir_ / "sink", SmtpSink::Mode::kTls, certificates_);
    ASSERT_NE(sink_->port(), 0);
  }
  void TearDown() override { office::set_mail_ca_file(""); }
  OrderMailRequest request(const std::string& password = "secret") const {
    // The port is read from the running sink, so a request can be built only after the setup has
    // started it.
    return {"ana@example.com", "smtps://127.0.0.1:" + std::to_string(sink_->port()), "ventas@example.com", "user",
            password};
  }
  // The files left in the private temporary directory.
  static int temp_files() {
    int n = 0;
    // Goes through subdirectories too, and counts regular files alone, so a directory left behind
    // does not matter.
    for (const auto& entry : fs::recursive_directory_iterator(tables::private_temp_dir()))
      n += entry.is_regular_file() ? 1 : 0;
    return n;
  }

  testing_support::WorkDir dir_;
  testing_support::TestCertificates certificates_;
  std::unique_ptr<SmtpSink> sink_;
  desktop::ScriptedDialogs dialogs_;
  desktop::ScopedDialogs scoped_{dialogs_};
};

TEST_F(OrderMail, SendsTheOrdersPdfAndRemovesItsCopy) {
  // Compared with a count taken before, not with zero, because the directory may already hold
  // files of other work.
  const int before = temp_files();
  ASSERT_EQ(mail_order(order(), request()), 0);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "The order was sent to ana@example.com.");
  EXPECT_EQ(temp_files(), before) << "the PDF is removed once sent";

  auto got = sink_->message(1);
  EXPECT_EQ(got["rcpt"], std::vector<std::string>{"ana@example.com"});
  EXPECT_EQ(got["header.subject"], std::vector<std::string>{"Order 1001"});
  ASSERT_EQ(got["attachment"].size(), 1u);
  // rfind() with position 0 can match at the start alone, so this is a prefix test; what follows
  // the last bar is left open.
  EXPECT_EQ(got["attachment"][0].rfind("order-1001.pdf|application/pdf|", 0), 0u) << got["attachment"][0];
  ASSERT_EQ(got["saved"].size(), 1u);
  // The "-" makes pdftotext write to its standard output, where run_command() collects it.
  const auto text = testing_support::run_command({"pdftotext", got["saved"][0], "-"});
  ASSERT_EQ(text.status, 0) << "the attachment is not a PDF";
  EXPECT_NE(text.output.find("1001"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("Tornillos"), std::string::npos);

  const OrderMailRequest next = proposed_mail_request();
  EXPECT_EQ(next.server, request().server) << "the account is proposed again";
  EXPECT_EQ(next.password, "") << "the password is never kept";
}

TEST_F(OrderMail, SaysWhyTheOrderWasNotSent) {
  // The sink refuses this password at login. The code is returned to the caller and also shown to
  // the user in the dialog.
  EXPECT_EQ(mail_order(order(), request("wrong")), office::kMailLoginFailed);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "The order could not be sent (mail code 26).");
  OrderMailRequest bad = request();
  // A line break inside an address would end its header line and begin another one, here a Bcc.
  // Such an address is refused with its own code.
  bad.to = "ana@example.com\r\nBcc: otro@example.com";
  EXPECT_EQ(mail_order(order(), bad), office::kMailBadHeader);
  // Neither attempt delivered anything: the sink has no first message.
  EXPECT_TRUE(sink_->message(1).empty());
}

TEST(OrderMailDialog, ProposesTheAccountAndHidesThePassword) {
  // The password passed in is ignored: its field opens blank, while the server from the same
  // request is filled in.
  OrderMailDialog dialog({"", "mail.example.com", "ventas@example.com", "ventas", "never shown"});
  EXPECT_EQ(dialog.server->text(), "mail.example.com");
  EXPECT_EQ(dialog.password->text(), "");
  EXPECT_EQ(dialog.password->echoMode(), QLineEdit::Password);
  // Both values carry outer spaces to show the difference: the address is trimmed when the request
  // is read, the password is not.
  dialog.to->setText("  ana@example.com ");
  dialog.password->setText(" secreto");
  const OrderMailRequest r = dialog.request();
  EXPECT_EQ(r.to, "ana@example.com");
  EXPECT_EQ(r.user, "ventas");
  EXPECT_EQ(r.password, " secreto") << "a password is taken as typed";
}

}  // namespace
