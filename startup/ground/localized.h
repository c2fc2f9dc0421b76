// Texts in the program's four message languages.
#pragma once

#include <string>

struct Localized {
  const char* spa;
  const char* por;
  const char* ita;
  const char* eng;
};

// The text in the language of the code: "spa", "por" or "ita" (compared as the platform
// compares texts, so a code that begins with one of them counts), English for any other.
std::string in_language(const Localized& text, const std::string& language);
