// One received message, as the mail component's receive hands it to its caller.
#pragma once

#include <string>
#include <vector>

#include "platform/values/values.h"

namespace office {

struct MailMessage {
  // The headers, decoded (RFC 2047 encoded words, any charset) to UTF-8, control characters
  // made blanks; addresses as "Name <user@host>" separated by ", ".
  std::string from, to, cc, subject;
  // The text of the message in UTF-8: its text/plain part, or the text of its text/html part
  // when it has no plain one.
  std::string text;
  // In local time: the Date header; the date of the topmost Received header (when the
  // receiving server took the message), or else the moment it was fetched. Empty when the
  // header is missing or unreadable.
  values::DateTime date_sent, date_received;
  // The full paths of the attachments saved into the attachment folder.
  std::vector<std::string> attachments;
};

}  // namespace office
