/*
 * Runs SQL on one ODBC statement handle and moves values between cells and driver buffers. An
 * execution closes the old cursor, binds parameters, runs the given text or the prepared
 * statement, moves to the first result with columns and copies output parameters back; fetch then
 * reads a row column by column. sql_types_ links these steps: describing a result fills it, and it
 * gives the column count and natural forms. On SQLite the text is translated first, and a request
 * for an application lock goes to the session. Driver failures pass through failed, which uses
 * text_, so text_ is set before the driver runs.
 */
#include "platform/qvdata/odbc_statement.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/qvdata/sqlite_dialect.h"

namespace qvdata {
namespace {

// Bytes asked of SQLGetData per call. It is even, so a wide chunk less its two-byte terminator
// (8190 bytes) still holds whole UTF-16 units.
constexpr std::size_t kChunk = 8192;

// The C type under which bind hands a parameter's buffer to the driver. Natural falls to
// SQL_C_CHAR here, since a parameter has no result column to take its form from.
SQLSMALLINT c_type_of(CType type) {
  switch (type) {
    case CType::short_int: return SQL_C_SSHORT;
    case CType::long_int: return SQL_C_SLONG;
    case CType::real: return SQL_C_DOUBLE;
    case CType::single: return SQL_C_FLOAT;
    case CType::date: return SQL_C_TYPE_DATE;
    case CType::timestamp: return SQL_C_TYPE_TIMESTAMP;
    case CType::wide_text: return SQL_C_WCHAR;
    case CType::bytes:
    case CType::file: return SQL_C_BINARY;
    case CType::natural:
    case CType::text: break;
  }
  return SQL_C_CHAR;
}

// The column size of a parameter that its binding leaves to the library.
SQLULEN default_size(const Parameter& p, std::size_t value_length) {
  // Fixed forms take their decimal or printed width. A date-time without a fraction has 19
  // characters; with 3 fractional digits it has 20 + 3 = 23, the extra one being the point.
  switch (p.type) {
    case CType::short_int: return 5;
    case CType::long_int: return 10;
    case CType::real: return 15;
    case CType::single: return 7;
    case CType::date: return 10;
    case CType::timestamp: return p.decimal_digits > 0 ? 20 + static_cast<SQLULEN>(p.decimal_digits) : 19;
    default: break;
  }
  // For text and bytes the larger of value and buffer counts, so an output value may outgrow the
  // input: 5 bytes in a buffer of 20 give 20. The 1 keeps an empty value from asking for a column
  // size of zero.
  return std::max<SQLULEN>({1, value_length, static_cast<SQLULEN>(std::max(0L, p.buffer_length))});
}

// The long form of a character or binary SQL type for a value longer than its short form
// holds on SQL Server (8000 bytes, 4000 wide characters); other types as they are.
SQLSMALLINT long_type(SQLSMALLINT sql_type, SQLULEN size) {
  // The limits are inclusive: a size of 8000 stays SQL_VARCHAR and 8001 becomes SQL_LONGVARCHAR.
  if (sql_type == SQL_VARCHAR && size > 8000) return SQL_LONGVARCHAR;
  if (sql_type == SQL_WVARCHAR && size > 4000) return SQL_WLONGVARCHAR;
  if (sql_type == SQL_VARBINARY && size > 8000) return SQL_LONGVARBINARY;
  return sql_type;
}

// Sizes data to exactly the value, because bind passes data.size() on as the buffer length and as
// the indicator of the fixed forms.
template <class T>
void put(std::vector<char>& data, const T& value) {
  data.resize(sizeof value);
  std::memcpy(data.data(), &value, sizeof value);
}

// Copies the bytes out rather than casting the pointer, which avoids alignment trouble. A buffer
// shorter than T leaves the remaining bytes zero.
template <class T>
T get(const std::vector<char>& data) {
  T value{};
  std::memcpy(&value, data.data(), std::min(sizeof value, data.size()));
  return value;
}

SQL_DATE_STRUCT date_struct(const DateValue& d) {
  return {static_cast<SQLSMALLINT>(d.year), static_cast<SQLUSMALLINT>(d.month), static_cast<SQLUSMALLINT>(d.day)};
}

DateValue date_value(const SQL_DATE_STRUCT& d) { return {d.year, d.month, d.day}; }

// Starts from zeroed fields and narrows each one to ODBC's width without a range check, so the
// caller supplies a valid date-time. The fraction passes unscaled in both directions.
SQL_TIMESTAMP_STRUCT timestamp_struct(const TimestampValue& t) {
  SQL_TIMESTAMP_STRUCT s{};
  s.year = static_cast<SQLSMALLINT>(t.date.year);
  s.month = static_cast<SQLUSMALLINT>(t.date.month);
  s.day = static_cast<SQLUSMALLINT>(t.date.day);
  s.hour = static_cast<SQLUSMALLINT>(t.hour);
  s.minute = static_cast<SQLUSMALLINT>(t.minute);
  s.second = static_cast<SQLUSMALLINT>(t.second);
  s.fraction = static_cast<SQLUINTEGER>(t.fraction);
  return s;
}

TimestampValue timestamp_value(const SQL_TIMESTAMP_STRUCT& s) {
  return {{s.year, s.month, s.day}, s.hour, s.minute, s.second, s.fraction};
}

// Reads the bytes as two-byte units in the machine's byte order. An odd last byte is dropped: 5
// bytes give 2 units.
std::u16string as_utf16(const std::string& bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * 2);
  return units;
}

// Only wide and binary columns need their own form. The default lets the driver render numbers,
// dates and the rest as characters.
CType natural_type(SQLSMALLINT sql_type) {
  switch (sql_type) {
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return CType::wide_text;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return CType::bytes;
    default: return CType::text;
  }
}

}  // namespace

