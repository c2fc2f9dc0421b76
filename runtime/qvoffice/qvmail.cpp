/*
 * Passes mail calls to one shared component, trimming their text arguments first. Options such as
 * the mode, the edit window and the attachment directory are fields of that component and last
 * from call to call, so they are set before the step they should affect. qvMSend either sends
 * directly or runs the legacy sequence, which is built from the other procedures here and reduces
 * the outcome to 1 or 0.
 */
#include "runtime/qvoffice/qvmail.h"

#include <memory>

#include "platform/values/text.h"

using values::alltrim;

office::MailComponent& QvMailApp() {
  static std::unique_ptr<office::MailComponent> qvmailinstance;
  if (!qvmailinstance) qvmailinstance = std::make_unique<office::MailComponent>();
  return *qvmailinstance;
}

int qvMMode(const std::string& mode) {
  office::MailComponent& m = QvMailApp();
  m.mode = alltrim(mode);
  return m.error();
}

int qvMLoginMAPI(const std::string& profile, double skipread, double markread) {
  return QvMailApp().loginmapi(alltrim(profile), skipread, markread);
}

int qvMLoginSMTP(const std::string& server, const std::string& name, const std::string& address,
                 const std::string& user, const std::string& password, double timeout) {
  return QvMailApp().loginsmtp(alltrim(server), alltrim(name), alltrim(address), alltrim(user), alltrim(password),
                               timeout);
}

int qvMLoginPOP3(const std::string& server, const std::string& user, const std::string& password,
                 double newmessages, double deleteafter, double timeout) {
  return QvMailApp().loginpop3(alltrim(server), alltrim(user), alltrim(password), newmessages, deleteafter,
                               timeout);
}

int qvMLogout() { return QvMailApp().logout(); }

int qvMSend(const std::string& to, const std::string& cc, const std::string& bcc, const std::string& subject,
            const std::string& text, const std::string& attachments, double login, double window,
            const std::string& loginname) {
  // The two paths answer in opposite senses: here 0 means done, while the legacy path below gives
  // 1 for success.
  if (login == -1)
    return QvMailApp().send(alltrim(to), alltrim(cc), alltrim(bcc), alltrim(subject), alltrim(text),
                            alltrim(attachments));
  // The mode is not put back afterwards, so later calls find it still set to this.
  qvMMode("M");
  if (login == 0) qvMLgin(loginname);
  // The flag is turned round: window 1 gives 0, window 0 gives 1, and the default of -1 gives 2.
  qvMEditWindow(1 - window);
  // Six arguments leave login at its default of -1, so this call takes the direct path above and
  // goes no deeper. The texts are trimmed there.
  qvMSend(to, cc, bcc, subject, text, attachments);
  // Read before the logout, which is a component step of its own and could replace the send's
  // error.
  const int error = QvMailApp().error();
  if (login == 0) qvMLgout();
  return error == office::kDone ? 1 : 0;
}

int qvMReceive(names::Value& from, names::Value& to, names::Value& cc, names::Value& subject, names::Value& text,
               const names::Value&, names::Value& datesent, names::Value& datereceived) {
  return QvMailApp().receive(from, to, cc, subject, text, datesent, datereceived);
}

int qvMChangeFolder(const std::string& folder, double skipread, double markread) {
  return QvMailApp().changefolder(alltrim(folder), skipread, markread);
}

// The count is taken first, so the error returned is the one that stands after counting.
int qvMCount(names::Value& count) {
  office::MailComponent& m = QvMailApp();
  count = static_cast<double>(m.count());
  return m.error();
}

int qvMEditWindow(double value) {
  office::MailComponent& m = QvMailApp();
  m.editwindow = value;
  return m.error();
}

int qvMAttachDir(const std::string& directory) {
  office::MailComponent& m = QvMailApp();
  m.attachdir = alltrim(directory);
  return m.error();
}

int qvMAddressFormat(double value) {
  office::MailComponent& m = QvMailApp();
  m.addressformat = value;
  return m.error();
}

int qvMDspMsg(bool value) {
  office::MailComponent& m = QvMailApp();
  m.displaymessages = value;
  return m.error();
}

int qvMError(names::Value& error) {
  const int code = QvMailApp().error();
  error = static_cast<double>(code);
  return code;
}

// Reverses the sense of the code: 0 becomes 1, and any other code becomes 0.
int qvMErrorLegacy() { return QvMailApp().error() == office::kDone ? 1 : 0; }

// The login's own code is dropped, as the error read afterwards decides the answer. Skipread and
// markread keep their defaults of 1.
int qvMLgin(const std::string& loginname) {
  qvMMode("M");
  qvMLoginMAPI(loginname);
  return qvMErrorLegacy();
}

int qvMLgout() {
  // Set again because the mode may have been changed since the login.
  qvMMode("M");
  qvMLogout();
  return qvMErrorLegacy();
}
