// The message box of the fiscal library: the text alone, with an OK button.
#pragma once

#include <string>

void xcrypto_message(const std::string& text);
