#include "startup/menu_text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/tables/delimited.h"
#include "platform/values/text.h"
#include "startup/menu_table.h"

namespace {

constexpr char kEndOfFile = '\x1A';

// What is wrong with one line; empty when nothing is.
std::string problem(std::string_view line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return "it holds the control character " + std::to_string(byte);
  }
  if (std::count(line.begin(), line.end(), '"') % 2 != 0) return "a double quote has no pair";
  std::vector<tables::DelimitedValue> values;
  std::string why;
  if (!tables::split_delimited(line, values, why)) return why;
  for (const auto& v : values)
    if (!v.quoted && v.text.find('"') != std::string::npos) return "a double quote has no pair";
  const std::size_t wanted = menu_fields().size();
  if (values.size() != wanted)
    return "it has " + std::to_string(values.size()) + " values, not " + std::to_string(wanted);
  return {};
}

}  // namespace

void check_menu_text(std::string_view text, const std::string& file) {
  if (const auto end = text.find(kEndOfFile); end != std::string_view::npos) text = text.substr(0, end);
  std::size_t line_number = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t eol = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, eol - at);
    at = eol + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (values::blank(line)) continue;
    if (const std::string why = problem(line); !why.empty())
      desktop::raise(desktop::error::kInvalidData,
                     "File \"" + file + "\", line " + std::to_string(line_number) + ": " + why + ".");
  }
}

void check_menu_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  check_menu_text(text, file);
}
