#include "runtime/qvform/core/input_mask.h"

std::string qt_input_mask(const std::string& mask) {
  std::string qt;
  for (std::size_t i = 0; i < mask.size();) {
    const char c = mask[i];
    if (c == '9') {
      qt += '0';  // a digit, or nothing
      ++i;
    } else if (c == 'X') {
      qt += 'x';  // any character but a blank, or nothing
      ++i;
    } else {
      // A literal, whatever Qt would make of it: one escape for the whole UTF-8 character.
      std::size_t n = 1;
      while (i + n < mask.size() && (static_cast<unsigned char>(mask[i + n]) & 0xC0) == 0x80) ++n;
      (qt += '\\') += mask.substr(i, n);
      i += n;
    }
  }
  return qt;
}
