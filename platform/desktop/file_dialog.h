// The file dialog of the common questions: Qt's own (non-native) file dialog, opened in
// the question's folder without changing the process's current directory, with the
// question's filter, title, caption (a line above the list) and OK caption, a "New" button
// when asked, and for pictures a preview of the selected picture beside the list.
#pragma once

#include <QFileDialog>

#include "platform/desktop/dialogs.h"

class QLabel;
class QPushButton;

namespace desktop {

class FileDialog : public QFileDialog {
 public:
  enum class Kind { kOpen, kPicture, kSave, kDirectory };

  // The dialog for the question, not yet shown. kDirectory reads only folder and caption.
  FileDialog(Kind kind, const FileQuestion& question, QWidget* parent = nullptr);

  // Shows the dialog modally and answers: the full path accepted, or after "New" the name
  // typed made full in the folder shown (chosen_new), or the empty path when cancelled.
  FileAnswer ask();

  // The "New" button (null when the question offered none), the picture preview (null
  // but for pictures) and the caption's line (null without one).
  QPushButton* new_button() const { return new_button_; }
  QLabel* preview() const { return preview_; }
  QLabel* caption() const { return caption_; }

  // The filter lines of a picture question: the question's, or with none the picture
  // formats that can be read.
  static QStringList picture_filters(const std::string& filter);

 private:
  void add_caption(const QString& text);
  void add_new_button();
  void add_preview();
  void show_preview(const QString& path);
  void choose_new();

  QPushButton* new_button_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* caption_ = nullptr;
  bool chosen_new_ = false;
  QString new_path_;
};

}  // namespace desktop
