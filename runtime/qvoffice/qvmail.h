// The mail procedures of the office procedure file, over the run's one mail component
// (platform/office/mail_component.h; the codes in platform/office/mail_codes.h). Each
// answers the component's code for its step (0 done); the option setters and qvMCount the
// component's error read right after. Texts are passed trimmed where the component takes
// them so.
//
// The legacy procedures qvMErrorLegacy, qvMLgin, qvMLgout and the legacy form of qvMSend
// answer 1 for success and 0 for failure. They log in by MAPI, which this system does not
// have, so they always answer 0 (see the component's MAPI mode).
#pragma once

#include <string>

#include "platform/names/value.h"
#include "platform/office/mail_component.h"

// The run's one component (qvmailinstance), made on first use and kept until the end.
office::MailComponent& QvMailApp();

int qvMMode(const std::string& mode);
int qvMLoginMAPI(const std::string& profile = "", double skipread = 1, double markread = 1);
int qvMLoginSMTP(const std::string& server, const std::string& name, const std::string& address,
                 const std::string& user = "", const std::string& password = "", double timeout = 30);
int qvMLoginPOP3(const std::string& server, const std::string& user, const std::string& password,
                 double newmessages = 1, double deleteafter = 1, double timeout = 30);
int qvMLogout();
// With login -1 sends at once and answers the send's code. Any other login runs the legacy
// sequence: MAPI mode, a MAPI login with loginname when login is 0, the edit window set to
// 1 - window, the send, the error read, the logout when it logged in; it answers 1 when the
// send's error was 0, else 0.
int qvMSend(const std::string& to, const std::string& cc, const std::string& bcc, const std::string& subject,
            const std::string& text, const std::string& attachments = "", double login = -1, double window = -1,
            const std::string& loginname = "");
// The attachments argument is not passed on: attachments are saved into the attachment
// directory (qvMAttachDir).
int qvMReceive(names::Value& from, names::Value& to, names::Value& cc, names::Value& subject, names::Value& text,
               const names::Value& attachments, names::Value& datesent, names::Value& datereceived);
int qvMChangeFolder(const std::string& folder = "", double skipread = 1, double markread = 1);
int qvMCount(names::Value& count);
int qvMEditWindow(double value);
int qvMAttachDir(const std::string& directory);
int qvMAddressFormat(double value);
int qvMDspMsg(bool value);
int qvMError(names::Value& error);
int qvMErrorLegacy();
int qvMLgin(const std::string& loginname);
int qvMLgout();
