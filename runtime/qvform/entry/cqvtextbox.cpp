/*
 * A single-line field that behaves as a text, number or date box according to one stored kind.
 * Naming a control source looks the variable up and derives the kind and length, and apply_kind
 * turns these and the input mask into Qt's validator, mask, maximum length and alignment. Reads
 * and writes of the value then branch on the stored kind. A right-click instead asks what kind the
 * variable has now, opens the calendar or calculator, and brings the result back through
 * SetFieldValue.
 */
#include "runtime/qvform/entry/cqvtextbox.h"

#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "platform/forms/container.h"
#include "platform/names/variables.h"
#include "platform/values/date_reading.h"
#include "platform/values/text.h"
#include "runtime/qvform/core/input_mask.h"
#include "runtime/qvform/core/number_mask.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/popups/qvcalculator.h"
#include "runtime/qvform/popups/qvcalendar.h"

namespace {

// The longest text a numeric box holds.
constexpr int kNumberLength = 20;

// A value of some other type gives none, which SetKind stores as text and RightClick answers with
// no pop-up.
CQVTextBox::Kind kind_of(const names::Value& value) {
  if (std::holds_alternative<double>(value)) return CQVTextBox::Kind::number;
  if (std::holds_alternative<values::Date>(value)) return CQVTextBox::Kind::date;
  if (std::holds_alternative<std::string>(value)) return CQVTextBox::Kind::text;
  return CQVTextBox::Kind::none;
}

// What the mask lets a numeric box hold, with the point "." or the one in force.
class NumberValidator : public QValidator {
 public:
  NumberValidator(NumberMask mask, QObject* parent) : QValidator(parent), mask_(mask) {}
  State validate(QString& input, int& pos) const override {
    (void)pos;
    // Intermediate is never answered, so a text on the way to a number must itself be accepted by
    // the mask or the keystroke is refused.
    return mask_.accepts(input.toStdString(), values::decimal_point()) ? Acceptable : Invalid;
  }

 private:
  NumberMask mask_;
};


// Declares the shared variable when none of that name exists; true when it did so.
void declare_shared(const char* name) {
  if (!names::variable_exists(name)) names::declare_public(name);
}

}  // namespace

CQVTextBox::CQVTextBox(forms::Container* parent)
    : QLineEdit(parent->container_widget()), CQVDataControl(this, parent, "Textbox") {
  properties().bind("qv_calendarvalue", qv_calendarvalue);
  properties().declare(
      "ControlSource", [this] { return forms::Variant(control_source_); },
      [this](const forms::Variant& v) { SetControlSource(forms::to_text(v)); });
  properties().declare(
      "Value", [this] { return Value(); }, [this](const forms::Variant& v) { SetValue(v); });
  properties().declare(
      "InputMask", [this] { return forms::Variant(input_mask_); },
      [this](const forms::Variant& v) { SetInputMask(forms::to_text(v)); });
  // Qt emits textEdited for the user's edits but not for setText, so SetValue and SetFieldValue
  // raise ProgrammaticChange themselves.
  QObject::connect(this, &QLineEdit::textEdited, [this] { user_changed(); });
}

void CQVTextBox::SetControlSource(const std::string& variable) {
  control_source_ = variable;
  const names::Variable* v = names::find_variable(variable);
  // An unknown variable, or one holding another type of value, makes a text box.
  const Kind kind = v != nullptr && kind_of(v->value) != Kind::none ? kind_of(v->value) : Kind::text;
  const auto* text = v != nullptr ? std::get_if<std::string>(&v->value) : nullptr;
  // The length counts QString characters, not UTF-8 bytes, so "é" counts as 1. A number, a date or
  // an empty text passes 0, which sets no limit.
  SetKind(kind, text != nullptr ? static_cast<int>(QString::fromStdString(*text).size()) : 0);
  // Comes after SetKind, because the value is written in the format of the kind just set.
  if (v != nullptr) SetFieldValue(v->value);
}

void CQVTextBox::SetKind(Kind kind, int length) {
  // kind_ never holds none, so the branches on it need no case for it.
  kind_ = kind == Kind::none ? Kind::text : kind;
  length_ = length;
  apply_kind();
}

void CQVTextBox::SetInputMask(const std::string& mask) {
  input_mask_ = mask;
  apply_kind();
}

