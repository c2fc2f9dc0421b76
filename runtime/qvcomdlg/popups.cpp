// QVCALC and QVCALENDAR: the runtime's calculator and calendar pop-ups.
#include "platform/forms/form.h"
#include "platform/names/variables.h"
#include "runtime/qvcomdlg/arguments.h"
#include "runtime/qvcomdlg/qvcomdlg.h"
#include "runtime/qvform/popups/qvcalculator.h"
#include "runtime/qvform/popups/qvcalendar.h"

using qvcomdlg::number_or;
using qvcomdlg::result;

// Valid and Result are both read before Release, because the calculator is not to be touched after
// it. When Valid is false, value is left as it was.
int QVCALC(names::Value& value, names::Value& code) {
  QVCalculator* calculator = forms::create<QVCalculator>();
  const bool valid = calculator->qvcalcobj->Valid;
  if (valid) value = calculator->qvcalcobj->Result;
  calculator->Release();
  return result(valid, code);
}

int QVCALCULATE(names::Value& value, names::Value& code) { return QVCALC(value, code); }

int QVCALENDAR(names::Value& date, const names::Value& top, const names::Value& left, names::Value& code) {
  // get_if gives null when date holds anything but a date, and the pop-up then starts on a
  // default-constructed date.
  const auto* given = std::get_if<values::Date>(&date);
  const values::Date start = given ? *given : values::Date{};
  // The calendar answers through these two for the length of the call.
  names::Scope scope;
  // The starting values are the answer of a calendar that writes nothing: date gets start back,
  // and the error value 0.0 gives code 0.
  names::Variable& selected = scope.declare("qvselecteddate", start);
  names::Variable& error = scope.declare("qvcalendarerror", 0.0);
  forms::create<qvCalendar>(static_cast<int>(number_or(top)), static_cast<int>(number_or(left)), start)->Show();
  date = selected.value;
  // Only the value 1 counts as a day chosen.
  return result(number_or(error.value) == 1, code);
}

int QVCALEND(names::Value& date, const names::Value& top, const names::Value& left, names::Value& code) {
  return QVCALENDAR(date, top, left, code);
}