// The handle goes first and buffers_ after it, as members are destroyed after this body, so the
// driver's pointers to bound memory stay valid until the handle is gone.
OdbcStatement::~OdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

// Returns false in every case, so that callers can write return failed(diags).
bool OdbcStatement::failed(Diags& diags) {
  // Marks where this failure's records begin. Only those from here on are renumbered for SQLite;
  // records that the caller had already collected keep their numbers.
  const std::size_t first = diags.size();
  collect(SQL_HANDLE_STMT, stmt_, diags);
  if (diags.size() == first) diags.push_back({"The driver failed and gave no reason.", "HY000", 0});
  if (session_.sqlite())
    for (std::size_t i = first; i < diags.size(); ++i)
      diags[i].native = sqlite::native_error(text_, diags[i].message, diags[i].native);
  return false;
}

// Leaves sql_types_ empty, so the column count is 0 until the statement has been executed and its
// result described.
bool OdbcStatement::prepare(const std::string& sql, Diags& diags) {
  close_cursor();
  text_ = sql;
  // A lock left from an earlier prepare would otherwise be taken by the next execution in place of
  // the new statement.
  lock_.reset();
  sql_types_.clear();
  if (session_.sqlite()) {
    // Nothing is prepared on the handle for a lock request. The resource is kept in lock_, and
    // execute takes it each time it runs the prepared statement.
    if ((lock_ = sqlite::lock_resource(sql))) return true;
    const std::vector<std::string> parts = sqlite::translate(sql);
    if (parts.size() != 1) {
      diags.push_back(
          {"On SQLite this statement runs as several and cannot be prepared; execute it at once.", "HY000", 0});
      return false;
    }
    // A local copy, because SQLPrepare takes a pointer to non-const characters.
    std::string text = parts.front();
    if (!SQL_SUCCEEDED(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) return failed(diags);
    return true;
  }
  std::string text = sql;
  if (!SQL_SUCCEEDED(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) return failed(diags);
  return true;
}

// With sql the text runs directly; with null the prepared statement runs. Parameters are bound
// afresh at each execution, as their values are copied into new buffers.
bool OdbcStatement::execute(const std::string* sql, Parameters& params, Diags& diags) {
  close_cursor();
  sql_types_.clear();
  if (sql) text_ = *sql;
  if (session_.sqlite()) {
    // A direct text is examined now, while a prepared one was examined by prepare. A lock returns
    // before bind, so its parameters are left untouched.
    const std::optional<std::string> lock = sql ? sqlite::lock_resource(*sql) : lock_;
    if (lock) return session_.take_lock(*lock, diags);
  }
  if (!bind(params, diags)) return false;
  SQLRETURN rc;
  if (sql) {
    std::string text = *sql;
    if (session_.sqlite()) {
      const std::vector<std::string> parts = sqlite::translate(*sql);
      // One handle cannot run several statements with one set of parameters. Without parameters
      // the caller's own text, not the translated parts, goes to the session, and this statement
      // is left with no columns.
      if (parts.size() != 1) {
        if (!params.empty()) {
          diags.push_back({"On SQLite this statement runs as several and takes no parameters.", "07002", 0});
          return false;
        }
        return session_.execute(*sql, diags);
      }
      text = parts.front();
    }
    rc = SQLExecDirect(stmt_, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
  } else {
    rc = SQLExecute(stmt_);
  }
  // SQL_NO_DATA is a success here: ODBC 3 gives it for a searched update or delete that touches no
  // row.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) return failed(diags);
  const bool ok = reach_rows(diags);
  read_back(params);  // output parameters are set once the results before the rows are read
  return ok;
}

// An error in one result does not stop the search. With a row count, an error and then a select,
// the handle ends on the select's rows, but false is returned and the error is in diags.
bool OdbcStatement::reach_rows(Diags& diags) {
  if (!describe(diags)) return false;
  bool ok = true;
  for (bool failed_last = false; sql_types_.empty();) {  // as OdbcSession::run reads a batch
    const SQLRETURN rc = SQLMoreResults(stmt_);
    // SQL_INVALID_HANDLE must end the loop as well, since asking again would give the same answer
    // for ever.
    if (rc == SQL_NO_DATA || rc == SQL_INVALID_HANDLE) break;
    if (SQL_SUCCEEDED(rc)) {
      failed_last = false;
      if (!describe(diags)) return false;
      continue;
    }
    // Two failures in a row mean that the driver is not moving on. Without this stop a repeated
    // error would loop endlessly and fill diags.
    if (failed_last) break;
    ok = failed(diags);
    failed_last = true;
  }
  return ok;
}

bool OdbcStatement::bind(Parameters& params, Diags& diags) {
  // The old bindings point into buffers_, so they are dropped before the vectors behind them are
  // freed.
  SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
  buffers_.clear();
  buffers_.resize(params.size());  // never resized again while bound: the driver holds pointers
  std::size_t i = 0;
  for (auto& [number, p] : params) {
    // Buffers go by position in the map, not by parameter number: parameters 1 and 3 use buffers 0
    // and 1. read_back walks the map in the same order and relies on this.
    Buffer& b = buffers_[i++];
    const Cell& v = p.value;
    std::size_t value_length = 0;
    switch (p.type) {
      case CType::short_int: put(b.data, static_cast<SQLSMALLINT>(v.integer)); break;
      case CType::long_int: put(b.data, static_cast<SQLINTEGER>(v.integer)); break;
      case CType::real: put(b.data, static_cast<SQLDOUBLE>(v.real)); break;
      case CType::single: put(b.data, static_cast<SQLREAL>(v.real)); break;
      case CType::date: put(b.data, date_struct(v.timestamp.date)); break;
      case CType::timestamp: put(b.data, timestamp_struct(v.timestamp)); break;
      case CType::wide_text: {
        std::u16string units;
        if (!v.null) utf8_to_utf16(v.text, units);  // the writers take well-formed UTF-8 only
        value_length = units.size();
        // Room is counted in UTF-16 units and covers the declared buffer as well as the value, so
        // that an output parameter can return more than went in. For "abc" and a buffer_length of
        // 10, 11 units are allocated and the indicator is 6 bytes, with two-byte SQLWCHAR.
        const std::size_t room =
            std::max<std::size_t>(units.size(), static_cast<std::size_t>(std::max(0L, p.buffer_length)));
        b.data.assign((room + 1) * sizeof(SQLWCHAR), '\0');
        std::memcpy(b.data.data(), units.data(), units.size() * sizeof(SQLWCHAR));
        b.indicator = static_cast<SQLLEN>(units.size() * sizeof(SQLWCHAR));
        break;
      }
      case CType::text:
      case CType::bytes:
      case CType::natural:
      case CType::file: {
        value_length = v.null ? 0 : v.text.size();
        const std::size_t room =
            std::max<std::size_t>(value_length, static_cast<std::size_t>(std::max(0L, p.buffer_length)));
        // The extra byte holds the terminator that a driver writes after character output. The
        // indicator counts the value alone.
        b.data.assign(room + 1, '\0');
        if (!v.null) std::memcpy(b.data.data(), v.text.data(), value_length);
        b.indicator = static_cast<SQLLEN>(value_length);
        break;
      }
    }
    const bool fixed = p.type != CType::text && p.type != CType::wide_text && p.type != CType::bytes;
    if (fixed) b.indicator = static_cast<SQLLEN>(b.data.size());
    // Set after the lengths, so that null overrides whatever length the switch stored.
    if (v.null) b.indicator = SQL_NULL_DATA;
    // A column size of zero means that the binding named none. The size settled here also decides
    // whether long_type switches to the long form.
    const SQLULEN size = p.column_size ? p.column_size : default_size(p, value_length);
    // The driver keeps the addresses of data and indicator and reads them at execution, then
    // writes output there. Both must therefore stay in place until read_back has run.
    const SQLRETURN rc = SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(number), static_cast<SQLSMALLINT>(p.io_type),
                                          c_type_of(p.type), long_type(p.sql_type, size), size, p.decimal_digits,
                                          b.data.data(), static_cast<SQLLEN>(b.data.size()), &b.indicator);
    if (!SQL_SUCCEEDED(rc)) return failed(diags);
  }
  return true;
}

// Takes the same map that bind was given, with no entry added or removed in between, because
// buffers are matched by position.
void OdbcStatement::read_back(Parameters& params) {
  std::size_t i = 0;
  for (auto& [number, p] : params) {
    // The index advances before input parameters are skipped; otherwise later parameters would
    // read the wrong buffer.
    const Buffer& b = buffers_[i++];
    if (p.io_type == SQL_PARAM_INPUT) continue;
    Cell& v = p.value;
    if (b.indicator == SQL_NULL_DATA) {
      v = Cell{};
      continue;
    }
    switch (p.type) {
      case CType::short_int: v = Cell::of_integer(get<SQLSMALLINT>(b.data)); break;
      case CType::long_int: v = Cell::of_integer(get<SQLINTEGER>(b.data)); break;
      case CType::real: v = Cell::of_real(get<SQLDOUBLE>(b.data)); break;
      case CType::single: v = Cell::of_real(get<SQLREAL>(b.data)); break;
      case CType::date:
        // The text stays empty: a date's value lives in the cell's timestamp field, and the length
        // is that of the ODBC structure.
        v = Cell::of_text("", CellKind::date);
        v.timestamp.date = date_value(get<SQL_DATE_STRUCT>(b.data));
        v.length = sizeof(SQL_DATE_STRUCT);
        break;
      case CType::timestamp:
        v = Cell::of_text("", CellKind::timestamp);
        v.timestamp = timestamp_value(get<SQL_TIMESTAMP_STRUCT>(b.data));
        v.length = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
      case CType::wide_text: {
        const std::size_t room = (b.data.size() / sizeof(SQLWCHAR)) - 1;
        // The indicator is in bytes and gives the full length even when the driver cut the value.
        // With room for 10 units, an indicator of 30 means 15 units, and 10 are read. A negative
        // one, such as SQL_NO_TOTAL, counts as 0.
        const std::size_t units = std::min(room, static_cast<std::size_t>(std::max<SQLLEN>(0, b.indicator)) / 2);
        v = Cell::of_text(utf16_to_utf8(as_utf16(std::string(b.data.data(), units * 2))));
        break;
      }
      default: {
        const std::size_t room = b.data.size() - 1;
        // The same clamp in bytes: a buffer of 21 has room for 20, so an indicator of 35 yields 20
        // bytes.
        const std::size_t n = std::min(room, static_cast<std::size_t>(std::max<SQLLEN>(0, b.indicator)));
        v = Cell::of_text(std::string(b.data.data(), n), p.type == CType::bytes ? CellKind::bytes : CellKind::text);
        break;
      }
    }
  }
}

// Appends to sql_types_ without clearing it, so it is called only while that is empty: execute
// clears it, and reach_rows stops as soon as a column turns up. A result without columns, such as
// a row count, succeeds and adds nothing.
bool OdbcStatement::describe(Diags& diags) {
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(stmt_, &count))) return failed(diags);
  for (SQLSMALLINT i = 1; i <= count; ++i) {
    SQLSMALLINT type = SQL_UNKNOWN_TYPE, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!SQL_SUCCEEDED(
            SQLDescribeCol(stmt_, static_cast<SQLUSMALLINT>(i), nullptr, 0, nullptr, &type, &size, &digits, &nullable)))
      return failed(diags);
    sql_types_.push_back(type);
  }
  return true;
}

