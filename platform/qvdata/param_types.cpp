/*
 * Chooses an SQL type for a parameter whose binding names none and converts a written value into
 * the form of the binding. The conversion checks range, format and length up front, so a value
 * that does not fit is refused with an SQLSTATE and a message before it reaches the driver. The
 * cell it produces is the one from which OdbcStatement::bind later fills its buffer.
 */
#include "platform/qvdata/param_types.h"

#include <sqlext.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace qvdata {
namespace {

// State 22001 is ODBC's for text cut on the right. Here the value is refused rather than cut.
ConversionError too_long() { return {"22001", "The text is longer than the parameter allows."}; }

}  // namespace

// Natural and plain text both end at SQL_VARCHAR, while bytes and files start in the long binary
// form whatever their size.
short default_sql_type(CType type) {
  switch (type) {
    case CType::short_int: return SQL_SMALLINT;
    case CType::long_int: return SQL_INTEGER;
    case CType::real: return SQL_DOUBLE;
    case CType::single: return SQL_REAL;
    case CType::date: return SQL_TYPE_DATE;
    case CType::timestamp: return SQL_TYPE_TIMESTAMP;
    case CType::wide_text: return SQL_WVARCHAR;
    case CType::bytes:
    case CType::file: return SQL_LONGVARBINARY;
    case CType::natural:
    case CType::text: break;
  }
  return SQL_VARCHAR;
}

// On failure out is left as it was and why tells the reason.
bool convert_for(const Parameter& p, const Cell& value, Cell& out, ConversionError& why) {
  const bool is_text = value.kind == CellKind::text || value.kind == CellKind::bytes;
  switch (p.type) {
    case CType::short_int:
    case CType::long_int: {
      long long n = 0;
      const bool narrow = p.type == CType::short_int;
      // The limits are those of the C type, so a short_int parameter takes 32767 and refuses
      // 32768.
      if (!cell_integer(value, narrow ? SHRT_MIN : INT_MIN, narrow ? SHRT_MAX : INT_MAX, n, why)) return false;
      out = Cell::of_integer(n);
      return true;
    }
    case CType::real:
    case CType::single: {
      double d = 0;
      if (!cell_real(value, d, why)) return false;
      // A double reaches far beyond single precision: 1e39 is accepted for real but refused here,
      // where the later cast to SQLREAL could not hold it.
      if (p.type == CType::single && std::fabs(d) > FLT_MAX) {
        why = {"22003", "The number is out of range for a single-precision parameter."};
        return false;
      }
      out = Cell::of_real(d);
      return true;
    }
    case CType::date:
    case CType::timestamp: {
      TimestampValue t;
      // Only text and bytes are parsed; a number is refused even if its digits would look like a
      // date.
      const bool ok =
          is_text && (p.type == CType::date ? parse_date(value.text, t.date) : parse_timestamp(value.text, t));
      if (!ok) {
        why = {"22007", p.type == CType::date ? "A date parameter takes a valid date as \"yyyy-mm-dd\"."
                                              : "A date-time parameter takes a valid \"yyyy-mm-dd hh:mm:ss\"."};
        return false;
      }
      out = Cell::of_text("", p.type == CType::date ? CellKind::date : CellKind::timestamp);
      out.timestamp = t;
      return true;
    }
    case CType::wide_text: {
      const std::string text = cell_text(value);
      std::u16string units;
      if (!utf8_to_utf16(text, units)) {
        why = {"22018", "The text is not well-formed UTF-8."};
        return false;
      }
      // The limit counts UTF-16 units, not bytes: a two-byte accented letter counts as 1 and a
      // character outside the basic plane as 2. A buffer_length of zero or less sets no limit. The
      // cell keeps the UTF-8 text, which bind converts again.
      if (p.buffer_length > 0 && units.size() > static_cast<std::size_t>(p.buffer_length)) {
        why = too_long();
        return false;
      }
      out = Cell::of_text(text);
      return true;
    }
    case CType::natural:
    case CType::text:
    case CType::bytes:
    case CType::file: {
      std::string text = cell_text(value);
      // Here the limit counts bytes, so the same accented letter uses up 2.
      if (p.buffer_length > 0 && text.size() > static_cast<std::size_t>(p.buffer_length)) {
        why = too_long();
        return false;
      }
      out = Cell::of_text(std::move(text), p.type == CType::bytes ? CellKind::bytes : CellKind::text);
      return true;
    }
  }
  return false;
}

}  // namespace qvdata
