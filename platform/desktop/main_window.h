// The program's main window, inside which character windows and forms are shown, and the
// application object that everything on the screen needs.
#pragma once

#include <QMainWindow>
#include <string>

namespace desktop {

// Creates the application object when there is none. Without a display, Qt's offscreen
// platform is used, so the program and its tests run on machines without one. An
// unattended run also goes on offscreen when the display it names cannot be opened, and
// says so on standard error.
void ensure_application(bool unattended = false);
// A new private directory (mode 0700, a name nobody can foresee) in the system's temporary
// directory, for the window system's runtime files when XDG_RUNTIME_DIR names none; empty
// when none can be made.
std::string make_runtime_directory();

struct FontMetrics {
  int average_width;  // average character width in pixels (see column_width)
  int height;         // character height in pixels
};
FontMetrics measure_font(const std::string& name, int size);

// The average character width of a font, the width of one character column: the average
// width of the letters A to Z and a to z as text sets them, in whole pixels. A font's own
// figure for it (its OS/2 average) varies too much between the fonts that stand in for
// the platform's for the texts placed in columns to fit.
int column_width(const QFont& font);

// Width of the primary screen in pixels.
int screen_width();

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow();

  void set_caption(const std::string& caption);
  std::string caption() const;
  void set_screen_font(const std::string& name, int size);
  std::string font_name() const { return font_name_; }
  int font_size() const { return font_size_; }
  // The client area's size in character rows and columns of the window's font.
  int rows() const;
  int columns() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string font_name_;
  int font_size_ = 9;
};

// The one main window, created on first use (not shown until asked).
MainWindow& main_window();

// The top-level form with this object name (any case) that has not been released.
QWidget* find_form(const std::string& name);
// Releases a form: it counts as gone at once and is deleted when control returns to Qt.
void release_form(QWidget* form);

}  // namespace desktop