bool OdbcStatement::scrollable() const {
  // If the attribute cannot be read, this initial value stands and the cursor counts as
  // forward-only.
  SQLULEN type = SQL_CURSOR_FORWARD_ONLY;
  SQLGetStmtAttr(stmt_, SQL_ATTR_CURSOR_TYPE, &type, 0, nullptr);
  return type != SQL_CURSOR_FORWARD_ONLY;
}

// With first the cursor goes to the first row, which a forward-only cursor refuses; otherwise it
// advances by one. The end of the rows is no_data and adds no diagnostic.
FetchOutcome OdbcStatement::fetch(bool first, const std::vector<ColumnRequest>& columns, std::vector<Cell>& row,
                                  Diags& diags) {
  const SQLRETURN rc = first ? SQLFetchScroll(stmt_, SQL_FETCH_FIRST, 0) : SQLFetch(stmt_);
  if (rc == SQL_NO_DATA) return FetchOutcome::no_data;
  if (!SQL_SUCCEEDED(rc)) {
    failed(diags);
    return FetchOutcome::error;
  }
  row.assign(sql_types_.size(), Cell{});
  for (std::size_t i = 0; i < sql_types_.size(); ++i) {
    // Columns beyond the caller's list get a default request. They are read in ascending order,
    // which many drivers require of SQLGetData.
    const ColumnRequest request = i < columns.size() ? columns[i] : ColumnRequest{};
    if (!read_cell(static_cast<SQLUSMALLINT>(i + 1), request, row[i], diags)) return FetchOutcome::error;
  }
  return FetchOutcome::row;
}

