// The data-access library: the values of the current row's columns and of the bound
// parameters, read and written with their null and length indicators. An indicator of -1
// (ODBC's SQL_NULL_DATA) means null; otherwise it is the value's whole length: in
// characters for the narrow texts (the platform's texts are single-byte: a buffer of n
// blanks holds n characters, whatever their UTF-8 form), in bytes for the others.
// A reader answers kError, with an error on the connection, when there is no current row,
// the column or parameter does not exist, or the value does not convert; a null leaves a
// text buffer as it was and sets a number to 0.
#pragma once

#include <string>

// (statement, column, buffer for the value as text, indicator written back) written up to
// the buffer's size; an indicator above it tells that the value was cut
short QV_DB_GetColStr(short hstmt, short column, std::string& buffer, int& indicator);
// (statement, parameter, buffer for the value as text, indicator written back)
short QV_DB_GetParmStr(short hstmt, short parameter, std::string& buffer, int& indicator);
// (statement, column, buffer for the value as UTF-8 text, indicator written back) never
// cuts a character in two
short QV_DB_GetColWideStr(short hstmt, short column, std::string& buffer, int& indicator);
// (statement, parameter, buffer for the value as UTF-8 text, indicator written back)
short QV_DB_GetParmWideStr(short hstmt, short parameter, std::string& buffer, int& indicator);
// (statement, column, 16-bit value written back, indicator written back)
short QV_DB_GetColInt(short hstmt, short column, short& value, int& indicator);
// (statement, parameter, 16-bit value written back, indicator written back)
short QV_DB_GetParmInt(short hstmt, short parameter, short& value, int& indicator);
// (statement, column, 32-bit value written back, indicator written back)
short QV_DB_GetColLong(short hstmt, short column, int& value, int& indicator);
// (statement, parameter, 32-bit value written back, indicator written back)
short QV_DB_GetParmLong(short hstmt, short parameter, int& value, int& indicator);
// (statement, column, value written back, indicator written back)
short QV_DB_GetColDouble(short hstmt, short column, double& value, int& indicator);
// (statement, parameter, value written back, indicator written back)
short QV_DB_GetParmDouble(short hstmt, short parameter, double& value, int& indicator);
// (statement, column) 0 when the current row's column is null, kNotNull when it holds a
// value; kError or kBadHandle when it cannot be told
short QV_DB_ColIsNull(short hstmt, short column);

// The writers: (statement, parameter, value, null indicator: 0 the value, -1 null). A
// value that the parameter's binding cannot take is refused with kError.
short QV_DB_SetInt(short hstmt, short parameter, short value, short null_indicator);
short QV_DB_SetLong(short hstmt, short parameter, int value, short null_indicator);
short QV_DB_SetDouble(short hstmt, short parameter, double value, short null_indicator);
// (statement, parameter, text, characters of it to take (-3, ODBC's SQL_NTS, for all of it),
// null indicator) bytes for a blob; a date "yyyy-mm-dd" or date-time "yyyy-mm-dd
// hh:mm:ss" for a parameter bound to one
short QV_DB_SetStr(short hstmt, short parameter, const std::string& text, int length, short null_indicator);
// (as QV_DB_SetStr, the length in bytes of the UTF-8 text, never cutting a character in
// two; an unbound parameter is bound as wide text)
short QV_DB_SetWideStr(short hstmt, short parameter, const std::string& text, int length, short null_indicator);
