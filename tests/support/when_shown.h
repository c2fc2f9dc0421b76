// Answers a modal window from inside its own wait: once a visible top-level widget of type
// T shows, step runs on it. A modal dialog still open when the deadline has passed is
// rejected, so no test waits for ever on a window nobody answers.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_support {

template <class T>
class WhenShown {
 public:
  explicit WhenShown(std::function<void(T&)> step, int deadline_ms = 5000) {
    clock_.start();
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this, step, deadline_ms] {
      if (!shown_)
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) {
            shown_ = true;
            step(*t);
            return;
          }
      if (clock_.elapsed() > deadline_ms) {
        timer_.stop();
        if (auto* open = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
      }
    });
    timer_.start();
  }
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;

  // True once step has run.
  bool shown() const { return shown_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  bool shown_ = false;
};

}  // namespace testing_support
