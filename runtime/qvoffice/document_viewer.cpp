/*
 * Displays documents as plain text, one window per handle, prints them and asks the spelling
 * questions. A handle's first show makes its window and later ones refill it; hide keeps the
 * window, while close also forgets the handle. The map holds guarded pointers, so a window
 * destroyed by other means reads as null and the next show makes a new one.
 */
#include "runtime/qvoffice/document_viewer.h"

#include <QTextDocument>
#include <filesystem>

#include "platform/desktop/dialogs.h"
#include "runtime/qvoffice/viewer_window.h"
#include "startup/ground/localized.h"
#include "startup/ground/shared.h"

namespace {

// A carriage return with line feed becomes one line feed, and so does a vertical tab, which would
// not break the line otherwise. A carriage return on its own is left as it is.
QString plain(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  s.replace('\v', '\n');
  return s;
}

}  // namespace

bool DocumentViewer::show(int handle, const std::string& title, const std::string& text) {
  QPointer<QPlainTextEdit>& window = windows_[handle];
  if (!window) {
    window = new QPlainTextEdit;
    make_viewer_window(*window);
    window->setReadOnly(true);
    window->resize(600, 480);
  }
  // Only the last part of the path is shown: docs/letter.doc gives letter.doc.
  window->setWindowTitle(QString::fromStdString(std::filesystem::path(title).filename().string()));
  window->setPlainText(plain(text));
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

void DocumentViewer::hide(int handle) {
  if (QPlainTextEdit* w = window(handle)) w->hide();
}

void DocumentViewer::close(int handle) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  if (it->second) it->second->close();
  windows_.erase(it);
}

// Looks up with find, because operator[] would add an empty entry for an unknown handle.
QPlainTextEdit* DocumentViewer::window(int handle) const {
  auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : it->second.data();
}

bool DocumentViewer::print(const std::string& title, const std::string& text, bool preview) {
  QTextDocument document;
  document.setPlainText(plain(text));
  return print_text_document(document, title, preview);
}

std::string DocumentViewer::respell(const std::string& word, const std::vector<std::string>& suggestions) {
  static const Localized kTitle{"Ortografía", "Ortografia", "Ortografia", "Spelling"};
  static const Localized kIgnore{"Omitir", "Ignorar", "Ignora", "Ignore"};
  const std::string language = shared().qv_msgl;
  std::vector<std::string> choices = suggestions;
  choices.push_back(in_language(kIgnore, language));
  const int pick = desktop::dialogs().choose(in_language(kTitle, language), word, choices);
  // The ignore choice stands after the last suggestion. With three suggestions it is index 3,
  // outside 0 to 2, so it gives an empty string, as a negative pick does.
  return pick >= 0 && pick < static_cast<int>(suggestions.size()) ? suggestions[pick] : std::string();
}

DocumentViewer& document_viewer() {
  static DocumentViewer viewer;
  return viewer;
}
