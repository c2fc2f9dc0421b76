/*
 * Keeps one process-wide topic number, 0 until a caller sets it.
 */
#include "runtime/qvform/entry/help_topic.h"

namespace {
int topic_in_force = 0;
}  // namespace

int help_topic() { return topic_in_force; }
void set_help_topic(int topic) { topic_in_force = topic; }
