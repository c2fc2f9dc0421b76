// The input mask of a numeric field. Its "9"s before the first point are the whole digits
// the field takes, those after the point its decimals; a sign may lead, and no other
// character enters. "99999.99" takes up to five whole digits and two decimals and shows
// 12.5 as "12.50"; a mask without a "9" sets no limit.
#pragma once

#include <string>
#include <string_view>

struct NumberMask {
  int digits = -1;    // whole digits; -1 for no limit
  int decimals = -1;  // digits after the point; -1 for no limit

  static NumberMask parse(std::string_view mask);
  bool limited() const { return digits >= 0; }

  // True when the text is what the field may hold while it is typed: an optional sign,
  // whole digits, and, when the mask has decimals, one point ("." or the one given) and
  // the decimals; each part may still be empty.
  bool accepts(std::string_view text, char point) const;
  // The number with the mask's decimals and the point given, without blanks; as few
  // characters as it takes when the mask sets no limit.
  std::string text(double number, char point) const;
};
