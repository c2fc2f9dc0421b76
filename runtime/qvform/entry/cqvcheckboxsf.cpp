/*
 * Keeps the help topic in step with the focus and tests a value for the grid without moving the
 * check mark, unless the value is not a stored one, which unchecks the box.
 */
#include "runtime/qvform/entry/cqvcheckboxsf.h"

#include "runtime/qvform/entry/help_topic.h"
#include "runtime/qvform/entry/stored_values.h"
#include "startup/ground/errmw.h"

CQVCheckBoxSf::CQVCheckBoxSf(forms::Container* column) : CQvCheckBox(column) { declare(*this); }

void CQVCheckBoxSf::GotFocus() { set_help_topic(HelpContextID); }

void CQVCheckBoxSf::QVLostFocus() { set_help_topic(0); }

names::Value CQVCheckBoxSf::SetValidValue(const names::Value& value, const std::string& message) {
  if (stored_value_position(states(), value) != 0) return value;
  SetValue(forms::Variant(0.0));
  if (!message.empty()) qv_errmw(message);
  return StoredValue();
}
