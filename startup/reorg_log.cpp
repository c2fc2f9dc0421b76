#include "startup/reorg_log.h"

#include <QCoreApplication>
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
  const auto now = std::chrono::steady_clock::now();
  if (now - last_drawn_ < kDrawInterval) {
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
