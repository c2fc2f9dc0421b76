/*
 * Checks menu text line by line: check_delimited_lines gets problem as its test, which answers
 * with the reason a line is refused or with an empty string.
 */
#include "startup/menu_text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/tables/delimited.h"
#include "startup/menu_table.h"

namespace {

// What is wrong with one line; empty when nothing is.
std::string problem(std::string_view line) {
  for (const char c : line) {
    // The cast keeps bytes from 0x80 up, such as those of accented letters, from turning negative
    // where char is signed and being taken for control characters.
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
  // The count follows the table's definition: with its 13 fields, a line of 12 gives "it has 12
  // values, not 13".
  if (values.size() != wanted)
    return "it has " + std::to_string(values.size()) + " values, not " + std::to_string(wanted);
  return {};
}

}  // namespace

void check_menu_text(std::string_view text, const std::string& file) {
  tables::check_delimited_lines(text, file, problem);
}

void check_menu_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  check_menu_text(text, file);
}
