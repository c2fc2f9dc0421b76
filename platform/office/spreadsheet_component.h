// The spreadsheet component: workbooks opened by handle, their cells read and written with
// their formats, saved to the files they came from, shown and printed through the display
// that the windowing layer installs. One instance serves a run; its options hold for every
// later operation until they are set again.
//
// Every method answers a code: kDone (0) or one of the failures below, and leaves the same
// code in error(). A cell read leaves the cell's value in last_value().
//
// Files: ".csv" and ".txt" names are delimited text (the delimiter option), every other
// name xlsx (files.h). Opening a name that does not exist makes a new workbook for it (a
// copy of the template, when one is set); the file is written by save().
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/names/value.h"
#include "platform/office/done.h"
#include "platform/office/workbook.h"

namespace office {

inline constexpr int kNoSuchWorkbook = 1;  // a handle that no open workbook has
inline constexpr int kCannotOpen = 2;      // the file (or the template) cannot be read
inline constexpr int kCannotSave = 3;      // the file cannot be written
inline constexpr int kBadCell = 4;         // a row or column outside a sheet
inline constexpr int kNoSuchSheet = 5;     // selectsheet of a name the workbook lacks
inline constexpr int kBadSheetName = 6;    // renamesheet to an empty, too long, taken or forbidden name
inline constexpr int kReadOnly = 7;        // save while the read-only option is on
inline constexpr int kNoMacros = 8;        // runmacro: macros are code inside outside files, never run
inline constexpr int kNoDisplay = 9;       // show, hide or print without a display (an unattended run)

// Type codes of type(): the platform's type letters.
//   "U" empty, "C" text, "N" number, "D" date, "L" logical.

// Shows workbooks in windows and prints them; installed by the windowing layer.
class WorkbookDisplay {
 public:
  virtual ~WorkbookDisplay() = default;
  // Shows the workbook's selected sheet in the window of the handle (made on first use),
  // or brings it up to date.
  virtual bool show(int handle, const std::string& title, const Workbook& workbook) = 0;
  virtual void hide(int handle) = 0;
  // Closes the window of the handle, when there is one.
  virtual void close(int handle) = 0;
  // Prints the selected sheet: on the default printer, or in a print preview first.
  virtual bool print(const std::string& title, const Workbook& workbook, bool preview) = 0;
};

// The display in use; null when none is installed.
WorkbookDisplay* workbook_display();
void set_workbook_display(WorkbookDisplay* display);

class SpreadsheetComponent {
 public:
  // Opens the file into a new workbook and writes its handle (1, 2, ...) into handle.
  int OpenWithHandle(const std::string& file, names::Value& handle);
  int show(int handle);
  int hide(int handle);
  // Forgets the workbook without saving it.
  int close(int handle);
  // Empties every cell of the selected sheet.
  int clear(int handle);
  int save(int handle);
  // The cell's value into last_value() (and into value): a text, a number, a date or a
  // logical; an empty cell reads as the empty text.
  int get(int handle, int row, int column, names::Value& value);
  // The cell's font colour (the platform's RGB number: red + 256 x green + 65536 x blue;
  // 0 for the automatic colour), font name (empty: the default) and point size (0: the
  // default).
  int getformat(int handle, int row, int column, names::Value& colour, names::Value& font, names::Value& size);
  // Stores a text, a number, a date, a date-time (as its day number and time) or a logical
  // into the cell; the null value empties it. The cell keeps its format.
  int put(int handle, int row, int column, const names::Value& value);
  // Formats the height x width cells from the cell: a colour below 0 keeps each cell's,
  // an empty font keeps its font, a size of 0 or less keeps its size.
  int putformat(int handle, int row, int column, int height, int width, double colour, const std::string& font,
                double size);
  int type(int handle, int row, int column, names::Value& type);
  int printout(int handle, double preview);
  int selectsheet(int handle, const std::string& name);
  // Renames the selected sheet: 1 to 31 characters, none of : \ / ? * [ ], unique in the
  // workbook regardless of case.
  int renamesheet(int handle, const std::string& name);
  // Answers kNoMacros: macros inside documents are code from outside and are never run.
  int runmacro(int handle, const std::string& macro);
  // The workbook of the handle, or null.
  Workbook* getworkbook(int handle);

  // Options.
  bool readonly = false;
  std::string templatefile;      // the workbook a new one starts as; empty: one empty sheet
  bool displaymessages = false;  // kept for the callers; the component shows no message
  bool autofit = false;          // columns as wide as their longest text when saved
  std::string delimiter = ",";   // its first character separates the fields of csv and txt

  int error() const { return error_; }
  const names::Value& lastvalue() const { return last_value_; }
  const names::Value& macroreturnvalue() const { return macro_return_; }

 private:
  struct Open {
    std::string file;
    Workbook workbook;
  };
  Open* find(int handle);
  int done(int code) { return error_ = code; }
  char delimiter_char() const { return delimiter.empty() ? ',' : delimiter[0]; }

  std::map<int, Open> open_;
  int next_handle_ = 1;
  int error_ = kDone;
  names::Value last_value_ = std::string();
  names::Value macro_return_ = false;
};

}  // namespace office
