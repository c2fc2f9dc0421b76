// Files of received attachments: the sender's name made safe for our folder, and each file
// written aside and then given its name, never over a file that is there already.
#pragma once

#include <string>
#include <string_view>

namespace office {

// The last part of the sender's name, made safe: only what follows the last '/' or '\',
// control characters and the characters '<', '>', ':', '"', '|', '?', '*' left out, blanks and
// dots at either end dropped (so no hidden file and never "." or ".."), at most 200 bytes
// (not cutting a UTF-8 character). "../../x" gives "x"; a name that keeps nothing gives
// "attachment".
std::string safe_attachment_name(std::string_view name);

// Writes bytes into folder under the safe form of name; when that name is taken, under the
// first free one of "stem (1).ext", "stem (2).ext", ... The file is whole under a temporary
// name first and then linked to its name, which fails rather than replace a file that
// appeared meanwhile. The file is the user's only (mode 0600: mail is private). True with the full path in path; false with a text in error.
bool save_attachment(const std::string& folder, std::string_view name, std::string_view bytes, std::string& path,
                     std::string& error);

}  // namespace office
