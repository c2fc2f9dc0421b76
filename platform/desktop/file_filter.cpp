/*
 * Turns a filter text into dialog lines by cutting it into entries at semicolons, a description at
 * the first colon and extensions at commas. Each extension is reduced to bare lower case and then
 * written back as a pattern, so "txt", ".TXT" and "*.txt" all give "*.txt". Entries left without a
 * pattern are dropped, and the closing line for all files keeps the result from being empty.
 */
#include "platform/desktop/file_filter.h"

#include <algorithm>
#include <cctype>

namespace desktop {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    // Empty parts are kept, so "a;;b" gives three; the callers skip them.
    parts.push_back(trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// "txt", ".txt" and "*.txt" as "txt", in lower case; "*" and "*.*" as "*".
std::string extension(std::string text) {
  if (text == "*" || text == "*.*") return "*";
  if (text.starts_with("*")) text.erase(0, 1);
  if (text.starts_with(".")) text.erase(0, 1);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string pattern(const std::string& ext) { return ext == "*" ? std::string("*") : "*." + ext; }

}  // namespace

std::vector<std::string> file_filter_lines(const std::string& filter) {
  std::vector<std::string> lines;
  for (const std::string& entry : split(filter, ';')) {
    if (entry.empty()) continue;
    const auto colon = entry.find(':');
    std::string description = colon == std::string::npos ? "" : trimmed(entry.substr(0, colon));
    std::string patterns;
    std::string names;
    for (const std::string& part : split(colon == std::string::npos ? entry : entry.substr(colon + 1), ',')) {
      const std::string ext = extension(part);
      if (ext.empty()) continue;
      patterns += (patterns.empty() ? "" : " ") + pattern(ext);
      names += (names.empty() ? "" : ", ") + ext;
    }
    // A bare "*" would only repeat the closing line; "Everything:*" has a description and stays.
    if (patterns.empty() || (patterns == "*" && description.empty())) continue;
    if (description.empty()) {
      // Without a description the extensions name the line: "txt,prg" becomes "TXT, PRG (*.txt
      // *.prg)".
      description = names;
      std::transform(description.begin(), description.end(), description.begin(),
                     [](unsigned char c) { return std::toupper(c); });
    }
    lines.push_back(description + " (" + patterns + ")");
  }
  lines.push_back("All files (*)");
  return lines;
}

}  // namespace desktop
