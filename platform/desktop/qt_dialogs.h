// The dialogs of the window system: real message boxes and key waits with Qt, and the
// dialogs of a run without a person, which let time pass in the event loop.
#pragma once

#include "platform/desktop/dialogs.h"

namespace desktop {

// Real message boxes and key waits with Qt; the platform's dialogs once the application
// object exists.
class QtDialogs : public Dialogs {
 public:
  int message_box(const std::string& text, const std::string& title, int style) override;
  int wait_key(std::chrono::milliseconds timeout) override;
  int choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& choices) override;
  // Qt's colour dialog.
  int choose_colour(int initial) override;
  // The file dialogs of file_dialog.h.
  FileAnswer open_file(const FileQuestion& question) override;
  FileAnswer open_picture(const FileQuestion& question) override;
  std::string save_file(const FileQuestion& question) override;
  std::string choose_directory(const std::optional<std::string>& preset, const std::string& caption) override;
  // Qt's font dialog.
  std::optional<FontChoice> choose_font() override;
  // Qt's printer dialog, printing to a file left out: the name of the printer chosen.
  std::string choose_printer() override;
};

// The style code of a font (FontChoice::style).
std::string font_style_code(bool bold, bool italic, bool underline, bool struck_out);

// For runs without a person: every box takes its default answer and its title and text go
// to standard error; a key wait lets the time pass with no key.
class UnattendedDialogs : public Dialogs {
 public:
  int message_box(const std::string& text, const std::string& title, int style) override;
  int wait_key(std::chrono::milliseconds timeout) override;
};

// The Qt dialogs, as the platform's.
QtDialogs& qt_dialogs();

}  // namespace desktop
