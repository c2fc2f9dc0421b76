// The word-processor component: documents opened by handle, read and written as text,
// with replacement, spelling, saving as docx or as text, shown and printed through the
// display that the windowing layer installs. One instance serves a run.
//
// Every method answers a code, kDone (0) or a failure of spreadsheet_component.h's list
// (kNoSuchWorkbook for an unknown handle, kCannotOpen, kCannotSave, kReadOnly, kNoMacros,
// kNoDisplay) or kNoSpelling, and leaves it in error().
//
// Files: a name ending in ".txt" is plain text; every other name is docx content (the old
// binary "doc" format is written as docx content under the name given). Opening a name
// that does not exist makes a new document (a copy of the template, when one is set).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/names/value.h"
#include "platform/office/docx.h"
#include "platform/office/spreadsheet_component.h"

namespace office {

inline constexpr int kNoSpelling = 10;  // spellcheck without a dictionary for the language

// Shows documents in windows, prints them, and asks the user about misspelt words.
class DocumentDisplay {
 public:
  virtual ~DocumentDisplay() = default;
  virtual bool show(int handle, const std::string& title, const std::string& text) = 0;
  virtual void hide(int handle) = 0;
  virtual void close(int handle) = 0;
  virtual bool print(const std::string& title, const std::string& text, bool preview) = 0;
  // The word to put in place of a misspelt one (one of the suggestions, or another the
  // user typed); empty to leave it as it is.
  virtual std::string respell(const std::string& word, const std::vector<std::string>& suggestions) = 0;
};

DocumentDisplay* document_display();
void set_document_display(DocumentDisplay* display);

// Words the dictionary knows, and suggestions for those it does not.
class Speller {
 public:
  virtual ~Speller() = default;
  virtual bool correct(const std::string& word) = 0;
  virtual std::vector<std::string> suggest(const std::string& word) = 0;
};

class WordComponent {
 public:
  int OpenWithHandle(const std::string& file, names::Value& handle);
  int close(int handle);
  int show(int handle);
  int hide(int handle);
  // Writes the document back to the file it was opened as.
  int save(int handle);
  // Type "txt" (any case) writes plain text with CR LF line ends; every other type docx
  // content. For text, dostext 1 writes the DOS code page 850 instead of UTF-8, and
  // linebreaks 1 ends lines at blanks so that none is longer than 80 characters.
  int saveas(int handle, const std::string& file, const std::string& type, double dostext, double linebreaks);
  // Replaces the document's text, or adds it at the end when append is not 0.
  int put(int handle, const std::string& text, double append);
  int get(int handle, names::Value& text);
  int replace(int handle, const std::string& old_text, const std::string& new_text, double match_case,
              double whole_word);
  // Prints on the default printer, or in a print preview first; background is not read.
  int printout(int handle, double preview, double background);
  // Walks the misspelt words with the dictionary's suggestions through the display.
  int spellcheck(int handle);
  int runmacro(int handle, const std::string& macro);
  DocxDocument* getdocument(int handle);

  bool readonly = false;
  std::string templatefile;
  bool displaymessages = false;

  // The dictionary spellcheck uses; hunspell's Spanish one when none is set.
  void set_speller(Speller* speller) { speller_ = speller; }

  int error() const { return error_; }
  const names::Value& macroreturnvalue() const { return macro_return_; }

 private:
  struct Open {
    std::string file;
    DocxDocument document;
  };
  Open* find(int handle);
  int done(int code) { return error_ = code; }

  std::map<int, Open> open_;
  int next_handle_ = 1;
  int error_ = kDone;
  names::Value macro_return_ = false;
  Speller* speller_ = nullptr;
};

// Hunspell with the Spanish dictionary of the system (es_ES, or another Spanish one);
// null when none is installed.
Speller* spanish_speller();

}  // namespace office
