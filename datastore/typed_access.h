// The typed access wrappers over the data-access library: dates and date-times cross it as
// the fixed-form texts of date_text.h, single-precision values are read through the
// double-precision readers, and three statement queries answer true or false. Each returns
// the library's status unchanged unless it says otherwise.
#pragma once

#include <string>

#include "platform/values/values.h"

// (statement, column, value written back, indicator written back): a single-precision
// column read as a double.
short QV_DB_GetColSingle(short hstmt, short column, double& value, int& indicator);
short QV_DB_GetParmSingle(short hstmt, short parameter, double& value, int& indicator);

// (statement, column or parameter, date or date-time written back, indicator written back)
short QV_DB_GetColDate(short hstmt, short column, values::Date& date, int& indicator);
short QV_DB_GetParmDate(short hstmt, short parameter, values::Date& date, int& indicator);
short QV_DB_GetColDateTime(short hstmt, short column, values::DateTime& value, int& indicator);
short QV_DB_GetParmDateTime(short hstmt, short parameter, values::DateTime& value, int& indicator);

// (statement, parameter, date, null indicator): sent as its ten-character text, the empty
// and the minimum date as "0001-01-01".
short QV_DB_SetDate(short hstmt, short parameter, const values::Date& date, short null_indicator);
// (statement, parameter, date-time, null indicator): sent as its nineteen-character text;
// the empty and the minimum date-time as "0001-01-01 00:00:00", another time on the
// minimum date as "0001-01-01 " and the time.
short QV_DB_SetDateTime(short hstmt, short parameter, const values::DateTime& value, short null_indicator);

// True iff a column or parameter of the statement is bound.
bool QV_DB_StmtIsBound(short hstmt);
// True iff the statement name is declared on the connection; the library writes its handle.
bool QV_DB_StmtIsDef(short hconn, const std::string& name, short& hstmt);
// Makes the statement's result close when a fetch finds no more rows; a negative handle
// returns 0 without calling the library.
short QV_DB_SetClosable(short hstmt);
