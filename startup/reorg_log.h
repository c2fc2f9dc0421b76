// The reorganisation window's log as a place for progress lines, and the echo of an
// unattended run: the two logs that the window installs while it is open.
#pragma once

#include <QPointer>
#include <chrono>
#include <memory>
#include <string>

#include "startup/ground/messages.h"

class QListWidget;

// Each line becomes the last item of the list. The run goes on while lines come, so the log
// draws itself as it fills, at most every 40 ms: often enough to watch the run advance,
// seldom enough that drawing does not slow it down; between two drawings the scroll to the
// last line waits for the event loop.
class ReorgLog : public messages::LineSink {
 public:
  explicit ReorgLog(QListWidget* list);
  void add_line(const std::string& text) override;

 private:
  QPointer<QListWidget> list_;
  std::chrono::steady_clock::time_point last_drawn_;
  std::shared_ptr<bool> scroll_pending_ = std::make_shared<bool>(false);  // shared with the timer
};

// Writes each line on standard output, for whoever started an unattended run.
class EchoLog : public messages::LineSink {
 public:
  void add_line(const std::string& text) override;
};
