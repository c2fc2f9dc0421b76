// The codes of the mail component (mail_component.h) and of its mailboxes. Every method
// answers one of them and leaves it in the component's error().
//
//   code  name                  meaning
//   0     kDone                 the step succeeded
//   21    kMailNotConnected     no login of the kind the step needs (send without loginsmtp,
//                               receive without loginpop3), or it was logged out
//   22    kMailBadServer        the server address is not one of the forms of mail_tls.h
//   23    kMailCannotConnect    the server cannot be reached, or the link broke off
//   24    kMailTimedOut         the server did not answer within the time-out
//   25    kMailTlsFailed        no TLS: the server offers none (no STARTTLS), the handshake
//                               failed, or its certificate is not trusted or names another host
//   26    kMailLoginFailed      the server refused the user name or the password
//   27    kMailBadHeader        a recipient, the subject or an attachment name holds a CR or
//                               an LF, or an address is not a plain address
//   28    kMailNoRecipient      send without any recipient in to, cc or bcc
//   29    kMailBadAttachment    an attachment file cannot be read
//   30    kMailRefused          the server refused the sender, a recipient or the message
//   31    kMailNoMapi           MAPI mode: there is no MAPI on this system; every step fails
//   32    kMailNoMessage        receive when no (new) message is left
//   33    kMailTooLarge         a received message or header over its bound
//   34    kMailBadMessage       a received message that cannot be read as a message
//   35    kMailCannotSave       a received attachment cannot be written to the directory
//   36    kMailNoSuchFolder     changefolder to a folder the server does not have
//   37    kMailFailed           any other failure of the link or the server
#pragma once

#include "platform/office/done.h"

namespace office {

inline constexpr int kMailNotConnected = 21;
inline constexpr int kMailBadServer = 22;
inline constexpr int kMailCannotConnect = 23;
inline constexpr int kMailTimedOut = 24;
inline constexpr int kMailTlsFailed = 25;
inline constexpr int kMailLoginFailed = 26;
inline constexpr int kMailBadHeader = 27;
inline constexpr int kMailNoRecipient = 28;
inline constexpr int kMailBadAttachment = 29;
inline constexpr int kMailRefused = 30;
inline constexpr int kMailNoMapi = 31;
inline constexpr int kMailNoMessage = 32;
inline constexpr int kMailTooLarge = 33;
inline constexpr int kMailBadMessage = 34;
inline constexpr int kMailCannotSave = 35;
inline constexpr int kMailNoSuchFolder = 36;
inline constexpr int kMailFailed = 37;

}  // namespace office
