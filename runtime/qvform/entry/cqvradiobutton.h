// The option group of generated forms: buttons numbered from 1, each standing for a
// stored value, so that the form reads and writes the stored value while the group shows
// a button. Value is the number of the selected button, 0 for none.
#pragma once

#include <QFrame>
#include <string>
#include <vector>

#include "platform/names/value.h"
#include "runtime/qvform/controls/cqvdatacontrol.h"
#include "runtime/qvform/entry/stored_values.h"

class QButtonGroup;
class QRadioButton;

class CQvRadioButton : public QFrame, public CQVDataControl {
 public:
  CQvRadioButton(forms::Container* parent, int button_count);

  names::Value qv_selected = std::string();
  int qv_current_option = 0;
  std::string qvtitleinstance;
  std::string qvfontname;
  int qvfontsize = 0;
  int qvfontitalic = 0;
  int qvfontbold = 0;
  int qvfontstrikethru = 0;
  int qvfontunderline = 0;
  // The group's colours as the platform numbers them (red + 256 green + 65536 blue) and
  // its back style (0 transparent, 1 opaque), which AddData and RefreshProp give the buttons.
  int BorderColor = 0;
  int BackColor = 0xF0F0F0;
  int BackStyle = 1;

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  // Button i, from 1. REQUIRES: 1 <= i <= ButtonCount().
  QRadioButton* Buttons(int i) const { return buttons_[static_cast<std::size_t>(i - 1)]; }
  // The button that holds the focus inside the group while the group has it, from 1.
  int FocusedButton() const { return focused_button_; }

  bool HasValue() const override { return true; }
  // The number of the selected button.
  forms::Variant Value() const override { return static_cast<double>(value_); }
  // Selects button number value (0 none); a number past the buttons selects none.
  void SetValue(const forms::Variant& value) override;

  // Sets Visible, and the Visible of the form member qvtitleinstance names.
  void Visible_ASSIGN(bool visible);
  void setVisible(bool visible) override;

  // qv_oldvalue is the stored value of the selected button.
  void LoadOld() override;
  // LoadOld and the form not updated, when a button is selected; otherwise nothing.
  void LoadObj(int kind) override;
  // LoadLocalVar; marks the group changed when qv_selected differs from qv_oldvalue.
  void InteractiveChange() override;
  // Lays the buttons out down the group and selects button 1 when any has a value.
  void InitControl() override;
  // Gives the next button its caption, stored value and the group's look; a run-time
  // error naming the group when no button is left.
  void AddData(const names::Value& value, const std::string& caption);
  // The group's font and colours on every button again.
  void RefreshProp();
  // Selects the first button whose stored value is the same as value; false when none is.
  // qv_selected takes value in every case.
  bool SetValue(const names::Value& value);
  // The value when SetValue matches; otherwise button 1, the message shown when there is
  // one, and StoredValue() (the empty value when the group has no button).
  names::Value SetValidValue(const names::Value& value, const std::string& message);
  // The stored value of the selected button (kept in qv_selected); qv_selected when none
  // is selected.
  names::Value StoredValue();
  // StoredValue() as the protocol answers it (a date as its text).
  names::Value GetValue() override { return StoredValue(); }
  // The focus to button 1, whatever button is selected.
  void SetFocus() override;

  void QVLostFocus() override {}
  void WriteObj(const std::string&) override {}
  void LoadLocalVar() override {}
  void ClearLevel() override {}
  void KeyPress(int, int) override {}
  void GetSelected() override {}
  void CutSelected() override {}
  void PutSelected() override {}
  void SelectAll() override {}
  void DelSelected() override {}

  const std::vector<names::Value>& qv_data() const { return data_; }
  int qv_data_items() const { return data_items_; }
  const names::Value& qv_oldvalue() const { return old_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply_look(QRadioButton* button) const;
  // AutoSize: the caption as the text measure gives it, beside the style's indicator.
  static void size_to_caption(QRadioButton* button);
  void select(int button);

  std::vector<QRadioButton*> buttons_;
  QButtonGroup* group_;
  std::vector<names::Value> data_{std::string()};
  int data_items_ = 0;
  names::Value old_ = std::string();
  int value_ = 0;
  int focused_button_ = 1;
};
