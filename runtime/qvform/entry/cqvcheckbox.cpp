/*
 * Shows a stored value as a checked or unchecked box and turns the state back into that value.
 * AddData fills the list, the first value for unchecked and the second for checked, so it has to
 * run before values are looked up. List positions count from 1 and states from 0, which is why
 * lookups shift by one. qv_selected holds the value last asked for or read, and old_ the one
 * InteractiveChange compares it with.
 */
#include "runtime/qvform/entry/cqvcheckbox.h"

#include "platform/forms/container.h"
#include "runtime/qvform/core/empty_values.h"
#include "runtime/qvform/entry/stored_values.h"
#include "runtime/qvform/form/qvform.h"
#include "startup/ground/errmw.h"

namespace {

names::Value from_values(const values::Value& v) {
  return std::visit([](const auto& x) -> names::Value { return x; }, v);
}

}  // namespace

CQvCheckBox::CQvCheckBox(forms::Container* parent, const QString& caption)
    : QCheckBox(caption, parent->container_widget()), CQVDataControl(this, parent, "Checkbox") {
  properties().declare(
      "Value", [this] { return Value(); }, [this](const forms::Variant& v) { SetValue(v); });
  // clicked is emitted for the user's clicks but not for setCheckState(), so setting the state
  // from code raises no user change.
  QObject::connect(this, &QCheckBox::clicked, [this](bool checked) {
    state_ = checked ? 1 : 0;
    user_changed();
  });
}

void CQvCheckBox::SetValue(const forms::Variant& value) {
  const int state = forms::to_int(value);
  state_ = state == 0 || state == 1 ? state : 2;
  setTristate(state_ == 2);
  setCheckState(state_ == 0 ? Qt::Unchecked : state_ == 1 ? Qt::Checked : Qt::PartiallyChecked);
  raise_event([this] { ProgrammaticChange(); });
}

// data_ starts with one empty placeholder; cutting at data_items_ keeps it from passing for a
// stored value before AddData has run.
std::vector<names::Value> CQvCheckBox::states() const {
  return {data_.begin(), data_.begin() + std::min(data_items_, 2)};
}

void CQvCheckBox::LoadOld() {
  if (state_ == 0 || state_ == 1) old_ = stored_value_at(states(), state_ + 1);
}

void CQvCheckBox::InteractiveChange() {
  LoadLocalVar();
  if (qv_selected == old_) return;
  qv_field_saved = false;
  qv_ctrl_modif = true;
  if (QVForm* f = thisform()) f->qv_is_updated = true;
}

void CQvCheckBox::InitControl() {
  // The Variant picks the overload that takes a state; a names::Value of 0.0 would be searched for
  // among the stored values.
  if (data_items_ > 0) SetValue(forms::Variant(0.0));
}

void CQvCheckBox::AddData(const names::Value& value, const std::string& caption) {
  (void)caption;
  data_items_ += 1;
  data_.resize(static_cast<std::size_t>(data_items_));
  data_.back() = value;
}

bool CQvCheckBox::SetValue(const names::Value& value) {
  qv_selected = value;
  const int i = stored_value_position(states(), value);
  if (i == 0) return false;
  // With "N" and "Y" stored, "Y" is at position 2 and gives state 1.
  SetValue(forms::Variant(static_cast<double>(i - 1)));
  return true;
}

names::Value CQvCheckBox::SetValidValue(const names::Value& value, const std::string& message) {
  if (SetValue(value)) return value;
  SetValue(forms::Variant(0.0));
  if (!message.empty()) qv_errmw(message);
  // Also replaces the rejected value that SetValue left in qv_selected.
  return StoredValue();
}

names::Value CQvCheckBox::StoredValue() {
  if (state_ == 0 || state_ == 1) qv_selected = stored_value_at(states(), state_ + 1);
  return qv_selected;
}

names::Value CQvCheckBox::TextToVal(int state, const std::string& type_name, int length) const {
  if (state == 0 || state == 1) return stored_value_at(states(), state + 1);
  return from_values(NullFromQvType(type_name, length));
}

int CQvCheckBox::ValToText(const names::Value& value) const {
  const std::vector<names::Value> two = states();
  if (!two.empty() && same_stored_value(value, two[0])) return 0;
  if (two.size() > 1 && same_stored_value(value, two[1])) return 1;
  return 2;
}

void CQvCheckBox::KeyPress(int key_code, int shift) {
  (void)shift;
  QVForm* f = thisform();
  if (f == nullptr) return;
  f->qv_ctrreadkey = key_code;
  if (f->qv_ctrlkeyexit > 0 && key_code == f->qv_ctrlkeyexit) {
    NoDefault();
    keystroke(Qt::Key_Tab, "\t");
  }
}
