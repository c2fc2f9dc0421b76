// The program's entry: start-up in its fixed order, the menu or the unattended run, the
// disconnect and the completion text.
#pragma once

#include <optional>
#include <string>

// Makes a closed standard output (a reader that stopped reading) and a file-size limit
// failures of the writes concerned, reported as such, instead of signals that end the run.
void keep_running_on_output_errors();

// True iff the argument selects the unattended mode: a text whose upper-case form begins
// with "-NOGUI".
bool nogui_requested(const std::optional<std::string>& qv_gui);

// The main window's font size and the field-length factor for a screen width in pixels.
struct ScreenFont {
  double size;
  double blen;
};
ScreenFont screen_font_for(int screen_width);

// Loads the procedure files of the runtime and fiscal libraries and runs their declarations.
void qvincludes();

// Registers every program and step that is run by name.
void register_programs();

// The program: returns its exit status (an abort ends it through desktop::ProgramEnd).
// REQUIRES: for an unattended run, dialogs that answer by themselves are installed.
int menu(const std::optional<std::string>& qv_gui);
