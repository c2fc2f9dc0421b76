/*
 * Runs modal Qt dialogs and turns their results into the plain numbers, strings and structs of the
 * Dialogs interface. Each call builds its own dialog and drops it on return, so nothing carries
 * over from one to the next. Questions about files and folders go through FileDialog, told apart
 * by its kind. The unattended variant opens no window, but its key wait still passes through
 * wait_events(), so events go on being processed.
 */
#include "platform/desktop/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <iostream>

#include "platform/desktop/event_loop.h"
#include "platform/desktop/file_dialog.h"

namespace desktop {
namespace {

QMessageBox::Icon icon_of(int style) {
  // Bits 4 to 6 of the style pick the icon and the low four bits the set of buttons, so one number
  // carries both: 0x24 gives 0x20 here and 4 in buttons_of().
  switch (style & 0x70) {
    case box::kStop: return QMessageBox::Critical;
    case box::kQuestion: return QMessageBox::Question;
    case box::kExclamation: return QMessageBox::Warning;
    case box::kInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

struct Button {
  QMessageBox::StandardButton button;
  int answer;
};

// The order counts: message_box() makes the first button the default and falls back on the last
// one's answer. An unknown set gives OK alone, so the list is never empty and front() and back()
// are valid.
std::vector<Button> buttons_of(int style) {
  using B = QMessageBox;
  switch (style & 0x0F) {
    case box::kOkCancel: return {{B::Ok, box::kAnswerOk}, {B::Cancel, box::kAnswerCancel}};
    case box::kAbortRetryIgnore:
      return {{B::Abort, box::kAnswerAbort}, {B::Retry, box::kAnswerRetry}, {B::Ignore, box::kAnswerIgnore}};
    case box::kYesNoCancel:
      return {{B::Yes, box::kAnswerYes}, {B::No, box::kAnswerNo}, {B::Cancel, box::kAnswerCancel}};
    case box::kYesNo: return {{B::Yes, box::kAnswerYes}, {B::No, box::kAnswerNo}};
    case box::kRetryCancel: return {{B::Retry, box::kAnswerRetry}, {B::Cancel, box::kAnswerCancel}};
    default: return {{B::Ok, box::kAnswerOk}};
  }
}

// Catches the first key press anywhere in the application while it is installed.
class KeyCatcher : public QObject {
 public:
  int key = key::kNone;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Once a key is held, later presses pass through to their widgets, so the first one stands
    // until wait_key() reads it.
    if (event->type() == QEvent::KeyPress && key == key::kNone) {
      const auto* k = static_cast<QKeyEvent*>(event);
      // Escape is tested first because its press can carry text of its own, which would otherwise
      // decide the result. A key with text gives the code of its first character, so "a" gives 97
      // and "A" 65; one without, such as an arrow, gives Qt's key code.
      key = k->key() == Qt::Key_Escape ? key::kEscape : !k->text().isEmpty() ? k->text().at(0).unicode() : k->key();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QtDialogs& qt_dialogs() {
  static QtDialogs dialogs;
  return dialogs;
}

int QtDialogs::message_box(const std::string& text, const std::string& title, int style) {
  QMessageBox box(icon_of(style), QString::fromStdString(title), QString::fromStdString(text));
  const auto buttons = buttons_of(style);
  for (const auto& b : buttons) box.addButton(b.button);
  box.setDefaultButton(buttons.front().button);
  const int chosen = box.exec();
  for (const auto& b : buttons)
    if (b.button == chosen) return b.answer;
  // Closed by its title bar or Escape: the last button (Cancel where there is one).
  return buttons.back().answer;
}

// The filter sits on the application object, so it sees a press whichever widget has the focus.
// The wait runs in slices of 20 ms, checking for a key after each one; a timeout of 0 returns
// key::kNone without processing events.
int QtDialogs::wait_key(std::chrono::milliseconds timeout) {
  KeyCatcher catcher;
  qApp->installEventFilter(&catcher);
  QElapsedTimer clock;
  clock.start();
  while (catcher.key == key::kNone && clock.elapsed() < timeout.count()) wait_events(std::chrono::milliseconds(20));
  qApp->removeEventFilter(&catcher);
  return catcher.key;
}

int QtDialogs::choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& choices) {
  if (choices.empty()) return -1;
  QStringList items;
  for (const std::string& c : choices) items << QString::fromStdString(c);
  QInputDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
  dialog.setComboBoxItems(items);
  dialog.setTextValue(items.front());
  if (dialog.exec() != QDialog::Accepted) return -1;
  // The list is not editable, so the accepted text is one of the items. The result counts from 0:
  // the second of three choices gives 1, while -1 stands for a cancelled dialog or an empty list.
  return static_cast<int>(items.indexOf(dialog.textValue()));
}

int QtDialogs::choose_colour(int initial) {
  // A colour is one number with red in the low byte, then green, then blue: 33023 is 255 + 256 *
  // 128, so red 255, green 128, blue 0. A negative start opens the dialog on black; as a result,
  // -1 means cancelled, which no colour can equal.
  const int start = initial < 0 ? 0 : initial;
  QColorDialog dialog(QColor(start & 0xFF, (start >> 8) & 0xFF, (start >> 16) & 0xFF));
  if (dialog.exec() != QDialog::Accepted) return -1;
  const QColor chosen = dialog.selectedColor();
  return chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
}

FileAnswer QtDialogs::open_file(const FileQuestion& question) {
  return FileDialog(FileDialog::Kind::kOpen, question).ask();
}

FileAnswer QtDialogs::open_picture(const FileQuestion& question) {
  return FileDialog(FileDialog::Kind::kPicture, question).ask();
}

std::string QtDialogs::save_file(const FileQuestion& question) {
  return FileDialog(FileDialog::Kind::kSave, question).ask().path;
}

// A missing preset and an empty one reach the dialog alike, as an empty folder.
std::string QtDialogs::choose_directory(const std::optional<std::string>& preset, const std::string& caption) {
  return FileDialog(FileDialog::Kind::kDirectory, {.folder = preset.value_or(""), .caption = caption}).ask().path;
}

// The letters come in a fixed order, so bold and struck out gives "B-"; "N" appears only alone,
// for a plain font.
std::string font_style_code(bool bold, bool italic, bool underline, bool struck_out) {
  std::string code;
  if (bold) code += 'B';
  if (italic) code += 'I';
  if (underline) code += 'U';
  if (struck_out) code += '-';
  return code.empty() ? "N" : code;
}

std::optional<FontChoice> QtDialogs::choose_font() {
  QFontDialog dialog;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QFont font = dialog.selectedFont();
  const int size = font.pointSize() > 0 ? font.pointSize() : static_cast<int>(font.pointSizeF() + 0.5);
  return FontChoice{font.family().toStdString(), size,
                    font_style_code(font.bold(), font.italic(), font.underline(), font.strikeOut())};
}

std::string QtDialogs::choose_printer() {
  QPrinter printer;
  QPrintDialog dialog(&printer);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  if (dialog.exec() != QDialog::Accepted) return {};
  // Output in a format other than the native one goes to a file and has no printer to name, so it
  // gives an empty string, just as cancelling does.
  return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName().toStdString() : std::string();
}

int UnattendedDialogs::message_box(const std::string& text, const std::string& title, int style) {
  std::cerr << title << ": " << text << std::endl;
  return box::default_answer(style);
}

// No key filter is installed, so a key press does not shorten the wait.
int UnattendedDialogs::wait_key(std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeout.count()) wait_events(std::chrono::milliseconds(20));
  return key::kNone;
}

}  // namespace desktop
