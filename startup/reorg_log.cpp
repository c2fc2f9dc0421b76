#include "startup/reorg_log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QTimer>
#include <iostream>

namespace {

constexpr auto kDrawInterval = std::chrono::milliseconds(40);

}  // namespace

ReorgLog::ReorgLog(QListWidget* list) : list_(list) {}

void ReorgLog::add_line(const std::string& text) {
  if (!list_) return;
  list_->addItem(QString::fromStdString(text));
  // Nobody sees a log that is not shown or that is drawn on no screen (the offscreen
  // platform of an unattended run): it is not drawn while the run goes on.
  static const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  const bool seen = !offscreen && list_->isVisible();
  const auto now = std::chrono::steady_clock::now();
  if (!seen || now - last_drawn_ < kDrawInterval) {
    if (!*scroll_pending_) {
      *scroll_pending_ = true;
      QTimer::singleShot(0, list_, [list = list_, pending = scroll_pending_] {
        if (list) list->scrollToBottom();
        *pending = false;
      });
    }
    return;
  }
  last_drawn_ = now;
  list_->scrollToBottom();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void EchoLog::add_line(const std::string& text) { std::cout << text << '\n' << std::flush; }
