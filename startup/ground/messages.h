// Progress messages: the routing of a line to where the user sees it. The rule lives here,
// without any window; the places a line can go (the reorganisation window's log, the
// one-line and wait windows, the status toolbar) are installed by the layers that own them.
#pragma once

#include <string>

#include "platform/values/values.h"

// Turns the value into text (dates under the date order in force, numbers ten wide with two
// decimals) without trailing blanks and routes it: to qv_rmsgw when the window on top is
// "_WWAIT" or "_WMSG" or the reorganisation window exists; otherwise to the status
// toolbar's message panel, creating the toolbar on first use and showing a hidden one
// again for any text but the empty one.
void qv_msgw(const values::Value& value);
// Adds the text as the last item of the reorganisation window's log when that window
// exists; otherwise writes it, after one blank, into the one-line message window "_WMSG".
void qv_rmsgw(const std::string& text);
// "SET" opens the wait window "_WWAIT" with its frame and its line "_WMSG"; any other text
// releases both.
void qvauxwin(const std::string& action);

namespace messages {

// The places outside the log where a line can go. Without installed outputs a line that
// does not reach a log is not shown.
class Outputs {
 public:
  virtual ~Outputs() = default;
  // True when the window on top is the wait window "_WWAIT" or the one-line window "_WMSG".
  virtual bool wait_or_message_window_on_top() = 0;
  // Writes the text, after one blank, into the one-line window, defining it when needed.
  virtual void one_line(const std::string& text) = 0;
  // Shows the text in the status toolbar's message panel, creating or showing it as needed.
  virtual void status_toolbar(const std::string& text) = 0;
  // Opens (true) or releases (false) the wait window and its line.
  virtual void wait_window(bool open) = 0;
};

// Installs outputs (not owned); nullptr removes them.
void set_outputs(Outputs* outputs);

// Receives the lines of a log.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void add_line(const std::string& text) = 0;
};

// The logs that a line goes to while the reorganisation window exists: the window installs
// its own while it is open, and in an unattended run the echo on standard output as a second
// one. Every line goes to each installed log, in the order they were installed. An
// installed log is what "the reorganisation window exists" means to the routing.
// Installs log (not owned) after those installed; once only.
void add_log(LineSink& log);
// Removes log; nothing when it is not installed.
void remove_log(LineSink& log);
// Makes log the only installed one; nullptr removes every log.
void set_log(LineSink* log);
// True iff a log is installed.
bool log_installed();

// Installs a log for as long as it lives.
class InstalledLog {
 public:
  explicit InstalledLog(LineSink& log) : log_(log) { add_log(log_); }
  ~InstalledLog() { remove_log(log_); }
  InstalledLog(const InstalledLog&) = delete;
  InstalledLog& operator=(const InstalledLog&) = delete;

 private:
  LineSink& log_;
};

}  // namespace messages
