/*
 * Tests names character by character against fixed ASCII ranges, so accented letters fail whatever
 * the locale.
 */
#include "schema/tables/plain_names.h"

namespace schema {
namespace {

bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return is_capital(c) || (c >= 'a' && c <= 'z'); }

// shortest must be at least 1, since the length test is what keeps front() away from an empty
// name. With 2 and 8, "T1" passes, while "1T" and "T_1" fail.
bool is_capitals_and_digits(std::string_view name, std::size_t shortest, std::size_t longest) {
  if (name.size() < shortest || name.size() > longest || !is_capital(name.front())) return false;
  for (char c : name)
    if (!is_capital(c) && !is_digit(c)) return false;
  return true;
}

}  // namespace

bool is_table_name(std::string_view name) { return is_capitals_and_digits(name, 2, 8); }

bool is_index_name(std::string_view name) { return is_capitals_and_digits(name, 2, 8); }

bool is_column_name(std::string_view name) {
  if (name.empty() || name.size() > 10 || !is_letter(name.front())) return false;
  for (char c : name)
    if (!is_letter(c) && !is_digit(c) && c != '_') return false;
  return true;
}

}  // namespace schema
