// Keeping a password out of memory that outlives its use and out of every text.
#pragma once

#include <string>

#include "platform/qvdata/session.h"

namespace qvdata {

// Overwrites every byte that text holds or has room for, then empties it.
void scrub(std::string& text);

// Replaces each occurrence of secret in the diagnostics' messages with asterisks. A secret
// shorter than four characters is left alone: marking its every occurrence would show it.
void redact(Diags& diags, const std::string& secret);

}  // namespace qvdata
