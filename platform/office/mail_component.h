// The mail component: one instance serves a run. It sends over SMTP and receives over
// POP3, always with TLS (mail_tls.h gives the server address forms and the certificate
// rules). Every method answers a code of mail_codes.h, kDone (0) for success, and leaves
// it in error().
//
// Modes: "M" is MAPI, which this system does not have: in that mode every login, send,
// receive, folder change and logout answers kMailNoMapi. Any other mode (the default is
// empty) is internet mail, SMTP and POP3.
//
// Recipients: to, cc and bcc are lists separated by ';' or ',', each "local@domain" or
// "Name <local@domain>"; bcc goes only to the envelope, never into a header. Attachments
// are paths of files separated by ';', each sent under its base name. A CR or an LF in a
// recipient, the subject or an attachment's path is refused (kMailBadHeader) before
// anything goes to the server.
#pragma once

#include <optional>
#include <string>

#include "platform/names/value.h"
#include "platform/office/mail_codes.h"
#include "platform/office/pop3_mailbox.h"
#include "platform/office/smtp_sender.h"

namespace office {

class MailComponent {
 public:
  // Answers kMailNoMapi, whatever the mode: there is no MAPI here.
  int loginmapi(const std::string& profile, double skipread, double markread);
  // Checks the server, its certificate and the login (when a user is given) and keeps them
  // for send: name and address are the sender's; timeout in seconds (30 when not 1 to 3600).
  // A CR or LF in the name, the user or the password, or an address that is not plain, is
  // kMailBadHeader.
  int loginsmtp(const std::string& server, const std::string& name, const std::string& address,
                const std::string& user, const std::string& password, double timeout);
  // Logs in to the POP3 mailbox (pop3_mailbox.h): newmessages not 0 receives only the
  // messages not received before, deleteafter not 0 deletes each once received.
  int loginpop3(const std::string& server, const std::string& user, const std::string& password,
                double newmessages, double deleteafter, double timeout);
  // Ends both logins and forgets the password; kDone also when none was open.
  int logout();
  int send(const std::string& to, const std::string& cc, const std::string& bcc, const std::string& subject,
           const std::string& text, const std::string& attachments);
  // The next message of the POP3 login: the texts, and the dates as date-times (the empty
  // date-time when unknown); its attachments are saved into attachdir.
  int receive(names::Value& from, names::Value& to, names::Value& cc, names::Value& subject, names::Value& text,
              names::Value& datesent, names::Value& datereceived);
  // POP3 has one folder (pop3_mailbox.h) and no read marks: skipread and markread are not read.
  int changefolder(const std::string& folder, double skipread, double markread);

  std::string mode;               // "M": MAPI; anything else: SMTP and POP3
  double editwindow = 0;          // kept for the callers: there is no editing window, send sends
  std::string attachdir;          // where receive saves attachments
  double addressformat = 0;       // kept for the callers: addresses are read as above
  bool displaymessages = false;   // kept for the callers: the component shows no message

  // The messages the POP3 login has left to receive; 0 without one.
  int count() const { return mailbox_.count(); }
  int error() const { return error_; }

 private:
  bool mapi() const { return mode == "M" || mode == "m"; }
  int done(int code) { return error_ = code; }

  std::optional<SmtpAccount> smtp_;
  Pop3Mailbox mailbox_;
  int error_ = kDone;
};

}  // namespace office
