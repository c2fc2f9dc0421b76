/*
 * Routes a progress line to the installed logs or, without any, to the installed Outputs. qv_msgw
 * trims the text and chooses the way, leaving logs and the one-line window to qv_rmsgw. Both rely
 * on g_outputs and the list in logs(), which hold plain pointers, so an installed object must be
 * removed before it is destroyed.
 */
#include "startup/ground/messages.h"

#include <algorithm>
#include <vector>

#include "platform/values/text.h"

namespace messages {
namespace {

constinit Outputs* g_outputs = nullptr;

std::vector<LineSink*>& logs() {
  static std::vector<LineSink*> installed;
  return installed;
}

}  // namespace

void set_outputs(Outputs* outputs) { g_outputs = outputs; }

void add_log(LineSink& log) {
  if (std::find(logs().begin(), logs().end(), &log) == logs().end()) logs().push_back(&log);
}

void remove_log(LineSink& log) { std::erase(logs(), &log); }

void set_log(LineSink* log) {
  logs().clear();
  if (log) logs().push_back(log);
}

bool log_installed() { return !logs().empty(); }

}  // namespace messages

void qv_msgw(const values::Value& value) {
  const std::string text = values::rtrim(values::value_to_text(value));
  messages::Outputs* outputs = messages::g_outputs;
  if (messages::log_installed() || (outputs && outputs->wait_or_message_window_on_top())) {
    qv_rmsgw(text);
    return;
  }
  if (outputs) outputs->status_toolbar(text);
}

void qv_rmsgw(const std::string& text) {
  if (messages::log_installed()) {
    // By position: a log may be removed while one takes the line (its window closes).
    const std::vector<messages::LineSink*>& logs = messages::logs();
    // The size is read again on each pass, so the index stays within a list that has shrunk
    // meanwhile.
    for (std::size_t i = 0; i < logs.size(); ++i) logs[i]->add_line(text);
    return;
  }
  if (messages::g_outputs) messages::g_outputs->one_line(text);
}

void qvauxwin(const std::string& action) {
  if (messages::g_outputs) messages::g_outputs->wait_window(values::prefix_equals(action, "SET"));
}
