#include "startup/ground/messages.h"

#include "platform/values/text.h"

namespace messages {
namespace {

constinit Outputs* g_outputs = nullptr;
constinit LineSink* g_log = nullptr;

}  // namespace

void set_outputs(Outputs* outputs) { g_outputs = outputs; }
void set_log(LineSink* log) { g_log = log; }
LineSink* log() {
  if (g_log) return g_log;
  return g_outputs ? g_outputs->window_log() : nullptr;
}

}  // namespace messages

void qv_msgw(const values::Value& value) {
  const std::string text = values::rtrim(values::value_to_text(value));
  messages::Outputs* outputs = messages::g_outputs;
  if (messages::log() || (outputs && outputs->wait_or_message_window_on_top())) {
    qv_rmsgw(text);
    return;
  }
  if (outputs) outputs->status_toolbar(text);
}

void qv_rmsgw(const std::string& text) {
  if (messages::LineSink* log = messages::log()) {
    log->add_line(text);
    return;
  }
  if (messages::g_outputs) messages::g_outputs->one_line(text);
}

void qvauxwin(const std::string& action) {
  if (messages::g_outputs) messages::g_outputs->wait_window(values::prefix_equals(action, "SET"));
}