// Rebuilds the box's limits from kind_, length_ and input_mask_, so it must run after a change to
// one of them. It first undoes what the former kind left: a date mask still in place would
// otherwise govern a box that has become numeric. The text is read before that, since changing the
// mask or length can alter it.
void CQVTextBox::apply_kind() {
  const QString kept = text();
  const QValidator* old = validator();
  setValidator(nullptr);
  // The box is the validator's parent, so without this delete each change of mask or kind would
  // leave one more behind until the box is destroyed.
  delete old;
  setInputMask({});
  setMaxLength(32767);
  switch (kind_) {
    case Kind::number:
      setValidator(new NumberValidator(NumberMask::parse(input_mask_), this));
      setMaxLength(kNumberLength);
      break;
    case Kind::date: setInputMask(QString::fromStdString(qt_input_mask("99/99/9999"))); break;
    default:
      setInputMask(QString::fromStdString(qt_input_mask(input_mask_)));
      if (length_ > 0) setMaxLength(length_);
  }
  // Numbers stand at the right, as in the grids' columns; everything else at the left.
  setAlignment((kind_ == Kind::number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  // A number already there is shown as the mask shows it.
  if (kind_ == Kind::number && !kept.isEmpty())
    setText(QString::fromStdString(number_text(values::typed_number(kept.toStdString()))));
}

std::string CQVTextBox::number_text(double number) const {
  return NumberMask::parse(input_mask_).text(number, values::decimal_point());
}

// Looks the variable up on each call, so it can differ from BoxKind(): a variable that turns from
// text to number after SetControlSource gives number here while the box stays a text box.
CQVTextBox::Kind CQVTextBox::SourceKind() const {
  if (control_source_.empty()) return Kind::none;
  const names::Variable* v = names::find_variable(control_source_);
  return v != nullptr ? kind_of(v->value) : Kind::none;
}

forms::Variant CQVTextBox::Value() const {
  if (kind_ == Kind::number) return values::typed_number(text().toStdString());
  return Text();
}

void CQVTextBox::SetValue(const forms::Variant& value) {
  if (kind_ == Kind::number)
    setText(QString::fromStdString(number_text(forms::to_number(value))));
  else
    setText(QString::fromStdString(forms::to_text(value)));
  raise_event([this] { ProgrammaticChange(); });
}

names::Value CQVTextBox::FieldValue() const {
  switch (kind_) {
    case Kind::number: return values::typed_number(text().toStdString());
    case Kind::date: return values::text_to_date(Text());
    default: return Text();
  }
}

// The number and date formats apply only when value and box agree in kind; another pairing shows
// the value's plain text. Qt does not run the validator on setText, so such a text can stand in a
// numeric box.
void CQVTextBox::SetFieldValue(const names::Value& value) {
  if (kind_ == Kind::number && std::holds_alternative<double>(value))
    setText(QString::fromStdString(number_text(std::get<double>(value))));
  else if (kind_ == Kind::date && std::holds_alternative<values::Date>(value))
    setText(QString::fromStdString(values::date_to_text(std::get<values::Date>(value))));
  else
    setText(QString::fromStdString(names::to_text(value)));
  raise_event([this] { ProgrammaticChange(); });
}

// Shortens the text from its end until the validator accepts the whole result. With the mask
// "999", "12" in the box and the caret at its end, "345" is tried as "12345", then "1234", then
// "123", so only "3" is inserted.
void CQVTextBox::replace_selection(const std::string& text) {
  QString part = QString::fromStdString(text).left(maxLength());
  // An empty text skips the trial, and insert then simply removes the selection.
  if (const QValidator* check = validator(); check != nullptr && !part.isEmpty()) {
    const QString before = this->text();
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int removed = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    for (;; part.chop(1)) {
      QString after = QString(before).replace(from, removed, part);
      int at = from + static_cast<int>(part.size());
      // The empty part ends the loop first, so it stops even when the text already in the box is
      // not acceptable.
      if (part.isEmpty() || check->validate(after, at) == QValidator::Acceptable) break;
    }
    if (part.isEmpty()) return;  // nothing of it fits: the box stays as it was
  }
  insert(part);
}

void CQVTextBox::PutSelected() {
  if (isReadOnly() || !isEnabled() || qv_noacc_cond) return;
  CQVDataControl::PutSelected();
}

void CQVTextBox::mousePressEvent(QMouseEvent* event) {
  // The press is not passed to QLineEdit, so a right-click moves neither the caret nor the
  // selection.
  if (event->button() == Qt::RightButton) {
    raise_event([this] { RightClick(); });
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void CQVTextBox::RightClick() {
  if (!isEnabled() || isReadOnly() || qv_noacc_cond) return;
  QVForm* f = thisform();
  // Goes by the variable's present kind, so a box without a ControlSource opens nothing. A box
  // outside a form counts as allowed both pop-ups.
  const Kind kind = SourceKind();
  if (kind == Kind::date && (f == nullptr || f->qv_allow_calendar)) open_calendar();
  if (kind == Kind::number && (f == nullptr || f->qv_allow_calc)) open_calculator();
}

void CQVTextBox::open_calendar() {
  declare_shared("qvocalendar");
  names::Scope scope;
  const names::Value field = FieldValue();
  const values::Date start =
      std::holds_alternative<values::Date>(field) ? std::get<values::Date>(field) : values::Date{};
  // selected refers to the variable declared in scope, so scope must live until the last use of
  // selected below.
  names::Variable& selected = scope.declare("qvselecteddate", start);
  InteractiveChange();
  const QWidget* f = window();
  names::assign_variable("qvocalendar", true);
  forms::create<qvCalendar>(f->y() + y(), f->x() + x(), start)->Show();
  // An unchanged date, or a value that is no date, leaves the text alone and raises no
  // ProgrammaticChange.
  if (!(selected.value == names::Value(start)) && std::holds_alternative<values::Date>(selected.value)) {
    SetFieldValue(selected.value);
    qv_calendarvalue = true;
  }
  names::assign_variable("qvocalendar", false);
  // qv_calendarvalue is still true during this call when a date was taken from the calendar, and
  // is cleared right after it.
  InteractiveChange();
  qv_calendarvalue = false;
}

void CQVTextBox::open_calculator() {
  declare_shared("qvocalculator");
  const forms::Variant kept = Value();
  InteractiveChange();
  QVCalculator* calculator = forms::create<QVCalculator>();
  names::assign_variable("qvocalculator", true);
  // A result equal to the value the box had is not written, so the text keeps its form. Both reads
  // of qvcalcobj come before Release.
  if (calculator->qvcalcobj->Valid && forms::Variant(calculator->qvcalcobj->Result) != kept)
    SetFieldValue(calculator->qvcalcobj->Result);
  calculator->Release();
  names::assign_variable("qvocalculator", false);
  InteractiveChange();
}
