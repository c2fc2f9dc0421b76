/*
 * Mails an order as a PDF attachment and remembers the account details between messages.
 * mail_order_of shows the dialog filled from proposed_mail_request and, once accepted, hands the
 * form's document and the dialog's request to mail_order. That writes the PDF, logs in, sends,
 * logs out, deletes the PDF's folder and stores the request without its password behind
 * last_request, where the next proposal starts.
 */
#include "examples/orders/order_mail.h"

#include <cstdlib>
#include <filesystem>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "examples/orders/order_form.h"
#include "platform/desktop/dialogs.h"
#include "platform/tables/temp_dir.h"
#include "runtime/qvoffice/qvmail.h"

namespace {

std::string from_environment(const char* name) {
  const char* value = std::getenv(name);
  // getenv answers null for an unset variable, and a std::string must not be built from null.
  return value ? value : "";
}

OrderMailRequest& last_request() {
  // Built on the first call, so the environment is read once and later changes to it are not seen.
  static OrderMailRequest last{"", from_environment("ORDERS_MAIL_SERVER"), from_environment("ORDERS_MAIL_FROM"),
                               from_environment("ORDERS_MAIL_USER"), ""};
  return last;
}

std::string order_name(const OrderDocument& order) {
  return order.number.empty() ? "order" : "order-" + order.number;
}

std::string message_text(const OrderDocument& order) {
  // Number 12, customer Ana and date 2 May give "Attached is order 12 of Ana, dated 2 May."; an
  // empty customer or date drops out with its joining words.
  std::string text = order.number.empty() ? "Attached is the order" : "Attached is order " + order.number;
  if (!order.customer.empty()) text += " of " + order.customer;
  if (!order.date.empty()) text += ", dated " + order.date;
  return text + ".\n";
}

QLineEdit* field(QFormLayout* form, const char* label, const std::string& text, const char* name) {
  auto* edit = new QLineEdit(QString::fromStdString(text));
  edit->setObjectName(name);
  edit->setMinimumWidth(260);
  form->addRow(label, edit);
  return edit;
}

}  // namespace

OrderMailRequest proposed_mail_request() {
  OrderMailRequest proposed = last_request();
  proposed.password.clear();
  return proposed;
}

int mail_order(const OrderDocument& order, const OrderMailRequest& request) {
  // The PDF goes under the order's own name, in a directory of its own inside the private one.
  const std::filesystem::path folder = tables::new_temp_name("mail", "");
  // With an error_code a failure does not throw here, and ends in the same message as a failed
  // PDF.
  std::error_code ec;
  std::filesystem::create_directory(folder, ec);
  const std::filesystem::path pdf = folder / (order_name(order) + ".pdf");
  if (ec || !write_order_pdf(order, pdf.string()).empty()) {
    desktop::dialogs().message_box("The order's PDF could not be written.", "Order", desktop::box::kOk);
    std::filesystem::remove_all(folder, ec);
    return -1;
  }
  qvMMode("");
  int code = qvMLoginSMTP(request.server, "Orders", request.sender, request.user, request.password);
  if (code == 0) {
    const std::string subject = order.number.empty() ? "Order" : "Order " + order.number;
    code = qvMSend(request.to, "", "", subject, message_text(order), pdf.string());
    qvMLogout();
  }
  // qvMSend is given the attachment as a path, so the folder stays until it has returned.
  std::filesystem::remove_all(folder, ec);
  OrderMailRequest& last = last_request();
  // Also reached after a failed login or send, so the next dialog proposes the same fields; a PDF
  // failure returns earlier and leaves the previous ones.
  last = request;
  last.password.clear();
  if (code == 0)
    desktop::dialogs().message_box("The order was sent to " + request.to + ".", "Order", desktop::box::kOk);
  else
    desktop::dialogs().message_box("The order could not be sent (mail code " + std::to_string(code) + ").",
                                   "Order", desktop::box::kOk);
  return code;
}

OrderMailDialog::OrderMailDialog(const OrderMailRequest& proposed, QWidget* parent) : QDialog(parent) {
  setObjectName("dlgOrderMail");
  setWindowTitle("Send the order by mail");
  auto* form = new QFormLayout(this);
  to = field(form, "To:", proposed.to, "txtTo");
  server = field(form, "Mail server:", proposed.server, "txtServer");
  sender = field(form, "From:", proposed.sender, "txtSender");
  user = field(form, "User:", proposed.user, "txtUser");
  password = field(form, "Password:", "", "txtPassword");
  password->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Only the label changes; the button keeps its accept role, so accepted still fires.
  buttons->button(QDialogButtonBox::Ok)->setText("Send");
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

OrderMailRequest OrderMailDialog::request() const {
  auto text = [](const QLineEdit* e) { return e->text().trimmed().toStdString(); };
  // The password alone is not trimmed, since spaces may belong to it.
  return {text(to), text(server), text(sender), text(user), password->text().toStdString()};
}

void mail_order_of(OrderForm& form) {
  OrderMailDialog dialog(proposed_mail_request(), &form);
  if (dialog.exec() != QDialog::Accepted) return;
  // The answer can be dropped because mail_order shows either outcome itself.
  mail_order(form.document(), dialog.request());
}
