// The word-processor component's display: each shown document in a read-only window of its
// own, printing through Qt's printer, and the spelling questions through the desktop's
// dialogs (so that tests answer them).
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <map>

#include "platform/office/word_component.h"

class DocumentViewer : public office::DocumentDisplay {
 public:
  bool show(int handle, const std::string& title, const std::string& text) override;
  void hide(int handle) override;
  void close(int handle) override;
  bool print(const std::string& title, const std::string& text, bool preview) override;
  // Offers the suggestions and "Ignore" (in the message language) to choose from.
  std::string respell(const std::string& word, const std::vector<std::string>& suggestions) override;

  QPlainTextEdit* window(int handle) const;

 private:
  std::map<int, QPointer<QPlainTextEdit>> windows_;
};

DocumentViewer& document_viewer();
