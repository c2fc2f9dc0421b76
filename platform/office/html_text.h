// The readable text of an HTML body, for a message that has no plain-text part: tags,
// comments and the content of script and style left out, line breaks where blocks end,
// white space folded, the common character references decoded. Not a renderer: just the
// words, in order.
#pragma once

#include <string>
#include <string_view>

namespace office {

std::string html_to_text(std::string_view html);

}  // namespace office
