// The values of the current row's columns and of the bound parameters: readers and writers.
#include <climits>
#include <limits>

#include "platform/qvdata/internal.h"
#include "platform/qvdata/param_types.h"

using qvdata::Cell;
using qvdata::CellKind;
using qvdata::Connection;
using qvdata::CType;
using qvdata::Statement;
using qvdata::detail::fail;
using qvdata::detail::refuse;
using qvdata::detail::succeed;
using qvdata::detail::with_statement;
namespace st = qvdata::status;

namespace {

constexpr int kNullData = -1;  // ODBC's SQL_NULL_DATA
constexpr int kNts = -3;       // ODBC's SQL_NTS

// A length above INT_MAX is reported as INT_MAX. Wrapped round it could turn negative, and -1
// would read as null.
int as_indicator(long long length) { return length > INT_MAX ? INT_MAX : static_cast<int>(length); }

// Runs read on the current row's cell of the column: an error when there is none.
template <class F>
short with_column(short hstmt, short column, F&& read) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    // s.row can still hold the last row after the rows have ended, so on_row decides and not
    // whether the row is empty.
    if (!s.on_row) return fail(c, "No row has been fetched: the statement is not on a row.", "24000");
    // The test against 1 comes first, because a negative column cast to size_t would be a huge
    // number.
    if (column < 1 || static_cast<std::size_t>(column) > s.row.size())
      return fail(c, "The result has no column " + std::to_string(column) + ".", "07009");
    return read(s.row[static_cast<std::size_t>(column - 1)], c);
  });
}

// Runs read on the value of the bound parameter: an error when it is not bound.
template <class F>
short with_parameter(short hstmt, short number, F&& read) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    const auto it = s.params.find(number);
    if (it == s.params.end()) return fail(c, "Parameter " + std::to_string(number) + " is not bound.", "07009");
    return read(it->second.value, c);
  });
}

// How a text's length is counted: in characters, as the platform's single-byte texts
// are, or in the bytes of its UTF-8 form (never cutting a character in two).
enum class Count { characters, bytes };

// The value as text into the caller's buffer, up to its size.
auto text_reader(std::string& buffer, int& indicator, Count count) {
  // The buffer's present length is the room, and what lies behind the text stays as it was: five
  // blanks receiving "abc" become "abc" and two blanks, with the indicator 3. The indicator gives
  // the length of the value, not of the part that fitted: "abcdef" in a buffer of four gives
  // "abcd" and 6. A null leaves the buffer untouched.
  return [&buffer, &indicator, count](const Cell& cell, Connection& c) {
    if (cell.null) {
      indicator = kNullData;
      return succeed(c);
    }
    const std::string text = qvdata::cell_text(cell);
    // These kinds carry a length of their own; other values are measured by the text they are
    // turned into.
    const bool held = cell.kind == CellKind::text || cell.kind == CellKind::bytes || cell.kind == CellKind::file;
    if (count == Count::characters) {
      const std::size_t room = qvdata::utf8_characters(buffer);
      const std::size_t taken = qvdata::utf8_character_prefix(text, room);
      // The part replaced has as many characters as the text put in, though perhaps not as many
      // bytes. One "é" written over five blanks leaves five characters in six bytes, so the
      // buffer's room in characters doesn't change.
      const std::size_t replaced =
          qvdata::utf8_character_prefix(buffer, qvdata::utf8_characters(text.substr(0, taken)));
      buffer.replace(0, replaced, text, 0, taken);
      // The cell may hold less text than cell.length says. Characters are counted only when the
      // text is whole; otherwise the recorded length is reported.
      const bool whole_text = cell.kind == CellKind::text && static_cast<long long>(text.size()) == cell.length;
      indicator =
          as_indicator(held && !whole_text ? cell.length : static_cast<long long>(qvdata::utf8_characters(text)));
      return succeed(c);
    }
    // Cut by bytes at a character's end: from "ééé" a buffer of three bytes takes one "é", and its
    // third byte stays as it was.
    const std::size_t n = qvdata::utf8_prefix(text, std::min(buffer.size(), text.size()));
    buffer.replace(0, n, text, 0, n);
    indicator = as_indicator(held ? cell.length : static_cast<long long>(text.size()));
    return succeed(c);
  };
}

template <class T>
auto integer_reader(T& value, int& indicator) {
  return [&value, &indicator](const Cell& cell, Connection& c) {
    if (cell.null) {
      // The value is 0 for null as well, so only the indicator tells null from a real zero.
      value = 0;
      indicator = kNullData;
      return succeed(c);
    }
    long long n = 0;
    qvdata::ConversionError why;
    // The limits of T go along, so one template serves both widths: 40000 is outside a short,
    // which ends at 32767, but fits an int. On failure neither value nor indicator is written.
    if (!qvdata::cell_integer(cell, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), n, why))
      return fail(c, why.message, why.state);
    value = static_cast<T>(n);
    // The size of the number in bytes, not its count of digits.
    indicator = sizeof(T);
    return succeed(c);
  };
}

auto real_reader(double& value, int& indicator) {
  return [&value, &indicator](const Cell& cell, Connection& c) {
    if (cell.null) {
      value = 0;
      indicator = kNullData;
      return succeed(c);
    }
    qvdata::ConversionError why;
    if (!qvdata::cell_real(cell, value, why)) return fail(c, why.message, why.state);
    indicator = sizeof(double);
    return succeed(c);
  };
}

