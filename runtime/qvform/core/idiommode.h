// The display name of a form's mode in the message language.
#pragma once

#include <string>

// The name of mode "INS", "UPD" or "DLT" in the message language qv_msgl ("spa", "por",
// "ita", anything else English); any other mode ("DSP" included) comes back unchanged.
// Both the language and the mode match when they begin with the listed text.
std::string IdiomMode(const std::string& mode);
