// Sending mail over SMTP with libcurl, on the TLS rules of mail_tls.h: the headers and
// the MIME body built by curl's MIME API, the recipients of bcc only in the envelope.
#pragma once

#include <string>
#include <vector>

#include "platform/office/mail_address.h"

namespace office {

struct SmtpAccount {
  std::string url;       // as mail_url made it
  MailAddress sender;    // the From header and the envelope's sender
  std::string user;      // empty: no login
  std::string password;
  long timeout_seconds = 30;
};

struct OutgoingMail {
  std::vector<MailAddress> to;
  std::vector<MailAddress> cc;
  std::vector<MailAddress> bcc;  // envelope only
  std::string subject;           // UTF-8, without CR or LF
  std::string text;              // UTF-8, sent as text/plain in quoted-printable
  std::vector<std::string> attachments;  // paths of readable files, named by their base names
};

// Connects, turns to TLS, logs in when the account has a user and asks the server for
// nothing (NOOP): a mail code (mail_codes.h), kDone when the account works.
int smtp_check(const SmtpAccount& account);

// Sends the mail in one session: a mail code, kDone when the server took it for every
// recipient.
// REQUIRES: the mail has a recipient and its texts were checked (mail_address.h).
int smtp_send(const SmtpAccount& account, const OutgoingMail& mail);

}  // namespace office
