/*
 * One label and one single-shot timer, made when first needed, serve every message. The timeout
 * and an explicit clear take the same path, which drops the text, stops the timer and hides the
 * label for reuse.
 */
#include "platform/desktop/wait_message.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "platform/desktop/main_window.h"

namespace desktop {
namespace {

struct Notice {
  // The main window owns the label, and the label its timer. These pointers turn null when Qt
  // deletes them, so the next message builds new ones.
  QPointer<QLabel> label;
  QPointer<QTimer> timer;
  std::optional<std::string> text;
};

Notice& notice() {
  static Notice n;
  return n;
}

}  // namespace

void show_wait_message(const std::string& text, std::chrono::milliseconds duration) {
  Notice& n = notice();
  MainWindow& main = main_window();
  if (!n.label) {
    n.label = new QLabel(&main);
    n.label->setObjectName("waitMessage");
    n.label->setFrameStyle(QFrame::Box | QFrame::Plain);
    n.label->setMargin(6);
    n.label->setAutoFillBackground(true);
    n.label->setBackgroundRole(QPalette::ToolTipBase);
    n.label->setForegroundRole(QPalette::ToolTipText);
  }
  if (!n.timer) {
    n.timer = new QTimer(n.label);
    n.timer->setSingleShot(true);
    QObject::connect(n.timer, &QTimer::timeout, [] { clear_wait_message(); });
  }
  n.text = text;
  n.label->setText(QString::fromStdString(text));
  n.label->adjustSize();
  // This needs the width that adjustSize() has just set: a label 100 wide in a window 300 wide
  // goes to x = 192, and one too wide starts at 0.
  n.label->move(std::max(0, main.width() - n.label->width() - 8), 8);
  n.label->show();
  n.label->raise();
  // Starting a running timer restarts it, so a new message gets its full time.
  n.timer->start(std::max<std::chrono::milliseconds::rep>(0, duration.count()));
}

std::optional<std::string> wait_message() { return notice().text; }

void clear_wait_message() {
  Notice& n = notice();
  n.text.reset();
  if (n.timer) n.timer->stop();
  if (n.label) n.label->hide();
}

}  // namespace desktop
