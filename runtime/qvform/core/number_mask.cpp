/*
 * Turns a mask into two digit limits, which then check text as it is typed and format numbers for
 * display.
 */
#include "runtime/qvform/core/number_mask.h"

#include <algorithm>
#include <cctype>

#include "platform/values/text.h"
#include "platform/values/values.h"

NumberMask NumberMask::parse(std::string_view mask) {
  if (mask.find('9') == std::string_view::npos) return {};
  NumberMask m{0, 0};
  const std::size_t point = mask.find('.');
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i] == '9') ++(i < point ? m.digits : m.decimals);
  return m;
}

bool NumberMask::accepts(std::string_view text, char point) const {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const auto digits_from = [&](int limit) {
    int n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++n, ++i;
    return limit < 0 || n <= limit;
  };
  if (!digits_from(digits)) return false;
  if (i == text.size()) return true;
  // With two decimals "12." passes, as its decimals may still follow; with none, the point itself
  // is refused.
  if (decimals == 0 || (text[i] != '.' && text[i] != point)) return false;
  ++i;
  return digits_from(decimals) && i == text.size();
}

std::string NumberMask::text(double number, char point) const {
  // The text is made with "." first and the point is swapped afterwards: 12.5 with two decimals
  // and ',' gives "12,50".
  std::string out = limited() ? values::alltrim(values::number_to_plain_text(number, 40, decimals))
                              : values::shortest_text(number);
  std::replace(out.begin(), out.end(), '.', point);
  return out;
}
