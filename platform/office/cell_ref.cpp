/*
 * Converts between row and column numbers, both counted from 1, and letter-digit cell references.
 */
#include "platform/office/cell_ref.h"

#include "platform/office/workbook.h"

namespace office {

std::string cell_ref(int row, int column) {
  std::string letters;
  // There is no zero digit, hence the minus one: 28 gives 'B' (27 % 26 = 1), then 27 / 26 = 1
  // gives 'A', so "AB".
  for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

bool parse_cell_ref(std::string_view ref, int& row, int& column) {
  std::size_t i = 0;
  if (i < ref.size() && ref[i] == '$') ++i;
  long c = 0;
  const std::size_t letters = i;
  // The limit stops the loop before c can overflow.
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c <= kMaxColumns; ++i) c = c * 26 + (ref[i] - 'A' + 1);
  if (i == letters) return false;
  if (i < ref.size() && ref[i] == '$') ++i;
  long r = 0;
  const std::size_t digits = i;
  for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && r <= kMaxRows; ++i) r = r * 10 + (ref[i] - '0');
  if (i == digits || i != ref.size() || !valid_position(static_cast<int>(r), static_cast<int>(c))) return false;
  row = static_cast<int>(r);
  column = static_cast<int>(c);
  return true;
}

}  // namespace office
