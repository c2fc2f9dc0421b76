// The check box of generated forms: two states standing for two stored values, the
// unchecked state's first, so that the form reads and writes the stored value while the
// box shows a state. Value is 0 unchecked, 1 checked.
#pragma once

#include <QCheckBox>
#include <string>
#include <vector>

#include "platform/names/value.h"
#include "runtime/qvform/controls/cqvdatacontrol.h"
#include "runtime/qvform/entry/stored_values.h"

class CQvCheckBox : public QCheckBox, public CQVDataControl {
 public:
  explicit CQvCheckBox(forms::Container* parent, const QString& caption = {});

  names::Value qv_selected = std::string();

  bool HasValue() const override { return true; }
  forms::Variant Value() const override { return static_cast<double>(state_); }
  // 0 unchecked, 1 checked, 2 neither (greyed).
  void SetValue(const forms::Variant& value) override;

  // qv_oldvalue is the stored value of the state, when the state is 0 or 1.
  void LoadOld() override;
  // LoadOld only: the form's qv_is_updated stays as it is.
  void LoadObj(int kind) override { (void)kind, LoadOld(); }
  // LoadLocalVar; marks the box changed when qv_selected differs from qv_oldvalue.
  void InteractiveChange() override;
  // Unchecked, when there are stored values.
  void InitControl() override;
  // Appends a stored value; the caption is not used.
  void AddData(const names::Value& value, const std::string& caption);
  // Checks or unchecks the box for the stored value the same as value; false when
  // neither is. qv_selected takes value in every case.
  bool SetValue(const names::Value& value);
  // The value when SetValue matches; otherwise unchecked, the message shown when there is
  // one, and StoredValue().
  virtual names::Value SetValidValue(const names::Value& value, const std::string& message);
  // The stored value of the state (kept in qv_selected); the empty value of the stored
  // values' type when the state has none.
  names::Value StoredValue();
  // StoredValue() as the protocol answers it (a date as its text).
  names::Value GetValue() override { return StoredValue(); }
  // The stored value of a state (0 or 1); the empty value of the named type otherwise.
  names::Value TextToVal(int state, const std::string& type_name, int length) const;
  // 0 for the unchecked state's value, 1 for the checked one's, 2 for any other.
  int ValToText(const names::Value& value) const;

  // The form's exit key acts as Tab; no clipboard keys.
  void KeyPress(int key_code, int shift) override;
  void QVLostFocus() override {}
  void WriteObj(const std::string&) override {}
  void LoadLocalVar() override {}
  void ClearLevel() override {}
  void GetSelected() override {}
  void CutSelected() override {}
  void PutSelected() override {}
  void SelectAll() override {}
  void DelSelected() override {}

  const std::vector<names::Value>& qv_data() const { return data_; }
  int qv_data_items() const { return data_items_; }
  const names::Value& qv_oldvalue() const { return old_; }

 protected:
  // The stored values as far as AddData gave them (at most the two states').
  std::vector<names::Value> states() const;

 private:
  std::vector<names::Value> data_{std::string()};
  int data_items_ = 0;
  names::Value old_ = std::string();
  int state_ = 0;
};
