// Recipients and header texts of outgoing mail: lists of addresses as callers write them,
// checked before anything goes to a server, and texts put into headers safely.
#pragma once

#include <string>
#include <vector>

namespace office {

struct MailAddress {
  std::string name;     // the display name, empty when none was given
  std::string address;  // the plain address, "local@domain"
};

// True when text holds a CR or an LF: such a text never goes into a header.
bool breaks_header(const std::string& text);

// A plain address: one '@' between a local part and a domain of printable ASCII without
// blanks, quotes, brackets, commas, semicolons or angle brackets.
bool plain_address(const std::string& address);

// Splits a list of recipients separated by ';' or ',' (not inside double quotes or angle
// brackets). Each is "local@domain", "<local@domain>", "Name <local@domain>" or
// "\"Name, Other\" <local@domain>"; blanks around each are dropped and empty entries skipped.
// False, with out untouched, when one is not a plain address or the list breaks a header.
bool parse_recipients(const std::string& list, std::vector<MailAddress>& out);

// The text as a header shows it: unchanged when it is printable ASCII, otherwise encoded
// words (RFC 2047, UTF-8, base64), none longer than 75 characters and none splitting a
// character.
std::string header_text(const std::string& text);

// The address as a From, To or Cc header lists it: "local@domain" or "Name <local@domain>",
// the name quoted or encoded as it needs.
std::string header_address(const MailAddress& address);

}  // namespace office
