// The single-line field of generated forms: a text, a number or a date, by the kind of
// the variable its ControlSource names. A numeric box takes only what makes a number, as
// many whole digits and decimals as its InputMask has "9"s before and after the point; a
// date box types under the mask 99/99/9999; a text box holds at most the length of its
// variable's text, typed under its InputMask when it has one. On a right-click a date box opens the calendar and a numeric box the
// calculator, when the form allows them.
#pragma once

#include <QLineEdit>
#include <string>

#include "platform/names/value.h"
#include "runtime/qvform/controls/cqvdatacontrol.h"

class CQVTextBox : public QLineEdit, public CQVDataControl {
 public:
  enum class Kind { none, text, number, date };

  explicit CQVTextBox(forms::Container* parent);

  // The variable the box stands for; ControlSource property. SetControlSource sets the
  // box up for the kind of value the variable holds now.
  const std::string& ControlSource() const { return control_source_; }
  void SetControlSource(const std::string& variable);
  // The kind of the variable ControlSource names, as it is now; none when the name is
  // empty or no such variable exists.
  Kind SourceKind() const;
  // Sets the box up for a kind of value (a text of at most length characters, when above
  // 0), as SetControlSource does for its variable's.
  void SetKind(Kind kind, int length = 0);
  Kind BoxKind() const { return kind_; }

  // InputMask property. A text box types under it: "9" takes a digit, "X" any character,
  // every other character stands as it is (input_mask.h). A numeric box takes its digits
  // and decimals from it (number_mask.h). A date box keeps 99/99/9999.
  const std::string& InputMask() const { return input_mask_; }
  void SetInputMask(const std::string& mask);

  bool qv_calendarvalue = false;

  bool HasValue() const override { return true; }
  // A text box's text, a numeric box's number, a date box's text (its date is FieldValue).
  forms::Variant Value() const override;
  void SetValue(const forms::Variant& value) override;
  bool HasReadOnly() const override { return true; }
  bool ReadOnly() const override { return isReadOnly(); }

  // The value as the kind of the box: a text, a number, or a date (the empty date while
  // the text reads as none).
  names::Value FieldValue() const;
  void SetFieldValue(const names::Value& value);

  // The text as shown, blanks of the mask included.
  std::string Text() const { return displayText().toStdString(); }

  // The calendar for a date box, the calculator for a numeric one; nothing when the box is
  // disabled, read-only or inaccessible, or the form does not allow the pop-up.
  virtual void RightClick();
  void ProgrammaticChange() override {}
  // Pastes nothing into a box that is read-only, disabled or inaccessible; otherwise as
  // every data control, the box keeping what its length holds.
  void PutSelected() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  std::string selected_text() const override { return selectedText().toStdString(); }
  // As much of the text's beginning as the box takes: a numeric box the digits its mask
  // holds, any other box what its length holds.
  void replace_selection(const std::string& text) override;

 private:
  void open_calendar();
  void open_calculator();

  void apply_kind();
  std::string number_text(double number) const;

  std::string control_source_;
  std::string input_mask_;
  Kind kind_ = Kind::text;
  int length_ = 0;
};
