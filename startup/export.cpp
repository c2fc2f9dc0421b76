/*
 * Runs the export screen: it opens a window, asks for a target directory, checks it and has
 * export_copy copy the application there. A refused entry shows a message and returns to the same
 * field, while a finished copy or a cancelled read ends the loop. The typed target is kept between
 * rounds, and the window is released by a scope guard on leaving.
 */
#include "startup/export.h"

#include <filesystem>
#include <string>

#include "platform/desktop/centred_window.h"
#include "platform/desktop/char_controls.h"
#include "platform/desktop/char_window.h"
#include "platform/desktop/files.h"
#include "platform/values/text.h"
#include "startup/export_texts.h"
#include "startup/ground/errmw.h"
#include "startup/ground/shared.h"
#include "startup/messages.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWindow = "_wexport";
constexpr const char* kColours = "RGB(0,0,0,192,192,192)";  // black on light grey
const desktop::CharFont kWindowFont{"MS Sans Serif", 8, true};

// Button numbers follow the order in which read_target adds the buttons.
constexpr int kOk = 0;
constexpr int kCancel = 1;

// Releases the screen's window however the screen ends.
struct ReleaseOnExit {
  ~ReleaseOnExit() { desktop::release_window(kWindow); }
};

// The language is read from the shared variables at each call, so it must be set before the screen
// is drawn.
std::string text(ExportText id) { return export_text(shared().qv_msgl, id); }

void define_export_window() {
  desktop::WindowDefinition window = desktop::centred_window(kWindow, 10, 40, 20, 80, kWindowFont, kColours);
  window.flags.close_box = true;
  desktop::open_window(window);
}

void draw_screen() {
  // Leaves a margin of two columns on each side: frames in an 80-column window start at 2 and are
  // 76 wide.
  const double length = desktop::window_columns(kWindow) - 4;
  qv_bordw(3.5, 2, 5, length, kColours, false, "3D", 1);
  qv_bordw(12.5, 2, 3, length, kColours, false, "3D", 1);
  qv_bordw(9.5, 2, 2, length, kColours, false, "3D", 1);

  const SharedVars& s = shared();
  const desktop::CharFont title{s.qv_font2, static_cast<int>(s.qv_sfont + 5), true};
  desktop::write_at(1, 26, text(ExportText::title), title);
  desktop::write_at(4, 3, text(ExportText::copies));
  desktop::write_at(5, 3, text(ExportText::stand_alone));
  desktop::write_at(7, 3, text(ExportText::note));
  desktop::write_at(13, 3, text(ExportText::afterwards));
  desktop::write_at(14, 3, text(ExportText::afterwards_where));
}

// The label and the target field at row 10, and Ok and Cancel near the bottom; waits.
desktop::ReadResult read_target(std::string& target) {
  // target is both input and output: its text fills the field, and the edited text replaces it
  // even when the read is cancelled.
  desktop::activate_window(kWindow);
  const std::string label = text(ExportText::label);
  desktop::write_at(10, 3, label);

  desktop::CharRead read(kWindow);
  // The field starts where the label ends, measured in the current output font, so labels of
  // different lengths in other languages do not overlap it. It shows 20 characters and scrolls up
  // to 64.
  read.add_field({.row = 10,
                  .column = 3 + desktop::text_width(label, desktop::output_font()),
                  .shown = 20,
                  .max_length = 64,
                  .capitals = true,
                  .value = target});
  const double row = desktop::window_rows(kWindow) - 3;
  // Two buttons of 14.6 and a gap of 2 take 31.2 columns, half of which is 15.6, so the pair is
  // centred. In 80 columns they start at 24.4 and 41.
  const double left = desktop::window_columns(kWindow) / 2 - 15.6;
  read.add_button({.caption = "Ok", .row = row, .column = left, .height = 1.8, .width = 14.6, .is_default = true});
  read.add_button({.caption = "Cancel", .row = row, .column = left + 14.6 + 2, .height = 1.8, .width = 14.6});
  const desktop::ReadResult result = read.read();
  target = read.value(0);
  return result;
}

// Makes the target directory when it does not exist; false, after saying why, when it
// cannot be made.
bool make_target(const fs::path& directory) {
  std::error_code ec;
  if (fs::is_directory(directory, ec)) return true;
  fs::create_directories(directory, ec);
  if (!ec && fs::is_directory(directory)) return true;
  // The error code can be empty although no directory resulted, so that case has its own wording.
  const std::string why = ec ? ec.message() : std::string("not a directory");
  qv_errmw(text(ExportText::cannot_make_target) + directory.string() + " (" + why + ")");
  return false;
}

}  // namespace

void qv_expow() {
  bool usercancel = false;
  std::string target;

  define_export_window();
  ReleaseOnExit release;
  draw_screen();

  for (;;) {
    const desktop::ReadResult read = read_target(target);
    if (read.end == desktop::ReadResult::End::window_released) usercancel = true;
    // Leaving is tested before the checks on the target, so Cancel works with an empty or unusable
    // entry.
    if (read.exit_code() == desktop::kReadExitEscape || usercancel || read.end != desktop::ReadResult::End::chosen ||
        read.button == kCancel)
      break;
    if (!desktop::file_exists("CREATE.QSD")) {
      qv_errmw(text(ExportText::no_data));
      continue;
    }
    // Trailing blanks are cut first, so an entry of blanks alone counts as empty.
    const std::string typed = values::rtrim(target);
    if (typed.empty()) {
      qv_errmw(text(ExportText::no_target));
      continue;
    }
    // The typed capitals are resolved to the spelling on disk before the comparison, which would
    // otherwise miss the working directory on a case-sensitive file system.
    const std::string directory = resolve_target(typed);
    if (is_working_directory(directory)) {
      qv_errmw(text(ExportText::target_is_work));
      continue;
    }
    // Comes after the other checks, so an entry they refuse creates no directory.
    if (!make_target(directory)) continue;
    qv_msgw(text(ExportText::copying));
    const ExportCopy copy = export_copy(false, true, directory);
    std::string done = text(ExportText::done);
    // Failed files do not stop the export; with 3 of them the closing message gains a second line
    // ending in 3.
    if (copy.failed > 0) done += "\n" + text(ExportText::not_copied) + std::to_string(copy.failed);
    qv_errmw(done);
    qv_msgw("");  // the copying line goes with the export
    break;
  }
}
