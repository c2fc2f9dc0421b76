// The common-dialog procedures: one call for each standard question to the user (a number
// with the calculator, a date with the calendar, a colour, a file to open or to make, a
// directory, a font, a picture, a printer) and the copy of a file. Each has a twin under a
// second name that takes the same arguments and gives exactly what it gives.
//
// Arguments: the inputs are values; one the caller leaves out is passed as the null value
// ({}), and one that is not of the type named (a text, a number) takes the default named.
// By-reference arguments are the caller's variables, written with the results. The last
// one receives the result code, a number, which the procedure also returns: 1 when the
// user chose something (for the copy: when the file was copied), 0 when the user
// cancelled (when the copy failed).
//
// The questions go through the desktop's dialogs (platform/desktop/dialogs.h). A file
// dialog opens in its initial path when that names an existing directory, otherwise in
// the current directory; the current directory never changes. The extensions text is the
// dialog's file-type filter (platform/desktop/file_filter.h: "txt;prg", "Tables:dbf").
#pragma once

#include "platform/names/value.h"

// The calculator pop-up, which does not start from value: value = its result when the
// user confirmed it, else unchanged; code 1 when confirmed.
int QVCALC(names::Value& value, names::Value& code);
int QVCALCULATE(names::Value& value, names::Value& code);

// The calendar pop-up at top and left (numbers, default 0), starting on date (a date; the
// empty date, today, when it holds none): date = the date it hands back (the one it
// started on when cancelled); code 1 when a day was chosen, 0 when cancelled.
int QVCALENDAR(names::Value& date, const names::Value& top, const names::Value& left, names::Value& code);
int QVCALEND(names::Value& date, const names::Value& top, const names::Value& left, names::Value& code);

// Copies the source file over the target (texts) through a temporary file beside the
// target: a failed copy (a missing source, a target that cannot be written) leaves an old
// target whole, shows nothing and gives code 0. Run-time errors and their handler are not
// touched.
int QVCOPYFILE(const names::Value& source, const names::Value& target, names::Value& code);
int QVCOPYFI(const names::Value& source, const names::Value& target, names::Value& code);

// The colour dialog on default_colour (a number, default 0): colour = the colour chosen
// (red + 256 * green + 65536 * blue), or -1 when cancelled.
int QVSELCOLOR(names::Value& colour, const names::Value& default_colour, names::Value& code);
int QVSELCOL(names::Value& colour, const names::Value& default_colour, names::Value& code);

// The open-file dialog with the buttons OK, New and Cancel and no title of its own, in
// initial_path, the extensions as its filter and the caption shown above its list (texts,
// default empty): file = the chosen file's full path, or after New the name typed, made
// full in the folder shown (the file is not made); empty when cancelled. default_name has
// no effect.
int QVNEWFILE(names::Value& file, const names::Value& initial_path, const names::Value& default_name,
              const names::Value& extensions, const names::Value& caption, names::Value& code);
int QVNEWFIL(names::Value& file, const names::Value& initial_path, const names::Value& default_name,
             const names::Value& extensions, const names::Value& caption, names::Value& code);

// The directory dialog, on default_path when it is a text and with nothing preset
// otherwise, the caption (a text) shown above its list: directory = the chosen directory's
// full path, or empty when cancelled.
int QVSELDIR(names::Value& directory, const names::Value& default_path, const names::Value& caption,
             names::Value& code);

// The open-file dialog in initial_path, the extensions as its filter, the caption shown
// above its list, button_caption (when not empty) on its OK button, and button_set 1 for
// the buttons OK, New and Cancel (any other number, or none: OK and Cancel): file as
// QVNEWFILE gives it.
int QVSELFILE(names::Value& file, const names::Value& initial_path, const names::Value& extensions,
              const names::Value& caption, const names::Value& button_caption, const names::Value& button_set,
              names::Value& code);
int QVSELFIL(names::Value& file, const names::Value& initial_path, const names::Value& extensions,
             const names::Value& caption, const names::Value& button_caption, const names::Value& button_set,
             names::Value& code);

// The font dialog: font, size and style take the chosen font's name, point size and style
// code as texts ("N" normal, or of "B" bold, "I" italic, "U" underline, "-" struck out
// those that apply, in that order), each only when it holds a text at the call; after a
// cancel, the empty text. Code 1 when a font was chosen.
int QVSELFONT(names::Value& font, names::Value& size, names::Value& style, names::Value& code);
int QVSELFON(names::Value& font, names::Value& size, names::Value& style, names::Value& code);

// The picture-file dialog, which previews the selected picture beside its list, with the
// arguments of QVSELFILE but the button set (OK and Cancel): picture = the chosen file's
// full path, or empty when cancelled. Without extensions it offers the picture formats
// that can be read.
int QVSELPICT(names::Value& picture, const names::Value& initial_path, const names::Value& extensions,
              const names::Value& caption, const names::Value& button_caption, names::Value& code);
int QVSELPIC(names::Value& picture, const names::Value& initial_path, const names::Value& extensions,
             const names::Value& caption, const names::Value& button_caption, names::Value& code);

// The printer dialog: printer = the chosen printer's name, or empty when cancelled.
int QVSELPRN(names::Value& printer, names::Value& code);
