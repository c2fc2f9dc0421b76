// Columns and parameters of a statement bound to a C type.
#include <sqlext.h>

#include <filesystem>

#include "platform/qvdata/internal.h"
#include "platform/qvdata/param_types.h"
#include "platform/values/text.h"

using qvdata::ColumnRequest;
using qvdata::Connection;
using qvdata::CType;
using qvdata::Parameter;
using qvdata::Statement;
using qvdata::detail::lib;
using qvdata::detail::refuse;
using qvdata::detail::succeed;
using qvdata::detail::with_statement;
namespace st = qvdata::status;

namespace {

short reserved(Connection& c) { return refuse(c, "A reserved argument must be 0."); }

// Checks everything before it stores, so a refused call leaves the column's earlier binding in
// place. The column number is tested before the reserved arguments, which decides the message when
// both are wrong. Column 0 is refused like a negative one.
short bind_column(short hstmt, short column, ColumnRequest request, bool reserved_zero) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    if (column < 1) return refuse(c, "Columns are numbered from 1.");
    if (!reserved_zero) return reserved(c);
    // Binding the same column again replaces its earlier request. The request is moved out of the
    // captured parameter, so this callback is good for one run only.
    s.columns[column] = std::move(request);
    return succeed(c);
  });
}

// The length comes in as long so that both the short and the int entry points fit without
// narrowing. A length below 1 is refused through with_statement, because the message has to go to
// the connection that owns the statement. The test must also precede the cast to size_t, where -1
// would become a huge length.
short bind_text_column(short hstmt, short column, CType as, long length, bool reserved_zero) {
  if (length < 1) {
    return with_statement(hstmt, [](Statement&, Connection& c) {
      return refuse(c, "A text column keeps one character or more of each value.");
    });
  }
  return bind_column(hstmt, column, {as, static_cast<std::size_t>(length), ""}, reserved_zero);
}

// Fills in defaults, validates the parameter and stores it last, so a refusal keeps whatever was
// bound to that number before. The entry points for parameters all end here, which makes this the
// one place for rules common to all types.
short bind_parameter(short hstmt, short number, Parameter p, bool reserved_zero) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    if (number < 1) return refuse(c, "Parameters are numbered from 1.");
    if (!reserved_zero) return reserved(c);
    // An io type of 0 counts as input. The default has to be set before the check below, which
    // would refuse 0.
    if (p.io_type == 0) p.io_type = SQL_PARAM_INPUT;
    if (p.io_type != SQL_PARAM_INPUT && p.io_type != SQL_PARAM_INPUT_OUTPUT && p.io_type != SQL_PARAM_OUTPUT)
      return refuse(c, "The io type of a parameter is 1 (input), 2 (input and output) or 4 (output).");
    // An SQL type of 0 takes the default that belongs to the C type; any other value is passed on
    // unchecked.
    if (p.sql_type == 0) p.sql_type = qvdata::default_sql_type(p.type);
    if (p.decimal_digits < 0) return refuse(c, "Decimal digits cannot be negative.");
    if (p.buffer_length < 0) return refuse(c, "The length of a parameter cannot be negative.");
    // Only these three types vary in size, so only they need a buffer length when the driver
    // writes back. For example, a text parameter with io type 4 and length 0 is refused, while the
    // same length with io type 1 is accepted.
    const bool sized = p.type == CType::text || p.type == CType::wide_text || p.type == CType::bytes;
    if (sized && p.io_type != SQL_PARAM_INPUT && p.buffer_length == 0)
      return refuse(c, "An output parameter of text or bytes needs the length of its buffer.");
    s.params[number] = std::move(p);
    return succeed(c);
  });
}

// A column size of zero or less becomes 0, since casting -1 to unsigned long would give an
// enormous size. Decimal digits and buffer length are copied as they are, negative values
// included, so that bind_parameter can refuse them with a message.
Parameter parameter(CType type, short io_type, short sql_type, long column_size, short decimal_digits,
                    long buffer_length = 0) {
  Parameter p;
  p.type = type;
  p.io_type = io_type;
  p.sql_type = sql_type;
  p.column_size = column_size > 0 ? static_cast<unsigned long>(column_size) : 0;
  p.decimal_digits = decimal_digits;
  p.buffer_length = buffer_length;
  return p;
}

