/*
 * Hands word-processor calls to one shared component and returns its codes. Each procedure fetches
 * the component through QvWordApp, which makes it on first use, and turns the caller's handle into
 * a whole number where it takes one. A document is opened first, since the handle that qvWOpen
 * fills in is what the later steps name it by. Read-only, template and message settings are fields
 * of the component and so are shared between documents.
 */
#include "runtime/qvoffice/qvword.h"

#include <memory>

#include "platform/values/text.h"
#include "runtime/qvoffice/document_viewer.h"
#include "runtime/qvoffice/viewer_window.h"

office::WordComponent& QvWordApp() {
  static std::unique_ptr<office::WordComponent> qvwordinstance;
  if (!qvwordinstance) {
    qvwordinstance = std::make_unique<office::WordComponent>();
    // Only fills a gap: a display already set, such as one that a test puts in place, stays in
    // use.
    if (!office::document_display()) office::set_document_display(&document_viewer());
  }
  return *qvwordinstance;
}

int qvWOpen(const std::string& file, names::Value& handle) {
  return QvWordApp().OpenWithHandle(values::alltrim(file), handle);
}
int qvWClose(double handle) { return QvWordApp().close(whole_number(handle)); }
int qvWShow(double handle) { return QvWordApp().show(whole_number(handle)); }
int qvWHide(double handle) { return QvWordApp().hide(whole_number(handle)); }
int qvWSave(double handle) { return QvWordApp().save(whole_number(handle)); }

// The file name and type are trimmed, while the two numeric switches pass through unconverted.
int qvWSaveAs(double handle, const std::string& file, const std::string& type, double dostext, double linebreaks) {
  return QvWordApp().saveas(whole_number(handle), values::alltrim(file), values::alltrim(type), dostext, linebreaks);
}

// The text is not trimmed, since blanks at its ends are part of the document's content.
int qvWPut(double handle, const std::string& text, double append) {
  return QvWordApp().put(whole_number(handle), text, append);
}
int qvWGet(double handle, names::Value& text) { return QvWordApp().get(whole_number(handle), text); }

// Both texts go on exactly as given, so a search for a word with a leading blank differs from one
// for the word alone.
int qvWReplace(double handle, const std::string& old_text, const std::string& new_text, double match_case,
               double whole_word) {
  return QvWordApp().replace(whole_number(handle), old_text, new_text, match_case, whole_word);
}

int qvWPrint(double handle, double preview, double background) {
  return QvWordApp().printout(whole_number(handle), preview, background);
}
int qvWSpellCheck(double handle) { return QvWordApp().spellcheck(whole_number(handle)); }

// The assignment yields no code, so this setter and the two after it answer with the component's
// error as it then stands.
int qvWReadOnly(bool value) {
  office::WordComponent& w = QvWordApp();
  w.readonly = value;
  return w.error();
}

int qvWTemplate(const std::string& file) {
  office::WordComponent& w = QvWordApp();
  w.templatefile = file;
  return w.error();
}

int qvWDspMsg(bool value) {
  office::WordComponent& w = QvWordApp();
  w.displaymessages = value;
  return w.error();
}

// The argument list is left unnamed because it is not used; only the handle and the macro's name
// are passed on.
int qvWRunMacro(double handle, const std::string& macro, const std::vector<names::Value>&) {
  office::WordComponent& w = QvWordApp();
  w.runmacro(whole_number(handle), macro);
  return w.error();
}

int qvWMacroReturnValue(names::Value& value) {
  office::WordComponent& w = QvWordApp();
  // This comes before the error is read, so the code answered is the one after the fetch.
  value = w.macroreturnvalue();
  return w.error();
}

// Reads the error once and gives the same code both ways, as a double in the variable and as an
// int in the answer.
int qvWError(names::Value& error) {
  const int code = QvWordApp().error();
  error = static_cast<double>(code);
  return code;
}

office::DocxDocument* qvWGetDocument(double handle) { return QvWordApp().getdocument(whole_number(handle)); }