// Sets the parameter's value, binding it as an input of the writer's type when unbound.
short set(short hstmt, short number, CType writer_type, const Cell& value, short null_indicator) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    if (number < 1) return refuse(c, "Parameters are numbered from 1.");
    if (null_indicator != 0 && null_indicator != kNullData)
      return refuse(c, "The null indicator is 0 for a value or -1 for null.");
    auto it = s.params.find(number);
    // A parameter that is bound already keeps its type, and writer_type is ignored for it. A new
    // one stays bound even if the conversion below fails.
    if (it == s.params.end()) {
      qvdata::Parameter p;
      p.type = writer_type;
      p.sql_type = qvdata::default_sql_type(writer_type);
      it = s.params.emplace(number, std::move(p)).first;
    }
    // Null needs no conversion, so the value passed along with it is ignored.
    if (null_indicator == kNullData) {
      it->second.value = Cell{};
      return succeed(c);
    }
    // Converted into a cell of its own, so that the parameter's value is replaced only once the
    // conversion has succeeded.
    Cell converted;
    qvdata::ConversionError why;
    if (!qvdata::convert_for(it->second, value, converted, why))
      return fail(c, "Parameter " + std::to_string(number) + ": " + why.message, why.state);
    it->second.value = std::move(converted);
    return succeed(c);
  });
}

short set_text(short hstmt, short number, CType writer_type, const std::string& text, int length, short null_indicator,
               Count count) {
  if (length < 0 && length != kNts) {
    // with_statement supplies the connection on which the refusal is recorded, and it deals with a
    // bad statement handle.
    return with_statement(hstmt, [](Statement&, Connection& c) {
      return refuse(c, "The length of a text is 0 or more, or -3 for all of it.");
    });
  }
  std::size_t n = text.size();
  if (length != kNts) {
    const auto wanted = static_cast<std::size_t>(length);
    bool blob = false;
    // The unit of length depends on the type the parameter is bound with, so it is looked up
    // before set runs. With a bad handle blob stays false, and the call to set below deals with
    // the handle.
    if (const Statement* s = qvdata::detail::lib().statement(hstmt)) {
      const auto bound = s->params.find(number);
      blob = bound != s->params.end() && (bound->second.type == CType::bytes || bound->second.type == CType::file);
    }
    if (blob)
      n = std::min(text.size(), wanted);  // a blob's length is in bytes
    else if (count == Count::characters)
      n = qvdata::utf8_character_prefix(text, wanted);
    else
      n = qvdata::utf8_prefix(text, std::min(text.size(), wanted));
  }
  return set(hstmt, number, writer_type, Cell::of_text(text.substr(0, n)), null_indicator);
}

}  // namespace

short QV_DB_GetColStr(short hstmt, short column, std::string& buffer, int& indicator) {
  return with_column(hstmt, column, text_reader(buffer, indicator, Count::characters));
}

short QV_DB_GetParmStr(short hstmt, short parameter, std::string& buffer, int& indicator) {
  return with_parameter(hstmt, parameter, text_reader(buffer, indicator, Count::characters));
}

short QV_DB_GetColWideStr(short hstmt, short column, std::string& buffer, int& indicator) {
  return with_column(hstmt, column, text_reader(buffer, indicator, Count::bytes));
}

short QV_DB_GetParmWideStr(short hstmt, short parameter, std::string& buffer, int& indicator) {
  return with_parameter(hstmt, parameter, text_reader(buffer, indicator, Count::bytes));
}

// The type of value picks the template's T: short here, int in QV_DB_GetColLong.
short QV_DB_GetColInt(short hstmt, short column, short& value, int& indicator) {
  return with_column(hstmt, column, integer_reader(value, indicator));
}

short QV_DB_GetParmInt(short hstmt, short parameter, short& value, int& indicator) {
  return with_parameter(hstmt, parameter, integer_reader(value, indicator));
}

short QV_DB_GetColLong(short hstmt, short column, int& value, int& indicator) {
  return with_column(hstmt, column, integer_reader(value, indicator));
}

short QV_DB_GetParmLong(short hstmt, short parameter, int& value, int& indicator) {
  return with_parameter(hstmt, parameter, integer_reader(value, indicator));
}

short QV_DB_GetColDouble(short hstmt, short column, double& value, int& indicator) {
  return with_column(hstmt, column, real_reader(value, indicator));
}

short QV_DB_GetParmDouble(short hstmt, short parameter, double& value, int& indicator) {
  return with_parameter(hstmt, parameter, real_reader(value, indicator));
}

short QV_DB_ColIsNull(short hstmt, short column) {
  return with_column(hstmt, column, [](const Cell& cell, Connection& c) {
    // The answer is in the return value: kOk means the column is null and kNotNull that it holds a
    // value. Without a current row or such a column, with_column returns its error instead.
    succeed(c);
    return cell.null ? st::kOk : st::kNotNull;
  });
}

short QV_DB_SetInt(short hstmt, short parameter, short value, short null_indicator) {
  return set(hstmt, parameter, CType::short_int, Cell::of_integer(value), null_indicator);
}

short QV_DB_SetLong(short hstmt, short parameter, int value, short null_indicator) {
  return set(hstmt, parameter, CType::long_int, Cell::of_integer(value), null_indicator);
}

short QV_DB_SetDouble(short hstmt, short parameter, double value, short null_indicator) {
  return set(hstmt, parameter, CType::real, Cell::of_real(value), null_indicator);
}

short QV_DB_SetStr(short hstmt, short parameter, const std::string& text, int length, short null_indicator) {
  return set_text(hstmt, parameter, CType::text, text, length, null_indicator, Count::characters);
}

// Differs from QV_DB_SetStr in that length counts UTF-8 bytes, and an unbound parameter becomes
// wide_text.
short QV_DB_SetWideStr(short hstmt, short parameter, const std::string& text, int length, short null_indicator) {
  return set_text(hstmt, parameter, CType::wide_text, text, length, null_indicator, Count::bytes);
}
