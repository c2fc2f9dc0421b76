/*
 * A date-time field that keeps its value as text and parses it afresh whenever it is needed,
 * cutting it by the lengths of the last SetValue. LoadOld takes a snapshot of the parsed value,
 * and InteractiveChange marks the form updated only when the text reads differently from it.
 * Leaving the box runs CheckLostFocus, which accepts a blank mask or a readable date-time and
 * otherwise holds the focus.
 */
#include "runtime/qvform/entry/cqvtextboxdt.h"

#include "platform/desktop/wait_message.h"
#include "platform/values/date_reading.h"
#include "platform/values/text.h"
#include "runtime/dates/qvdtttoc.h"
#include "runtime/qvform/form/qvform.h"

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// would otherwise be private to its source file.
const char* const kInvalidDateTime = "Invalid DateTime";

CQVTextBoxDT::CQVTextBoxDT(forms::Container* parent) : CQVTextBox(parent) {}

std::string CQVTextBoxDT::QV_nullMask() const {
  // The mask "99/99/9999" becomes "  /  /    ", which is what an untouched box shows.
  QString blank = QString::fromStdString(InputMask());
  for (QChar& c : blank)
    if (c == '9' || c == 'X') c = ' ';
  return blank.toStdString();
}

bool CQVTextBoxDT::CheckLostFocus() {
  LoadLocalVar();
  const values::DateTime v = GetGlobalValue();
  const QString text = QString::fromStdString(Text());
  // Cut to the length of the text shown, so a mask longer than that text can still match it.
  const QString blank = QString::fromStdString(QV_nullMask()).left(text.size());
  if (text != blank && v.empty()) {
    NoDefault();  // the focus stays in the box
    QVForm* f = thisform();
    const bool kept = f != nullptr && f->qv_exit_gotfocus;
    if (f != nullptr) {
      f->qv_exit_gotfocus = true;
      f->SetLockScreen(false);
    }
    desktop::show_wait_message(kInvalidDateTime);
    // Put back to its earlier value rather than to false, so a caller that had set the flag finds
    // it still set.
    if (f != nullptr) f->qv_exit_gotfocus = kept;
    return false;
  }
  QVLostFocus();
  return true;
}

void CQVTextBoxDT::LostFocus() { CheckLostFocus(); }

void CQVTextBoxDT::InteractiveChange() {
  // Returning to the old date-time does not clear marks set by an earlier change.
  if (read_text() == old_datetime_) return;
  qv_field_saved = false;
  qv_ctrl_modif = true;
  if (QVForm* f = thisform()) f->qv_is_updated = true;
}

void CQVTextBoxDT::QVLostFocus() { update(); }

values::DateTime CQVTextBoxDT::GetGlobalValue() { return read_text(); }

void CQVTextBoxDT::LoadOld() { old_datetime_ = read_text(); }

void CQVTextBoxDT::SetValue(const values::DateTime& value, int date_length, int time_length) {
  date_length_ = date_length;
  time_length_ = time_length;
  setText(QString::fromStdString(qvdtttoc(value, date_length, time_length)));
  raise_event([this] { ProgrammaticChange(); });
}

// With length 10, "12/31/2024 10:30:00" gives characters 0 to 9 as the date, skips the separator
// at 10 and takes the time from 11. Length 8 takes the time from 9, and length 0 reads the whole
// text as a time on a fixed date. Other lengths are treated as 10.
values::DateTime CQVTextBoxDT::DT_CTOT(const std::string& text, const values::DateTime& default_value, int date_length,
                                       int time_length) const {
  (void)time_length;
  if (values::blank(text)) return default_value;
  // substr throws when the start lies past the end, so a text with no time part gives an empty
  // time instead.
  const auto from = [&](std::size_t at) { return at < text.size() ? text.substr(at) : std::string(); };
  std::string date_part;
  std::string time;
  if (date_length == 0) {
    date_part = "01/01/0100 ";
    time = text;
  } else if (date_length == 8) {
    date_part = text.substr(0, 8) + " ";
    time = from(9);
  } else {
    date_part = text.substr(0, 10) + " ";
    time = from(11);
  }
  return values::text_to_datetime(date_part + time);
}

values::DateTime CQVTextBoxDT::read_text() const { return DT_CTOT(Text(), {}, date_length_, time_length_); }
