#include "startup/interactive.h"

#include <vector>

#include "platform/desktop/centred_window.h"
#include "platform/desktop/char_controls.h"
#include "platform/desktop/char_window.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/menu_bar.h"
#include "platform/names/names.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "startup/ground/errmw.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"
#include "startup/main_menu.h"
#include "startup/messages.h"

namespace {

constexpr const char* kWindow = "_wwait";
constexpr const char* kColours = "RGB(0,0,0,192,192,192)";  // black on light grey
const desktop::CharFont kWindowFont{"MS Sans Serif", 8, true};
const desktop::CharFont kHeadingFont{"MS Sans Serif", 10, true};

// The development environment's programs that the pad's bars run, by variant, and what
// the box calls them.
struct UtilityProgram {
  const char* name;
  const char* prompt;
};
constexpr UtilityProgram kBuildWindows{"QVBUILDW", "Build"};
constexpr UtilityProgram kExportWindows{"QVEXPORTW", "Export"};
constexpr UtilityProgram kDdeServer{"QVDDESRV", "DDE Server"};
constexpr UtilityProgram kBuild{"QVBUILD", "Build"};
constexpr UtilityProgram kExport{"QVEXPORT", "Export"};
// Bar 4 leads back to the host's own menu: it puts the default menu bar back, the pad gone.
constexpr const char* kHostMenuPrompt = "Host Menu";

// The box of a program that this installation does not have; the program's name in
// quotes goes between the two parts.
const Localized kNotAvailable[2] = {
    {"El programa ", "O programa ", "Il programma ", "The program "},
    {" no está disponible en esta instalación", " não está disponível nesta instalação",
     " non è disponibile in questa installazione", " is not available in this installation"},
};

void not_available(const char* prompt) {
  const std::string& language = shared().qv_msgl;
  qv_errmw(in_language(kNotAvailable[0], language) + "\"" + prompt + "\"" + in_language(kNotAvailable[1], language));
}

// A bar that runs the program named by one of the variables when it is chosen.
desktop::PopupBar runs(std::string UtilityPrograms::*variable, const char* prompt, char access) {
  return {.prompt = prompt, .access = access, .action = [variable] {
            names::programs().run(utility_programs() ? *utility_programs().*variable : std::string());
          }};
}

// The screen's English texts: the left column at 3, the right one at 45.
struct Line {
  double row;
  const char* left;
  const char* right;
};
constexpr Line kLines[] = {
    {4, "Return to application menu", "DO MENU (Enter)"},
    {5, "Return to QAVOREN menu", "QUIT (Enter)"},
    {6, "Help on commands and functions", "HELP (Enter)"},
    {7, "Compile and export compiled aplications", "Qavoren menu option in the"},
    {8, nullptr, "main window's menu bar (Alt+Q)."},
};

}  // namespace

std::optional<UtilityPrograms>& utility_programs() {
  static std::optional<UtilityPrograms> programs;
  return programs;
}

void register_utility_programs() {
  for (const UtilityProgram& p : {kBuildWindows, kExportWindows, kDdeServer, kBuild, kExport}) {
    const char* prompt = p.prompt;
    if (!names::programs().contains(p.name)) names::programs().add(p.name, [prompt] { not_available(prompt); });
  }
}

void qvutilmenu(const std::string& variant) {
  register_utility_programs();
  std::optional<UtilityPrograms>& programs = utility_programs();
  programs.emplace();
  shared().qv_msgl = "eng";

  const bool windows = values::prefix_equals(variant, "windows");
  if (windows) {
    programs->qvcmp = kBuildWindows.name;
    programs->qvexp = kExportWindows.name;
    programs->qvddesv = kDdeServer.name;
  } else {
    programs->qvcmp = kBuild.name;
    programs->qvexp = kExport.name;
  }

  desktop::MenuPad pad{.name = "qvutils", .prompt = "Qavoren", .access = 'Q', .key = "ALT+Q", .popup = "qvutilpup"};
  pad.bars = {runs(&UtilityPrograms::qvcmp, "Build", 'B'),
              runs(&UtilityPrograms::qvexp, "Export", 'E'),
              {.kind = desktop::BarKind::separator},
              {.prompt = kHostMenuPrompt, .access = 'H', .action = desktop::restore_default_menu_bar}};
  if (windows) pad.bars.push_back(runs(&UtilityPrograms::qvddesv, "DDE Server", 0));
  desktop::define_pad(std::move(pad));
}

void qv_intew() {
  desktop::restore_default_menu_bar();
  qvutilmenu("windows");
  set_qvgointerpreter(true);
  tables::close_all();

  desktop::open_window(desktop::centred_window(kWindow, 6, 35, 14, 76, kWindowFont, kColours));
  qv_bordw(1, 1, desktop::window_rows(kWindow) - 2, desktop::window_columns(kWindow) - 2, kColours, false, "3D", 1);

  desktop::write_at(2, 3, "To", kHeadingFont);
  desktop::write_at(2, 45, "Type", kHeadingFont);
  for (const Line& line : kLines) {
    if (line.left) desktop::write_at(line.row, 3, line.left);
    desktop::write_at(line.row, 45, line.right);
  }

  {
    desktop::CharRead read(kWindow);
    read.add_button({.caption = "Ok",
                     .row = desktop::window_rows(kWindow) - 4,
                     .column = desktop::window_columns(kWindow) / 2 - 7.3,
                     .height = 1.8,
                     .width = 14.6,
                     .is_default = true});
    read.read();  // Ok, or Escape, ends the wait
  }

  desktop::release_all_windows();
  desktop::clear_events();
}