// The C type is settled here, before the parameter number and the reserved arguments are looked
// at. Zero means narrow text. Column size and decimal digits are passed as 0 because the text
// entry points take neither; length becomes the buffer length.
short bind_text_parameter(short hstmt, short number, short io_type, short c_type, short sql_type, long length,
                          bool reserved_zero) {
  if (c_type != 0 && c_type != SQL_C_CHAR && c_type != SQL_C_WCHAR) {
    return with_statement(hstmt, [](Statement&, Connection& c) {
      return refuse(c, "The C type of a text parameter is 1 (narrow) or -8 (wide).");
    });
  }
  const CType type = c_type == SQL_C_WCHAR ? CType::wide_text : CType::text;
  return bind_parameter(hstmt, number, parameter(type, io_type, sql_type, 0, 0, length), reserved_zero);
}

}  // namespace

// Works on the library object and not on a statement, so failures are plain status codes with no
// message text. The started test comes first, before the directory is examined. The path is stored
// with its surrounding blanks removed.
short QV_DB_SetBlobPath(const std::string& directory) {
  if (!lib().started()) return st::kNotStarted;
  std::error_code ec;
  const std::string path = values::alltrim(directory);
  // With the error_code overload a path that cannot be examined yields false and ends as a bad
  // argument, where the other overload would throw.
  if (path.empty() || !std::filesystem::is_directory(path, ec)) return st::kBadArgument;
  lib().set_blob_path(path);
  return st::kOk;
}

// For the fixed-size types the request carries the type alone; its length and file name keep their
// defaults.
short QV_DB_BindColShort(short hstmt, short column, int reserved) {
  return bind_column(hstmt, column, {CType::short_int}, reserved == 0);
}

short QV_DB_BindColLong(short hstmt, short column, int reserved) {
  return bind_column(hstmt, column, {CType::long_int}, reserved == 0);
}

short QV_DB_BindColDouble(short hstmt, short column, int reserved) {
  return bind_column(hstmt, column, {CType::real}, reserved == 0);
}

short QV_DB_BindColDate(short hstmt, short column, int reserved) {
  return bind_column(hstmt, column, {CType::date}, reserved == 0);
}

short QV_DB_BindColDateTime(short hstmt, short column, int reserved) {
  return bind_column(hstmt, column, {CType::timestamp}, reserved == 0);
}

// Both reserved arguments are folded into one flag, so the caller gets the same message whichever
// of them is not 0.
short QV_DB_BindColChar(short hstmt, short column, int reserved, short length, int reserved2) {
  return bind_text_column(hstmt, column, CType::text, length, reserved == 0 && reserved2 == 0);
}

short QV_DB_BindColWideChar(short hstmt, short column, int reserved, short length, int reserved2) {
  return bind_text_column(hstmt, column, CType::wide_text, length, reserved == 0 && reserved2 == 0);
}

// Takes the length as an int, for columns longer than the 32767 that the short of
// QV_DB_BindColChar can express.
short QV_DB_BindColCharEx(short hstmt, short column, int reserved, int length, int reserved2) {
  return bind_text_column(hstmt, column, CType::text, length, reserved == 0 && reserved2 == 0);
}

// Accepts a bare file name only, so the name cannot lead out of the blob directory through a path.
// The name is checked before the column number and the reserved arguments. It is trimmed first, so
// a name of blanks counts as empty.
short QV_DB_BindColBlob(short hstmt, short column, const std::string& file, int reserved, short reserved2,
                        int reserved3) {
  const std::string name = values::alltrim(file);
  const std::filesystem::path path(name);
  // "a/b" and "/b" have a parent path and are refused by that test. "." and ".." have none, so
  // they need comparisons of their own.
  if (name.empty() || path.has_parent_path() || name == "." || name == "..") {
    return with_statement(hstmt, [&](Statement&, Connection& c) {
      return refuse(
          c, "A blob column is written to a file in the blob directory: \"" + name + "\" is not a plain file name.");
    });
  }
  return bind_column(hstmt, column, {CType::file, 0, name}, reserved == 0 && reserved2 == 0 && reserved3 == 0);
}

