// The dialogs of the window system: real message boxes and key waits with Qt, and the
// dialogs of a run without a person, which let time pass in the event loop.
#pragma once

#include "platform/desktop/dialogs.h"

namespace desktop {

// Real message boxes and key waits with Qt; the platform's dialogs once the application
// object exists.
class QtDialogs : public Dialogs {
 public:
  int message_box(const std::string& text, const std::string& title, int style) override;
  int wait_key(std::chrono::milliseconds timeout) override;
  int choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& choices) override;
};

// For runs without a person: every box takes its default answer and its title and text go
// to standard error; a key wait lets the time pass with no key.
class UnattendedDialogs : public Dialogs {
 public:
  int message_box(const std::string& text, const std::string& title, int style) override;
  int wait_key(std::chrono::milliseconds timeout) override;
};

// The Qt dialogs, as the platform's.
QtDialogs& qt_dialogs();

}  // namespace desktop
