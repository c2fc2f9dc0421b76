// Files by name, as the platform finds them (in any case), and text replacement.
#pragma once

#include <string>

// 1 when the file exists, else 0.
int QVFileExist(const std::string& file_name);
// Deletes the file; 1 when it existed and is gone, else 0. Never an error.
int QVDeleteFile(const std::string& file_name);
// The text with every occurrence of the substring replaced, letter case counting; an empty
// substring replaces nothing.
std::string StrReplace(const std::string& text, const std::string& substring, const std::string& replacement);
