// Sending the order by mail: the printable order as a PDF, written into the process's
// private temporary directory, attached to a message sent with the mail procedures, and
// removed again.
//
// The mail server, the sender and the user come from ORDERS_MAIL_SERVER, ORDERS_MAIL_FROM
// and ORDERS_MAIL_USER when set, and from the last message of the run after it; the
// password is asked each time and never kept.
#pragma once

#include <string>

#include <QDialog>

#include "examples/orders/order_report.h"

class OrderForm;
class QLineEdit;

struct OrderMailRequest {
  std::string to;
  std::string server;  // a server address of the mail component (README: Mail)
  std::string sender;  // the sender's address
  std::string user;    // empty: the server takes mail without a login
  std::string password;
};

// The fields to propose: those of the last message sent in this run, else the
// environment's; never a password.
OrderMailRequest proposed_mail_request();

// Sends the order to request.to with its PDF attached ("order-NUMBER.pdf") and shows the
// outcome in a message box. Answers the mail code: 0 sent.
int mail_order(const OrderDocument& order, const OrderMailRequest& request);

// Asks the recipient and the account (the password hidden) for the order's message.
class OrderMailDialog : public QDialog {
 public:
  explicit OrderMailDialog(const OrderMailRequest& proposed, QWidget* parent = nullptr);
  OrderMailRequest request() const;

  QLineEdit* to;
  QLineEdit* server;
  QLineEdit* sender;
  QLineEdit* user;
  QLineEdit* password;
};

// The toolbar's "mail": asks in the dialog and sends the form's order; nothing when the
// user cancels.
void mail_order_of(OrderForm& form);
