// Reading one received message (RFC 5322 with MIME) into its decoded headers, its text
// and its attachments, over GMime. Bounded: a message above kMaxMessageBytes, a header
// section above kMaxHeaderBytes or more than kMaxMimeSections parts that hold other parts
// (multipart and message parts) is refused, and so is a text that does not begin with a
// header field. Parts nested deeper than kMaxMimeDepth are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/mail_message.h"

namespace office {

inline constexpr std::size_t kMaxMessageBytes = 32u << 20;
inline constexpr std::size_t kMaxHeaderBytes = 256u << 10;
inline constexpr int kMaxMimeSections = 1000;
inline constexpr int kMaxMimeDepth = 100;

struct MailAttachment {
  std::string name;   // the sender's file name, decoded, as it came (not yet made safe)
  std::string bytes;  // the content, transfer encoding undone
};

struct ParsedMail {
  MailMessage mail;  // attachments empty: they are saved by whoever keeps them
  std::vector<MailAttachment> attachments;
};

// Reads raw: kDone, or kMailTooLarge or kMailBadMessage (mail_codes.h) with a text in error
// for a message refused as above.
int read_mail(std::string_view raw, ParsedMail& out, std::string& error);

// The local calendar time of a moment in seconds since 1970 (UTC); empty outside the years
// 1 to 9999.
values::DateTime local_date_time(std::int64_t unix_seconds);

}  // namespace office