// Column numbers start at 1, hence the - 1 into sql_types_. The cell is reset first, so nothing of
// the previous row remains when a value is null.
bool OdbcStatement::read_cell(SQLUSMALLINT column, const ColumnRequest& request, Cell& cell, Diags& diags) {
  const CType as = request.as == CType::natural ? natural_type(sql_types_[column - 1]) : request.as;
  cell = Cell{};
  SQLLEN indicator = 0;
  // Reads a value of fixed size in one call and sets null and length. A null keeps the zero that
  // the variable began with, and the caller still sets the kind.
  const auto fixed = [&](SQLSMALLINT c_type, auto& value) {
    if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, c_type, &value, sizeof value, &indicator))) return failed(diags);
    cell.null = indicator == SQL_NULL_DATA;
    cell.length = cell.null ? SQL_NULL_DATA : static_cast<long long>(sizeof value);
    return true;
  };
  switch (as) {
    case CType::short_int:
    case CType::long_int: {
      SQLINTEGER n = 0;
      SQLSMALLINT s = 0;
      // Two variables, because the driver writes exactly the size of the C type: two bytes for
      // short_int and four for long_int.
      if (as == CType::short_int ? !fixed(SQL_C_SSHORT, s) : !fixed(SQL_C_SLONG, n)) return false;
      cell.kind = CellKind::integer;
      cell.integer = as == CType::short_int ? s : n;
      return true;
    }
    case CType::real:
    case CType::single: {
      SQLDOUBLE d = 0;
      if (!fixed(SQL_C_DOUBLE, d)) return false;
      cell.kind = CellKind::real;
      cell.real = d;
      return true;
    }
    case CType::date: {
      SQL_DATE_STRUCT d{};
      if (!fixed(SQL_C_TYPE_DATE, d)) return false;
      cell.kind = CellKind::date;
      cell.timestamp.date = date_value(d);
      return true;
    }
    case CType::timestamp: {
      SQL_TIMESTAMP_STRUCT t{};
      if (!fixed(SQL_C_TYPE_TIMESTAMP, t)) return false;
      cell.kind = CellKind::timestamp;
      cell.timestamp = timestamp_value(t);
      return true;
    }
    case CType::file: {
      // The file is opened before the value is known, so an existing file of that name is emptied
      // even if the column turns out to be null.
      std::FILE* out = std::fopen(request.file.c_str(), "wb");
      if (!out) {
        diags.push_back(
            {"The file " + request.file + " could not be written: " + std::strerror(errno) + ".", "HY000", 0});
        return false;
      }
      std::string ignored;
      const bool ok = read_chunks(column, SQL_C_BINARY, 0, ignored, cell.null, diags, out);
      // The size is taken while the file is still open; it becomes the cell's length.
      const long long written = std::ftell(out);
      // Closed before any return, so the file is not left open on failure. The result matters
      // because buffered bytes may be written only here, and a full disk then shows up as a failed
      // close.
      const bool closed = std::fclose(out) == 0;
      if (!ok) return false;
      if (!closed) {
        diags.push_back(
            {"The file " + request.file + " could not be written: " + std::strerror(errno) + ".", "HY000", 0});
        return false;
      }
      if (cell.null) {
        std::error_code ec;
        std::filesystem::remove(request.file, ec);  // no file for no value
        return true;
      }
      cell.kind = CellKind::file;
      cell.text = request.file;
      cell.length = written;
      return true;
    }
    case CType::wide_text: {
      std::string bytes;
      if (!read_chunks(column, SQL_C_WCHAR, sizeof(SQLWCHAR), bytes, cell.null, diags)) return false;
      if (cell.null) return true;
      std::u16string units = as_utf16(bytes);
      const std::string whole = utf16_to_utf8(units);
      if (request.max_length && units.size() > request.max_length) {
        std::size_t keep = request.max_length;
        // With max_length 5 and a high surrogate as the fifth unit, 4 units are kept, since a lone
        // half has no valid UTF-8 form.
        if (keep > 0 && units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;  // a pair stays whole
        units.resize(keep);
      }
      cell.kind = CellKind::text;
      cell.text = utf16_to_utf8(units);
      // The length is that of the whole value in UTF-8 bytes, though max_length counts UTF-16
      // units. Ten two-byte characters cut to 4 give 8 bytes of text and a length of 20.
      cell.length = static_cast<long long>(whole.size());
      return true;
    }
    case CType::natural:
    case CType::text:
    case CType::bytes: {
      const bool binary = as == CType::bytes;
      std::string value;
      if (!read_chunks(column, binary ? SQL_C_BINARY : SQL_C_CHAR, binary ? 0 : 1, value, cell.null, diags))
        return false;
      if (cell.null) return true;
      cell.kind = binary ? CellKind::bytes : CellKind::text;
      // Taken before the cut, so a caller can tell that the text was shortened: 300 bytes with
      // max_length 100 give 100 bytes of text and a length of 300.
      cell.length = static_cast<long long>(value.size());
      if (request.max_length && value.size() > request.max_length) value.resize(request.max_length);
      cell.text = std::move(value);
      return true;
    }
  }
  return true;
}

