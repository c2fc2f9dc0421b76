/*
 * Moves dates, date-times and single-precision values between the program and the statement
 * library. Dates and date-times are read through one template, which fetches a text, converts it
 * and hands back the library's status; writing goes the other way through QV_DB_SetStr. An empty
 * value is sent as the minimum date, while a blank text read back becomes an empty value.
 */
#include "datastore/typed_access.h"

#include "datastore/date_text.h"
#include "platform/qvdata/qvdata.h"
#include "platform/values/text.h"

namespace {

constexpr std::size_t kReadBuffer = 24;
constexpr int kDateLength = 10;
constexpr int kDateTimeLength = 19;
const char* const kNoDate = "0001-01-01";

using TextReader = short (*)(short, short, std::string&, int&);

template <class T, class Convert>
short read(TextReader reader, short hstmt, short number, T& value, int& indicator, Convert convert) {
  std::string buffer(kReadBuffer, ' ');
  const short status = reader(hstmt, number, buffer, indicator);
  // The buffer starts as blanks, so a reader that writes nothing into it gives an empty value. The
  // conversion runs whatever the status is, so callers must check the status before they rely on
  // the value.
  value = values::blank(buffer) ? T{} : convert(buffer);
  return status;
}

}  // namespace

short QV_DB_GetColSingle(short hstmt, short column, double& value, int& indicator) {
  return QV_DB_GetColDouble(hstmt, column, value, indicator);
}

short QV_DB_GetParmSingle(short hstmt, short parameter, double& value, int& indicator) {
  return QV_DB_GetParmDouble(hstmt, parameter, value, indicator);
}

short QV_DB_GetColDate(short hstmt, short column, values::Date& date, int& indicator) {
  return read(QV_DB_GetColStr, hstmt, column, date, indicator, qv_str_to_date);
}

short QV_DB_GetParmDate(short hstmt, short parameter, values::Date& date, int& indicator) {
  return read(QV_DB_GetParmStr, hstmt, parameter, date, indicator, qv_str_to_date);
}

short QV_DB_GetColDateTime(short hstmt, short column, values::DateTime& value, int& indicator) {
  return read(QV_DB_GetColStr, hstmt, column, value, indicator, qv_str_to_datetime);
}

short QV_DB_GetParmDateTime(short hstmt, short parameter, values::DateTime& value, int& indicator) {
  return read(QV_DB_GetParmStr, hstmt, parameter, value, indicator, qv_str_to_datetime);
}

short QV_DB_SetDate(short hstmt, short parameter, const values::Date& date, short null_indicator) {
  const std::string text = date.empty() || qv_is_mindate(date) ? kNoDate : qv_date_to_Str(date);
  return QV_DB_SetStr(hstmt, parameter, text, kDateLength, null_indicator);
}

short QV_DB_SetDateTime(short hstmt, short parameter, const values::DateTime& value, short null_indicator) {
  std::string text;
  // The full minimum is tested before the date alone, because a value on the minimum date may
  // still carry a time that has to be kept.
  if (value.empty() || qv_is_mindatetime(value)) {
    text = std::string(kNoDate) + " 00:00:00";
  } else if (qv_is_mindate(value)) {
    // Position 11 is where the time starts, after ten date characters and a separator: 08:30:00 on
    // the minimum date goes out as "0001-01-01 08:30:00".
    text = std::string(kNoDate) + " " + qv_datetime_to_Str(value).substr(11);
  } else {
    text = qv_datetime_to_Str(value);
  }
  return QV_DB_SetStr(hstmt, parameter, text, kDateTimeLength, null_indicator);
}

bool QV_DB_StmtIsBound(short hstmt) { return QV_DB_DLL_StmtIsBound(hstmt) != 0; }

bool QV_DB_StmtIsDef(short hconn, const std::string& name, short& hstmt) {
  return QV_DB_DLL_StmtIsDef(hconn, name, hstmt) != 0;
}

short QV_DB_SetClosable(short hstmt) { return hstmt < 0 ? 0 : QV_DB_DLL_SetClosable(hstmt); }