// No buffer length is passed, so it stays 0; bind_parameter allows that for fixed-size types even
// when they are output.
short QV_DB_BindParmShort(short hstmt, short parameter_number, short io_type, short sql_type, short column_size,
                          short decimal_digits, int reserved, int reserved2) {
  return bind_parameter(hstmt, parameter_number,
                        parameter(CType::short_int, io_type, sql_type, column_size, decimal_digits),
                        reserved == 0 && reserved2 == 0);
}

short QV_DB_BindParmLong(short hstmt, short parameter_number, short io_type, short sql_type, short column_size,
                         short decimal_digits, int reserved, int reserved2) {
  return bind_parameter(hstmt, parameter_number,
                        parameter(CType::long_int, io_type, sql_type, column_size, decimal_digits),
                        reserved == 0 && reserved2 == 0);
}

// A C type of 0 selects double. The SQL type is a separate argument and is not compared with the C
// type here.
short QV_DB_BindParmDouble(short hstmt, short parameter_number, short io_type, short c_type, short sql_type,
                           short column_size, short decimal_digits, int reserved, int reserved2) {
  if (c_type != 0 && c_type != SQL_C_DOUBLE && c_type != SQL_C_FLOAT) {
    return with_statement(hstmt, [](Statement&, Connection& c) {
      return refuse(c, "The C type of a floating-point parameter is 8 (double) or 7 (single).");
    });
  }
  const CType type = c_type == SQL_C_FLOAT ? CType::single : CType::real;
  return bind_parameter(hstmt, parameter_number, parameter(type, io_type, sql_type, column_size, decimal_digits),
                        reserved == 0 && reserved2 == 0);
}

// Dates take no column size from the caller, so 0 is stored for it; the decimal digits are still
// passed on and must not be negative.
short QV_DB_BindParmDate(short hstmt, short parameter_number, short io_type, short sql_type, short decimal_digits,
                         int reserved, int reserved2) {
  return bind_parameter(hstmt, parameter_number, parameter(CType::date, io_type, sql_type, 0, decimal_digits),
                        reserved == 0 && reserved2 == 0);
}

short QV_DB_BindParmDateTime(short hstmt, short parameter_number, short io_type, short sql_type, short decimal_digits,
                             int reserved, int reserved2) {
  return bind_parameter(hstmt, parameter_number, parameter(CType::timestamp, io_type, sql_type, 0, decimal_digits),
                        reserved == 0 && reserved2 == 0);
}

short QV_DB_BindParmChar(short hstmt, short parameter_number, short io_type, short c_type, short sql_type, int reserved,
                         short length, int reserved2) {
  return bind_text_parameter(hstmt, parameter_number, io_type, c_type, sql_type, length,
                             reserved == 0 && reserved2 == 0);
}

// Same path as QV_DB_BindParmChar, with an int length for buffers above 32767.
short QV_DB_BindParmCharEx(short hstmt, short parameter_number, short io_type, short c_type, short sql_type,
                           int reserved, int length, int reserved2) {
  return bind_text_parameter(hstmt, parameter_number, io_type, c_type, sql_type, length,
                             reserved == 0 && reserved2 == 0);
}

// The length is the buffer length: negative values are refused, and 0 is accepted for an input
// parameter only.
short QV_DB_BindParmBlob(short hstmt, short parameter_number, short io_type, short sql_type, int reserved, int length) {
  return bind_parameter(hstmt, parameter_number, parameter(CType::bytes, io_type, sql_type, 0, 0, length),
                        reserved == 0);
}