// Each SQLGetData call continues where the last one stopped, and its indicator tells what remained
// before that call. A 20000-byte text has room for 8191 per chunk: the indicators 20000, 11809 and
// 3618 give parts of 8191, 8191 and 3618. With file the parts go straight to disk and out stays
// unchanged.
bool OdbcStatement::read_chunks(SQLUSMALLINT column, SQLSMALLINT c_type, std::size_t terminator, std::string& out,
                                bool& null, Diags& diags, std::FILE* file) {
  std::vector<char> buffer(kChunk);
  null = false;
  for (bool first = true;; first = false) {
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        SQLGetData(stmt_, column, c_type, buffer.data(), static_cast<SQLLEN>(buffer.size()), &indicator);
    if (rc == SQL_NO_DATA) return true;  // the previous part was the last
    if (!SQL_SUCCEEDED(rc)) return failed(diags);
    if (indicator == SQL_NULL_DATA) {
      null = first;
      return true;
    }
    // Character forms end each part with a terminator inside the buffer, which is not data. Binary
    // has none and may use all 8192 bytes.
    const std::size_t room = buffer.size() - terminator;
    // SQL_NO_TOTAL means that the driver does not know how much is left, so the buffer is taken as
    // full and another call follows.
    const bool more = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > room;
    const std::size_t n = more ? room : static_cast<std::size_t>(indicator);
    if (file) {
      if (std::fwrite(buffer.data(), 1, n, file) != n) {
        diags.push_back({std::string("A file could not be written: ") + std::strerror(errno) + ".", "HY000", 0});
        return false;
      }
    } else {
      out.append(buffer.data(), n);
    }
    if (!more) return true;
  }
}

// SQLFreeStmt with SQL_CLOSE succeeds even when no cursor is open, unlike SQLCloseCursor, and it
// keeps the prepared statement and the bindings.
void OdbcStatement::close_cursor() { SQLFreeStmt(stmt_, SQL_CLOSE); }

}  // namespace qvdata
