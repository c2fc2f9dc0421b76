// The procedures that ask a question of the desktop's dialogs: colour, files, directory,
// font, picture and printer.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/desktop/dialogs.h"
#include "runtime/qvcomdlg/arguments.h"
#include "runtime/qvcomdlg/qvcomdlg.h"

using qvcomdlg::is_text;
using qvcomdlg::number_or;
using qvcomdlg::result;
using qvcomdlg::text_or;

namespace {

// The largest colour number, with red, green and blue all 255: 255 + 256 * 255 + 65536 * 255 =
// 16777215.
constexpr double kWhite = 0xFFFFFF;

// Gathers the arguments the three file procedures share. An argument that is no text becomes the
// empty text, so the procedures can pass on what their callers left out.
desktop::FileQuestion file_question(const names::Value& initial_path, const names::Value& extensions,
                                    const names::Value& caption, const names::Value& button_caption, int buttons) {
  return {.folder = text_or(initial_path),
          .filter = text_or(extensions),
          .caption = text_or(caption),
          .ok_caption = text_or(button_caption),
          .buttons = buttons};
}

// An empty path is the sign of a cancelled dialog. The variable is written in both cases, so after
// a cancel it holds the empty text and not its former value.
int file_result(const desktop::FileAnswer& answer, names::Value& file, names::Value& code) {
  file = answer.path;
  return result(!answer.path.empty(), code);
}

}  // namespace

int QVSELCOLOR(names::Value& colour, const names::Value& default_colour, names::Value& code) {
  // Clamping comes before the conversion to int, so a number too large for an int never reaches
  // the cast: -5 starts the dialog on 0, and 20000000 on 16777215.
  const double start = std::clamp(number_or(default_colour), 0.0, kWhite);
  const int chosen = desktop::dialogs().choose_colour(static_cast<int>(start));
  // Written without a test, so the caller's variable takes -1 on a cancel. The cast stores it as
  // the number type that values use.
  colour = static_cast<double>(chosen);
  return result(chosen != -1, code);
}

int QVSELCOL(names::Value& colour, const names::Value& default_colour, names::Value& code) {
  return QVSELCOLOR(colour, default_colour, code);
}

int QVNEWFILE(names::Value& file, const names::Value& initial_path, const names::Value& default_name,
              const names::Value& extensions, const names::Value& caption, names::Value& code) {
  (void)default_name;
  // The {} is the null value, which file_question turns into an empty text, so this dialog asks
  // for no caption of its own on the OK button.
  const auto question = file_question(initial_path, extensions, caption, {}, desktop::FileQuestion::kOkNewCancel);
  return file_result(desktop::dialogs().open_file(question), file, code);
}

int QVNEWFIL(names::Value& file, const names::Value& initial_path, const names::Value& default_name,
             const names::Value& extensions, const names::Value& caption, names::Value& code) {
  return QVNEWFILE(file, initial_path, default_name, extensions, caption, code);
}

int QVSELDIR(names::Value& directory, const names::Value& default_path, const names::Value& caption,
             names::Value& code) {
  // The optional keeps two cases apart that text_or alone would merge: a text, even an empty one,
  // is handed over as a preset, while any other value hands over none.
  const std::optional<std::string> preset =
      is_text(default_path) ? std::optional<std::string>(text_or(default_path)) : std::nullopt;
  const std::string chosen = desktop::dialogs().choose_directory(preset, text_or(caption));
  directory = chosen;
  // Here too the empty text means cancelled, so directory is already emptied when code becomes 0.
  return result(!chosen.empty(), code);
}

int QVSELFILE(names::Value& file, const names::Value& initial_path, const names::Value& extensions,
              const names::Value& caption, const names::Value& button_caption, const names::Value& button_set,
              names::Value& code) {
  // Only an exact match selects the set with New. Any other number falls back to OK and Cancel, as
  // does a missing argument, so the dialog is never given an unknown set.
  const int buttons = number_or(button_set) == desktop::FileQuestion::kOkNewCancel
                          ? desktop::FileQuestion::kOkNewCancel
                          : desktop::FileQuestion::kOkCancel;
  const auto question = file_question(initial_path, extensions, caption, button_caption, buttons);
  return file_result(desktop::dialogs().open_file(question), file, code);
}

int QVSELFIL(names::Value& file, const names::Value& initial_path, const names::Value& extensions,
             const names::Value& caption, const names::Value& button_caption, const names::Value& button_set,
             names::Value& code) {
  return QVSELFILE(file, initial_path, extensions, caption, button_caption, button_set, code);
}

int QVSELFONT(names::Value& font, names::Value& size, names::Value& style, names::Value& code) {
  const std::optional<desktop::FontChoice> chosen = desktop::dialogs().choose_font();
  // A choice without a name is treated like a cancel. The dereferences of chosen below depend on
  // this flag, which is true only when chosen holds a value.
  const bool named = chosen && !chosen->name.empty();
  // Each part goes only where the caller left a text.
  if (is_text(font)) font = named ? chosen->name : std::string();
  // The size is turned into a text like the other two, so a variable that passed the is_text test
  // still holds a text afterwards and passes it again on a next call.
  if (is_text(size)) size = named ? std::to_string(chosen->size) : std::string();
  if (is_text(style)) style = named ? chosen->style : std::string();
  return result(named, code);
}

int QVSELFON(names::Value& font, names::Value& size, names::Value& style, names::Value& code) {
  return QVSELFONT(font, size, style, code);
}

int QVSELPICT(names::Value& picture, const names::Value& initial_path, const names::Value& extensions,
              const names::Value& caption, const names::Value& button_caption, names::Value& code) {
  // Takes no button set from the caller, so New is never offered here. The question is built as
  // for QVSELFILE, but it goes to open_picture instead of open_file.
  const auto question =
      file_question(initial_path, extensions, caption, button_caption, desktop::FileQuestion::kOkCancel);
  return file_result(desktop::dialogs().open_picture(question), picture, code);
}

int QVSELPIC(names::Value& picture, const names::Value& initial_path, const names::Value& extensions,
             const names::Value& caption, const names::Value& button_caption, names::Value& code) {
  return QVSELPICT(picture, initial_path, extensions, caption, button_caption, code);
}

int QVSELPRN(names::Value& printer, names::Value& code) {
  // The name is stored before it is judged, so a cancel replaces an earlier printer name by the
  // empty text.
  const std::string chosen = desktop::dialogs().choose_printer();
  printer = chosen;
  return result(!chosen.empty(), code);
}
