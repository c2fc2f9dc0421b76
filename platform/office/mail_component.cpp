/*
 * Checks arguments and the mode before handing work to the SMTP functions or the POP3 mailbox.
 * Each step returns through done, which stores the code that error() reports. The SMTP login is an
 * account kept in smtp_, tested by loginsmtp and used again by each send; the POP3 login lives in
 * mailbox_. The two are independent, so either can be open without the other, and logout ends
 * both.
 */
#include "platform/office/mail_component.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/office/mail_address.h"
#include "platform/office/mail_tls.h"
#include "platform/values/text.h"

namespace office {
namespace {

// Fractions are cut off: 90.9 gives 90. NaN fails both comparisons and gives 30, as 0.5 does.
long seconds(double timeout) { return timeout >= 1 && timeout <= 3600 ? static_cast<long>(timeout) : 30L; }

// The paths of the attachment list; false when one breaks a header.
bool attachment_paths(const std::string& list, std::vector<std::string>& out) {
  if (breaks_header(list)) return false;
  size_t start = 0;
  // The bound includes size() so that an empty last piece is still a valid substr; it is then
  // skipped, as in "a.txt;".
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string path = values::alltrim(list.substr(start, end - start));
    if (!path.empty()) out.push_back(path);
    start = end + 1;
  }
  return true;
}

bool readable_file(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file passes while a directory or a pipe
  // does not.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

void forget(std::string& secret) {
  // Writing through volatile keeps the compiler from dropping stores to a string that is about to
  // be cleared.
  for (char& c : secret) *static_cast<volatile char*>(&c) = 0;
  secret.clear();
}

}  // namespace

int MailComponent::loginmapi(const std::string&, double, double) { return done(kMailNoMapi); }

int MailComponent::loginsmtp(const std::string& server, const std::string& name, const std::string& address,
                             const std::string& user, const std::string& password, double timeout) {
  if (mapi()) return done(kMailNoMapi);
  SmtpAccount account;
  account.url = mail_url(MailProtocol::kSmtp, server);
  if (account.url.empty()) return done(kMailBadServer);
  if (breaks_header(name) || breaks_header(user) || breaks_header(password) || !plain_address(address))
    return done(kMailBadHeader);
  // Quotes and backslashes are dropped rather than refused, because header_address quotes a name
  // without escaping it.
  std::string shown;
  for (char c : name)
    if (c != '"' && c != '\\') shown += c;
  account.sender = {values::alltrim(shown), address};
  account.user = user;
  account.password = password;
  account.timeout_seconds = seconds(timeout);
  const int code = smtp_check(account);
  // Once the server has been tried, the earlier login ends even if the new one failed. The
  // argument errors above return sooner and leave it in place.
  if (smtp_) forget(smtp_->password);
  smtp_.reset();
  if (code == kDone) smtp_ = std::move(account);
  else forget(account.password);
  return done(code);
}

int MailComponent::loginpop3(const std::string& server, const std::string& user, const std::string& password,
                             double newmessages, double deleteafter, double timeout) {
  if (mapi()) return done(kMailNoMapi);
  return done(mailbox_.login(server, user, password, newmessages != 0, deleteafter != 0, seconds(timeout)));
}

int MailComponent::logout() {
  if (mapi()) return done(kMailNoMapi);
  if (smtp_) forget(smtp_->password);
  smtp_.reset();
  // The SMTP account is already gone here, so a failing POP3 logout does not keep it.
  if (mailbox_.connected()) return done(mailbox_.logout());
  return done(kDone);
}

int MailComponent::send(const std::string& to, const std::string& cc, const std::string& bcc,
                        const std::string& subject, const std::string& text, const std::string& attachments) {
  if (mapi()) return done(kMailNoMapi);
  if (!smtp_) return done(kMailNotConnected);
  OutgoingMail mail;
  // A failure partway leaves only the local mail half filled, and nothing has been sent.
  if (breaks_header(subject) || !parse_recipients(to, mail.to) || !parse_recipients(cc, mail.cc) ||
      !parse_recipients(bcc, mail.bcc) || !attachment_paths(attachments, mail.attachments))
    return done(kMailBadHeader);
  if (mail.to.empty() && mail.cc.empty() && mail.bcc.empty()) return done(kMailNoRecipient);
  // All attachments are checked before smtp_send, so one unreadable path stops the whole message.
  for (const std::string& path : mail.attachments)
    if (!readable_file(path)) return done(kMailBadAttachment);
  mail.subject = subject;
  mail.text = text;
  return done(smtp_send(*smtp_, mail));
}

int MailComponent::receive(names::Value& from, names::Value& to, names::Value& cc, names::Value& subject,
                           names::Value& text, names::Value& datesent, names::Value& datereceived) {
  if (mapi()) return done(kMailNoMapi);
  // Passed on at each call, so a change to attachdir takes effect with the next message.
  mailbox_.set_attach_dir(attachdir);
  MailMessage message;
  const int code = mailbox_.receive(message);
  // On failure the caller's values stay as they were.
  if (code != kDone) return done(code);
  from = message.from;
  to = message.to;
  cc = message.cc;
  subject = message.subject;
  text = message.text;
  datesent = message.date_sent;
  datereceived = message.date_received;
  return done(kDone);
}

int MailComponent::changefolder(const std::string& folder, double, double) {
  if (mapi()) return done(kMailNoMapi);
  return done(mailbox_.changefolder(folder));
}

}  // namespace office
