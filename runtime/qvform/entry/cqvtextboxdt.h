// The date-time field: a text typed under the box's InputMask ("9" a digit, "X" any
// character, everything else a literal) and shown as qvdtttoc writes a date-time. The
// box refuses to lose the focus while what was typed does not read as a date-time, and
// says "Invalid DateTime"; a box left as its blank mask holds the empty date-time.
#pragma once

#include <string>

#include "platform/values/values.h"
#include "runtime/qvform/entry/cqvtextbox.h"

class CQVTextBoxDT : public CQVTextBox {
 public:
  explicit CQVTextBoxDT(forms::Container* parent);

  // The date-time check: false (and the focus kept) while something was typed that is
  // not a date-time.
  bool CheckLostFocus();
  void LostFocus() override;
  // Marks the box changed when the date-time its text reads differs from the old one.
  void InteractiveChange() override;
  // A date-time box opens no pop-up.
  void RightClick() override {}
  // The mask with its input positions blank.
  std::string QV_nullMask() const;
  // Shows the box's text afresh.
  void QVLostFocus() override;
  // The date-time the box stands for, as LoadLocalVar left it; the generated form
  // supplies it. Here: the box's own text read with the lengths of the last SetValue.
  virtual values::DateTime GetGlobalValue();
  // qv_oldvalue is the date-time the text reads.
  void LoadOld() override;
  // Shows the date-time as qvdtttoc writes it with the two lengths.
  void SetValue(const values::DateTime& value, int date_length, int time_length);
  using CQVTextBox::SetValue;
  // Reads a date-time from a text whose date part is date_length characters (0, 8 or
  // 10); an empty text gives the default. The time length is not used.
  values::DateTime DT_CTOT(const std::string& text, const values::DateTime& default_value, int date_length,
                           int time_length) const;

  const values::DateTime& qv_oldvalue() const { return old_datetime_; }

 private:
  values::DateTime read_text() const;

  values::DateTime old_datetime_;
  int date_length_ = 10;
  int time_length_ = 8;
};

// The text shown by the transient message window when a date-time box cannot be left.
extern const char* const kInvalidDateTime;
