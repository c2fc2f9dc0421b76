/*
 * Translates between Qt key events, the runtime's numeric codes and key labels. One table of named
 * keys serves all directions: key_press() takes codes from it, key_label() and normal_label() take
 * spellings, and key_stroke() goes from a label back to a Qt key. Letters, digits and other
 * characters are worked out by arithmetic or from the event's text. key_label() and normal_label()
 * must spell the same key alike, because bindings are stored under the one and looked up by the
 * other.
 */
#include "platform/desktop/keys.h"

#include <QKeyEvent>
#include <array>
#include <cctype>
#include <vector>

#include "platform/values/text.h"

namespace desktop {
namespace {

// An editing or function key: its label and its codes alone, with Shift, Ctrl and Alt.
struct NamedKey {
  Qt::Key qt;
  const char* label;
  int plain, shifted, ctrl, alt;
};

// Marks a combination that has no code; key_press() then returns it together with the shift state.
constexpr int kNo = key::kNone;

const std::vector<NamedKey>& named_keys() {
  // The order matters for lookups by label, which take the first match: "ENTER" gives Key_Return,
  // the key for which key_stroke() sets a text, while events of Return and Enter both get the
  // label "ENTER".
  static const std::vector<NamedKey> keys = {
      {Qt::Key_F1, "F1", 28, 84, 94, 104},
      {Qt::Key_F2, "F2", -1, 85, 95, 105},
      {Qt::Key_F3, "F3", -2, 86, 96, 106},
      {Qt::Key_F4, "F4", -3, 87, 97, 107},
      {Qt::Key_F5, "F5", -4, 88, 98, 108},
      {Qt::Key_F6, "F6", -5, 89, 99, 109},
      {Qt::Key_F7, "F7", -6, 90, 100, 110},
      {Qt::Key_F8, "F8", -7, 91, 101, 111},
      {Qt::Key_F9, "F9", -8, 92, 102, 112},
      {Qt::Key_F10, "F10", -9, 93, 103, 113},
      {Qt::Key_F11, "F11", 133, 135, 137, 139},
      {Qt::Key_F12, "F12", 134, 136, 138, 140},
      {Qt::Key_Return, "ENTER", 13, 13, 10, kNo},
      {Qt::Key_Enter, "ENTER", 13, 13, 10, kNo},
      {Qt::Key_Escape, "ESC", 27, 27, 27, kNo},
      {Qt::Key_Tab, "TAB", 9, 15, 148, kNo},
      {Qt::Key_Backtab, "BACKTAB", 15, 15, 148, kNo},
      {Qt::Key_Backspace, "BACKSPACE", 127, 127, 127, 14},
      {Qt::Key_Home, "HOME", 1, 1, 29, 151},
      {Qt::Key_End, "END", 6, 6, 23, 159},
      {Qt::Key_PageUp, "PGUP", 18, 18, 31, 153},
      {Qt::Key_PageDown, "PGDN", 3, 3, 30, 161},
      {Qt::Key_Insert, "INS", 22, 22, 146, 162},
      {Qt::Key_Delete, "DEL", 7, 7, 147, 163},
      {Qt::Key_Up, "UPARROW", 5, 5, 141, 152},
      {Qt::Key_Down, "DNARROW", 24, 24, 145, 160},
      {Qt::Key_Left, "LEFTARROW", 19, 19, 26, 155},
      {Qt::Key_Right, "RIGHTARROW", 4, 4, 2, 157},
      {Qt::Key_Space, "SPACEBAR", 32, 32, 32, 57},
  };
  return keys;
}

const NamedKey* named(Qt::Key qt) {
  for (const NamedKey& k : named_keys())
    if (k.qt == qt) return &k;
  return nullptr;
}
const NamedKey* named(std::string_view label) {
  for (const NamedKey& k : named_keys())
    if (values::iequals(k.label, label)) return &k;
  return nullptr;
}

// Alt with a letter: the codes follow the keyboard's rows (Alt+Q 272 ... Alt+M 306).
int alt_letter(char upper) {
  // Indexed by the letter's place in the alphabet, so Q, at index 16, gives 272. The argument must
  // be an upper-case A to Z, as base_char() returns letters; anything else would read outside the
  // array.
  static const std::array<int, 26> codes = {286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,
                                            305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300};
  return codes[upper - 'A'];
}

int shift_of(Qt::KeyboardModifiers m) {
  int s = shift::kNone;
  if (m & Qt::ShiftModifier) s += shift::kShift;
  if (m & Qt::ControlModifier) s += shift::kCtrl;
  if (m & Qt::AltModifier) s += shift::kAlt;
  return s;
}

// The letter or digit of the key itself, whatever the modifiers made of its text.
char base_char(int qt_key) {
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return static_cast<char>('A' + (qt_key - Qt::Key_A));
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return static_cast<char>('0' + (qt_key - Qt::Key_0));
  return 0;
}

}  // namespace

KeyPress key_press(const QKeyEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers();
  const int state = shift_of(m);
  if (const NamedKey* k = named(static_cast<Qt::Key>(event.key()))) {
    if (k->qt == Qt::Key_Space && !(m & (Qt::ControlModifier | Qt::AltModifier))) return {key::kSpace, state};
    // Alt outranks Ctrl and Ctrl outranks Shift for the code, while the state keeps all of them:
    // Ctrl+Shift+F5 gives code 98 with state 3.
    const int code = (m & Qt::AltModifier)       ? k->alt
                     : (m & Qt::ControlModifier) ? k->ctrl
                     : (m & Qt::ShiftModifier)   ? k->shifted
                                                 : k->plain;
    return {code, state};
  }
  const char base = base_char(event.key());
  if (base != 0 && (m & Qt::AltModifier)) {
    if (std::isalpha(static_cast<unsigned char>(base))) return {alt_letter(base), state};
    // The zero comes after the nine, as on the keyboard: Alt+1 is 376, Alt+9 is 384 and Alt+0 is
    // 385.
    return {base == '0' ? 385 : 375 + (base - '0'), state};
  }
  if (base != 0 && (m & Qt::ControlModifier) && std::isalpha(static_cast<unsigned char>(base)))
    return {base - 'A' + 1, state};
  const QString text = event.text();
  // A modifier pressed alone has no text and ends here.
  if (text.size() != 1) return {key::kNone, state};
  const char16_t c = text.front().unicode();
  return {c >= 32 && c < 256 && c != 127 ? c : key::kNone, state};
}

std::string key_label(const QKeyEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers();
  std::string prefix;
  if (m & Qt::ControlModifier) prefix += "CTRL+";
  if (m & Qt::AltModifier) prefix += "ALT+";
  if (const NamedKey* k = named(static_cast<Qt::Key>(event.key()))) {
    // Qt reports Shift+Tab as Key_Backtab. The label already implies Shift, so SHIFT+ is left out
    // here and for Tab with Shift: Ctrl+Shift+Tab gives "CTRL+BACKTAB" either way.
    if (k->qt == Qt::Key_Backtab) return prefix + "BACKTAB";
    if (k->qt == Qt::Key_Tab && (m & Qt::ShiftModifier)) return prefix + "BACKTAB";
    if (m & Qt::ShiftModifier) prefix += "SHIFT+";
    return prefix + k->label;
  }
  // With Ctrl or Alt held the text may be a control character or empty, so the key itself names
  // the label. Shift is not recorded for letters and digits: Ctrl+Shift+X gives "CTRL+X".
  if (const char base = base_char(event.key()); base != 0 && !prefix.empty()) return prefix + base;
  const QString text = event.text();
  // The same range of characters as in normal_label(). A blank does not get this far, since the
  // table names it SPACEBAR.
  if (text.size() != 1 || text.front().unicode() < 33 || text.front().unicode() > 126) return "";
  return prefix + values::upper(text.toStdString());
}

std::string normal_label(std::string_view label) {
  bool ctrl = false, alt = false, shifted = false;
  std::string rest = values::alltrim(label);
  // Takes one modifier off the front per turn and trims what is left, so "ctrl + f5" becomes
  // "CTRL+F5". In "CTRL++" the first turn leaves "+", where the search from position 1 finds
  // nothing, and the plus key remains.
  for (;;) {
    const auto plus = rest.find('+', 1);  // a "+" at the start is the plus key itself
    if (plus == std::string::npos) break;
    const std::string part = values::upper(values::alltrim(rest.substr(0, plus)));
    if (part == "CTRL")
      ctrl = true;
    else if (part == "ALT")
      alt = true;
    else if (part == "SHIFT")
      shifted = true;
    else
      return "";
    rest = values::alltrim(rest.substr(plus + 1));
  }
  rest = values::upper(rest);
  const NamedKey* k = named(rest);
  if (!k && (rest.size() != 1 || static_cast<unsigned char>(rest[0]) < 33 || static_cast<unsigned char>(rest[0]) > 126))
    return "";
  if (shifted && !k) return "";  // a shifted character is a character of its own
  std::string out;
  if (ctrl) out += "CTRL+";
  if (alt) out += "ALT+";
  if (shifted) out += "SHIFT+";
  return out + (k ? k->label : rest);
}

std::optional<KeyStroke> key_stroke(std::string_view label) {
  const std::string normal = normal_label(label);
  if (normal.empty()) {
    // A single character without a normal form, such as a blank that trimming removes, still gives
    // a stroke, one that carries only its text and no known key.
    if (label.size() == 1) return KeyStroke{Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(label.data(), 1)};
    return std::nullopt;
  }
  KeyStroke stroke;
  std::string name = normal;
  // The normal form has the modifiers in just this order, so one pass takes them all off:
  // "CTRL+SHIFT+END" loses CTRL+, then SHIFT+, and leaves "END".
  for (const auto& [prefix, modifier] : {std::pair{"CTRL+", Qt::ControlModifier}, std::pair{"ALT+", Qt::AltModifier},
                                         std::pair{"SHIFT+", Qt::ShiftModifier}})
    if (values::istarts_with(name, prefix)) {
      stroke.modifiers |= modifier;
      name = name.substr(std::string_view(prefix).size());
    }
  if (const NamedKey* k = named(name)) {
    stroke.key = k->qt;
    if (k->qt == Qt::Key_Return) stroke.text = "\r";
    if (k->qt == Qt::Key_Tab) stroke.text = "\t";
    if (k->qt == Qt::Key_Escape) stroke.text = "\x1b";
    if (k->qt == Qt::Key_Backspace) stroke.text = "\b";
    if (k->qt == Qt::Key_Space) stroke.text = " ";
    // Qt sends this key with Shift held, and the stroke does the same.
    if (k->qt == Qt::Key_Backtab) stroke.modifiers |= Qt::ShiftModifier;
    return stroke;
  }
  const char c = name[0];
  const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base >= 'A' && base <= 'Z')
    stroke.key = static_cast<Qt::Key>(Qt::Key_A + (base - 'A'));
  else if (c >= '0' && c <= '9')
    stroke.key = static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
  else
    stroke.key = static_cast<Qt::Key>(static_cast<unsigned char>(c));  // Qt numbers the other Latin-1 keys so
  // Ctrl with a letter types the control character of the letter's place in the alphabet, so
  // Ctrl+V carries character 22. Other combinations with a modifier carry no text.
  if (stroke.modifiers == Qt::NoModifier)
    stroke.text = QString(QChar(c));
  else if (stroke.modifiers == Qt::ControlModifier && base >= 'A' && base <= 'Z')
    stroke.text = QString(QChar(base - 'A' + 1));
  return stroke;
}

}  // namespace desktop
