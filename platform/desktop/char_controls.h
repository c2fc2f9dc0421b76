// Push buttons and input fields inside a character window, and the read: the wait for the
// user that ends when a button is chosen or the input is left with Escape.
//
// Controls are placed, like everything in a character window, in rows and columns of the
// window's font (fractions allowed) and drawn in that font. A read owns its controls: they
// show while it lives and go when it is destroyed; the values typed stay readable until
// then. Waiting runs the event loop (read_events), and every handler runs through dispatch,
// so an end of the program during the wait goes on outside of Qt.
#pragma once

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;

namespace desktop {

class CharWindow;

// The read-exit code of an input left with Escape.
inline constexpr int kReadExitEscape = 12;

struct PushButtonDefinition {
  std::string caption;
  double row = 0;  // top-left corner, in rows and columns of the window's font
  double column = 0;
  double height = 1;
  double width = 10;
  bool is_default = false;  // Enter in an input field chooses it
};

struct InputFieldDefinition {
  double row = 0;  // top-left corner, in rows and columns of the window's font
  double column = 0;
  int shown = 10;         // characters shown; a longer text scrolls
  int max_length = 10;    // characters the field takes
  bool capitals = false;  // typed letters become capitals
  std::string value;      // the text the field starts with (cut to max_length)
};

struct ReadResult {
  enum class End {
    chosen,           // a push button was chosen: see button
    escape,           // the input was left with Escape
    window_released,  // the window went away (its close box, or a release)
    loop_ended,       // something else ended the event loop (clear_events)
  };
  End end = End::loop_ended;
  int button = -1;  // the index of the chosen button, in the order they were added; -1 otherwise

  // The read-exit code: kReadExitEscape after Escape, 0 otherwise.
  int exit_code() const { return end == End::escape ? kReadExitEscape : 0; }
};

// The controls of one read in one character window.
class CharRead {
 public:
  // Raises window_error::kNotDefined, naming the window, when no such window is defined.
  explicit CharRead(const std::string& window);
  ~CharRead();
  CharRead(const CharRead&) = delete;
  CharRead& operator=(const CharRead&) = delete;

  // Adds an input field and returns its index. Enter in it chooses the default button.
  int add_field(const InputFieldDefinition& definition);
  // Adds a push button and returns its index; choosing it ends the read.
  int add_button(const PushButtonDefinition& definition);

  // Puts the focus on the first field (else the default button, else the first button) and
  // waits until a button is chosen, the input is left with Escape, the window goes away, or
  // the event loop is ended. Escape on any control of the read leaves the input.
  ReadResult read();

  // The text of the field (UTF-8); empty when the index names no field.
  std::string value(int field) const;

  // The controls, for tests that type into them and press them.
  QLineEdit* field(int index) const;
  QPushButton* button(int index) const;

 private:
  class Keys;

  void place(QWidget* control, double row, double column, double height, double width) const;
  void finish(ReadResult::End end, int button = -1);
  void choose_default();

  QPointer<CharWindow> window_;
  std::unique_ptr<Keys> keys_;  // the key handling of the controls, and the context of their connections
  std::vector<QPointer<QLineEdit>> fields_;
  std::vector<QPointer<QPushButton>> buttons_;
  std::vector<std::string> last_values_;  // the fields' texts, kept when the window goes first
  int default_button_ = -1;
  bool reading_ = false;
  ReadResult result_;
};

}  // namespace desktop
