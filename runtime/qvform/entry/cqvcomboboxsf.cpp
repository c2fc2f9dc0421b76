/*
 * Exchanges stored values with the grid in place of item texts. Going out, Value() passes text,
 * numbers and logicals as they are and turns other types into text; coming in, the first item with
 * the same stored value is selected.
 */
#include "runtime/qvform/entry/cqvcomboboxsf.h"

#include "runtime/qvform/entry/help_topic.h"

CQVComboBoxSf::CQVComboBoxSf(forms::Container* parent) : CQvComboBox(parent) { declare(*this); }

forms::Variant CQVComboBoxSf::Value() const {
  const int index = ListIndex();
  if (index < 1 || index > static_cast<int>(qv_data.size())) return {};
  const names::Value& stored = qv_data[index - 1];
  if (const auto* t = std::get_if<std::string>(&stored)) return *t;
  if (const auto* n = std::get_if<double>(&stored)) return *n;
  if (const auto* b = std::get_if<bool>(&stored)) return *b;
  return names::to_text(stored);
}

void CQVComboBoxSf::SetValue(const forms::Variant& value) {
  const names::Value wanted = field_value_of(value);
  for (int i = 1; i <= std::min<int>(ListCount(), qv_data.size()); ++i) {
    if (same_list_value(qv_data[i - 1], wanted)) {
      SetListIndex(i);
      return;
    }
  }
  SetListIndex(0);
}

// The false tells ISetValue to leave the selection alone, where the base class passes true.
bool CQVComboBoxSf::SetValue(const names::Value& value) { return ISetValue(value, *this, false); }

void CQVComboBoxSf::GotFocus() { set_help_topic(HelpContextID); }

void CQVComboBoxSf::QVLostFocus() { set_help_topic(0); }
