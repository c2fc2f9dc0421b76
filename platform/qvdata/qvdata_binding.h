// The data-access library: columns and parameters of a statement bound to a C type. The
// library holds each bound value and its indicator itself and hands them over through the
// readers and writers of qvdata_values.h; the integer arguments that once carried the
// addresses of a caller's variables are kept in their places, are reserved, and must be 0.
// Each function answers kBadHandle for an unknown statement and kBadArgument, with an error
// on the connection, for a number below 1, a reserved argument other than 0, or a setting
// outside its range.
//
// A column bound to a type is fetched in it (a text column bound as a date is read as a
// date by the driver); a column left unbound is fetched whole as text, as wide text for the
// national character types, and as bytes for the binary ones. A column binding takes effect
// from the next row read from the driver. A parameter that a writer sets without a binding
// is bound as an input of the writer's type; binding a parameter again makes it null.
//
// Parameters: io type as ODBC numbers it (0 or 1 input, 2 input and output, 4 output);
// SQL type as ODBC numbers it (0: the type's own: SQL_SMALLINT, SQL_INTEGER, SQL_DOUBLE,
// SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, SQL_VARCHAR or SQL_WVARCHAR, SQL_LONGVARBINARY);
// column size and decimal digits as ODBC has them (a column size of 0 comes from the type
// and the value).
#pragma once

#include <string>

// (directory in which bound blob columns write their files; it must exist)
short QV_DB_SetBlobPath(const std::string& directory);

// (statement, column, reserved 0) each fetch reads the column as a 16-bit integer
short QV_DB_BindColShort(short hstmt, short column, int reserved);
// (statement, column, reserved 0) each fetch reads the column as a 32-bit integer
short QV_DB_BindColLong(short hstmt, short column, int reserved);
// (statement, column, reserved 0) each fetch reads the column as a double
short QV_DB_BindColDouble(short hstmt, short column, int reserved);
// (statement, column, reserved 0) each fetch reads the column as a date
short QV_DB_BindColDate(short hstmt, short column, int reserved);
// (statement, column, reserved 0) each fetch reads the column as a date and time
short QV_DB_BindColDateTime(short hstmt, short column, int reserved);
// (statement, column, reserved 0, bytes kept of each value (1 or more), reserved 0); the
// indicator still tells the value's whole length
short QV_DB_BindColChar(short hstmt, short column, int reserved, short length, int reserved2);
// (statement, column, reserved 0, characters kept of each value (1 or more), reserved 0):
// read as wide (UTF-16) characters, so that national characters survive whatever the
// driver's narrow character set; handed over as UTF-8
short QV_DB_BindColWideChar(short hstmt, short column, int reserved, short length, int reserved2);
// (statement, column, reserved 0, bytes kept of each value (1 or more), reserved 0)
short QV_DB_BindColCharEx(short hstmt, short column, int reserved, int length, int reserved2);
// (statement, column, file name in the blob directory, no directory part; reserved 0,
// reserved 0, reserved 0) each fetch writes the column's bytes into the file, and removes
// the file when the value is null; the readers hand over the file's path
short QV_DB_BindColBlob(short hstmt, short column, const std::string& file, int reserved, short reserved2,
                        int reserved3);

// (statement, parameter, io type, SQL type, column size, decimal digits, reserved 0, reserved 0)
short QV_DB_BindParmShort(short hstmt, short parameter, short io_type, short sql_type, short column_size,
                          short decimal_digits, int reserved, int reserved2);
// (statement, parameter, io type, SQL type, column size, decimal digits, reserved 0, reserved 0)
short QV_DB_BindParmLong(short hstmt, short parameter, short io_type, short sql_type, short column_size,
                         short decimal_digits, int reserved, int reserved2);
// (statement, parameter, io type, C type as ODBC numbers it: 0 or 8 double, 7 single
// precision; SQL type, column size, decimal digits, reserved 0, reserved 0)
short QV_DB_BindParmDouble(short hstmt, short parameter, short io_type, short c_type, short sql_type, short column_size,
                           short decimal_digits, int reserved, int reserved2);
// (statement, parameter, io type, SQL type, decimal digits (ignored for a date), reserved 0, reserved 0)
short QV_DB_BindParmDate(short hstmt, short parameter, short io_type, short sql_type, short decimal_digits,
                         int reserved, int reserved2);
// (statement, parameter, io type, SQL type, digits of the seconds' fraction, reserved 0, reserved 0)
short QV_DB_BindParmDateTime(short hstmt, short parameter, short io_type, short sql_type, short decimal_digits,
                             int reserved, int reserved2);
// (statement, parameter, io type, C type as ODBC numbers it: 0 or 1 narrow text, -8 wide
// (UTF-16) text; SQL type, reserved 0, most bytes (characters when wide) of a value, 0 for
// no limit but required for an output; reserved 0)
short QV_DB_BindParmChar(short hstmt, short parameter, short io_type, short c_type, short sql_type, int reserved,
                         short length, int reserved2);
// (as QV_DB_BindParmChar, with the length as a 32-bit integer)
short QV_DB_BindParmCharEx(short hstmt, short parameter, short io_type, short c_type, short sql_type, int reserved,
                           int length, int reserved2);
// (statement, parameter, io type, SQL type, reserved 0, most bytes of a value, 0 for no
// limit but required for an output) the bytes are set with QV_DB_SetStr
short QV_DB_BindParmBlob(short hstmt, short parameter, short io_type, short sql_type, int reserved, int length);
