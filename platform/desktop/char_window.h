// Character-cell windows: named windows inside the main window or inside one another,
// placed and sized in rows and columns of a font, that hold texts, lines and boxes.
//
// A window is defined by name (names compare without regard to case), then activated:
// the window activated last is the window on top, and output (clear, texts, lines, boxes)
// goes to it; with no window active, output goes to the screen, the main window's own
// surface. A window's position is in rows and columns of its parent's font (the main
// window's font for a window in the main window), its size and everything written in it
// in rows and columns of its own font; all of them may be fractional.
//
// A window in the main window is a window of its own, without a frame of the window
// system's, kept over the main window at its place there and above it; a window inside
// another is a child of that window's client area.
//
// Each window keeps what it holds as a CharSurface, which tests read back.
#pragma once

#include <QFont>
#include <QFrame>
#include <QRectF>
#include <optional>
#include <string>

#include "platform/desktop/char_surface.h"
#include "platform/desktop/main_window.h"

namespace desktop {

// Error numbers of the character windows, raised as RuntimeError.
namespace window_error {
inline constexpr int kNotDefined = 9101;     // a parent window that is named is not defined
inline constexpr int kBadDefinition = 9102;  // no name, a negative size, or a parent loop
inline constexpr int kBadColour = 9103;      // a colour pair that is not RGB(r,g,b,r,g,b)
}  // namespace window_error

struct WindowFlags {
  bool close_box = false;  // a close button on the title bar; closing releases the window
  bool movable = false;    // the title bar drags the window
  bool resizable = false;  // a size grip in the lower-right corner
  bool minimise = false;   // a button on the title bar that folds the window to its title bar
};

struct WindowDefinition {
  std::string name;
  double row = 0;                     // top edge, in rows of the parent's font
  double column = 0;                  // left edge, in columns of the parent's font
  double height = 1;                  // client rows, in the window's own font
  double width = 1;                   // client columns, in the window's own font
  std::optional<CharFont> font;       // the parent's font when not given
  std::optional<ColourPair> colours;  // black on white when not given
  std::string title;                  // a title bar shows when there is a title or a button
  WindowFlags flags;
  std::string parent;  // a character window; empty for the main window
};

// One character window on the screen.
class CharWindow : public QFrame {
  Q_OBJECT

 public:
  CharWindow(const WindowDefinition& definition, const CharFont& font, QWidget* parent);

  const WindowDefinition& definition() const { return definition_; }
  const CharFont& font() const { return surface_.font(); }
  const CharSurface& surface() const { return surface_; }
  CharSurface& surface() { return surface_; }
  // True iff an activation showed the window (its parent may still hide it).
  bool shown() const { return shown_; }
  // The client area: character windows and controls inside this window are its children.
  QWidget* client() const { return client_; }
  // The pixels of a span of rows and columns of the window's font, in client coordinates.
  QRectF cell_rect(double row, double column, double height, double width) const;

  // For the window registry.
  void redefine(const WindowDefinition& definition, const CharFont& font, QWidget* parent);
  void set_shown(bool shown);
  // Raises the window (the window of its own that holds it, for one inside another) and
  // gives it the keyboard focus: for a window that waits for input.
  void bring_to_front();
  void place();
  void repaint_contents();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void take_parent(QWidget* parent);
  static void follow_main_window();
  void build_title_bar();
  void toggle_folded();

  WindowDefinition definition_;
  CharSurface surface_;
  QWidget* client_ = nullptr;
  QWidget* title_bar_ = nullptr;
  bool shown_ = false;
  bool folded_ = false;
  bool placing_ = false;
};

enum class Activation { show, no_show };

// The Qt font of a character font.
QFont qfont_of(const CharFont& font);
// The pixel size of a character cell of font: its average character width and its height.
FontMetrics cell_metrics(const CharFont& font);
// The width of text in font, in average character widths of that font.
double text_width(const std::string& text, const CharFont& font);
// The main window's font.
CharFont screen_font();
// The colour pair that text "RGB(r,g,b,r,g,b)" names; raises window_error::kBadColour,
// naming the text, for any other text.
ColourPair colour_pair(std::string_view text);

// Defines the window, or defines it again when one of that name exists: then it loses its
// contents and is hidden until activated. Raises window_error::kNotDefined when the parent
// is not defined and window_error::kBadDefinition for an empty name, a negative size, or a
// parent that is the window itself or lies inside it.
void define_window(const WindowDefinition& definition);
// True iff a window of that name is defined.
bool window_exists(const std::string& name);
// Makes the window the one on top and the output window; Activation::show also shows it
// (no_show leaves a hidden window hidden). A name that is no character window but a form
// (see find_form) shows and activates that form. Returns false, and does nothing, when
// neither exists (an empty name included).
bool activate_window(const std::string& name, Activation how = Activation::show);
// Releases the window and every window inside it. Returns false when none is defined.
bool release_window(const std::string& name);
// Releases every character window.
void release_all_windows();
// The name of the window on top as it was defined: the character window activated last,
// else the object name of the active form, else the empty text.
std::string window_on_top();
// The window of that name, or nullptr.
CharWindow* find_window(const std::string& name);

// Rows and columns of the window's client area in its own font; 0 when it is not defined.
double window_rows(const std::string& name);
double window_columns(const std::string& name);

// Output to the output window: the window on top, else the screen.
const CharSurface& output_surface();
double output_rows();
double output_columns();
CharFont output_font();
// Clears the output window.
void clear_output();
// Writes text at row and column, in font (the output window's font when not given).
void write_at(double row, double column, const std::string& text, const std::optional<CharFont>& font = {});
// Writes text on a new line, as the platform's line output does.
void write_line(const std::string& text);
void draw_line(double from_row, double from_column, double to_row, double to_column, const Pen& pen);
// A box from its top-left to its bottom-right corner; filled when fill is given.
void draw_box(double top, double left, double bottom, double right, const Pen& pen,
              std::optional<Rgb> fill = std::nullopt);

// The screen's own surface (what was written while no window was active).
const CharSurface& screen_surface();

}  // namespace desktop
