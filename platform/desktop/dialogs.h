// Everything that shows something to a person and waits for an answer goes through one
// Dialogs object: the Qt one on a desktop (platform/desktop/qt_dialogs.h), a scripted one in
// tests, an unattended one when nobody is there to answer. This interface needs no window
// system, so the layers without windows show their boxes through it too.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/key_codes.h"

namespace desktop {

// Message-box styles: a buttons value plus an icon value, as the platform numbers them.
namespace box {
inline constexpr int kOk = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kAbortRetryIgnore = 2;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kYesNo = 4;
inline constexpr int kRetryCancel = 5;
inline constexpr int kStop = 16;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;

// Answers.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerAbort = 3;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerIgnore = 5;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The answer of the default (first) button of a style.
int default_answer(int style);
}  // namespace box

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal message box and returns the answer (box::kAnswerOk, ...).
  virtual int message_box(const std::string& text, const std::string& title, int style) = 0;
  // Waits up to timeout for a key press; returns its code, or key::kNone.
  virtual int wait_key(std::chrono::milliseconds timeout) = 0;
  // Offers the choices in a list under the prompt; returns the index of the one chosen,
  // or -1 when none was. Without a person to ask, none is chosen.
  virtual int choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& choices) {
    (void)title, (void)prompt, (void)choices;
    return -1;
  }
};

// The dialogs in use: those set_dialogs() installed, otherwise the platform's (Qt's, once
// the application object exists), otherwise boxes written to standard error that take
// their default answer.
Dialogs& dialogs();
// Installs dialogs (not owned); nullptr puts the platform's back.
void set_dialogs(Dialogs* replacement);
// The window system installs its dialogs as the platform's (not owned).
void set_platform_dialogs(Dialogs* platform);

// For tests: records every box and answers from queues; with an empty queue a box gets
// its default answer and a key wait returns key::kNone at once.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    std::string text;
    std::string title;
    int style;
  };

  int message_box(const std::string& text, const std::string& title, int style) override;
  int wait_key(std::chrono::milliseconds timeout) override;
  // Records the list and answers the next pick, or -1 when none is queued.
  int choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& choices) override;

  struct Offered {
    std::string title;
    std::string prompt;
    std::vector<std::string> choices;
  };
  void pick(int index) { picks_.push_back(index); }
  const std::vector<Offered>& offered() const { return offered_; }

  void answer(int next) { answers_.push_back(next); }
  void press(int key_code) { keys_.push_back(key_code); }
  const std::vector<Shown>& shown() const { return shown_; }
  int key_waits() const { return key_waits_; }
  void clear() { shown_.clear(); }

 private:
  std::deque<int> answers_;
  std::deque<int> keys_;
  std::vector<Shown> shown_;
  int key_waits_ = 0;
  std::deque<int> picks_;
  std::vector<Offered> offered_;
};

// Installs a Dialogs object for as long as it lives; for tests.
class ScopedDialogs {
 public:
  explicit ScopedDialogs(Dialogs& d) { set_dialogs(&d); }
  ~ScopedDialogs() { set_dialogs(nullptr); }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

}  // namespace desktop
