// Statements declared by name: preparation, execution, fetching, closing and dropping.
#include <algorithm>
#include <filesystem>

#include "platform/qvdata/internal.h"
#include "platform/values/text.h"

using qvdata::ColumnRequest;
using qvdata::Connection;
using qvdata::CType;
using qvdata::Diags;
using qvdata::FetchOutcome;
using qvdata::Statement;
using qvdata::detail::fail;
using qvdata::detail::lib;
using qvdata::detail::refuse;
using qvdata::detail::reset_result;
using qvdata::detail::succeed;
using qvdata::detail::with_statement;
namespace st = qvdata::status;

namespace {

// Only records the statement; the driver is not involved until ensure_driver runs, so an error in
// the SQL doesn't show here. hstmt is written only on success.
short declare(short hconn, const std::string& name, const std::string& sql, const std::string& cursor_name,
              short cursor_type, short& hstmt) {
  Connection* c = lib().connection(hconn);
  if (!c) return st::kBadHandle;
  if (cursor_type < 0 || cursor_type > 3) return refuse(*c, "The cursor type must be 0, 1, 2 or 3.");
  const std::string trimmed = values::alltrim(name);
  // An empty name is never a duplicate, so one connection can have many unnamed statements.
  if (!trimmed.empty() && lib().find_statement(hconn, trimmed) >= 0)
    return fail(*c, "The statement " + trimmed + " is already declared on this connection.", "HY000");
  Statement s;
  s.connection = hconn;
  s.name = trimmed;
  s.sql = sql;
  s.cursor.name = values::alltrim(cursor_name);
  s.cursor.type = cursor_type;
  const short h = lib().add_statement(std::move(s));
  if (h < 0) return fail(*c, "Every statement handle is in use; drop statements that are done with.", "HY014");
  hstmt = h;
  return succeed(*c);
}

// The statement's driver part, made (and prepared, when the statement is) on first use.
short ensure_driver(Statement& s, Connection& c) {
  // An existing driver part is used as it is. A setter whose change must reach the driver
  // therefore resets s.driver, and the next use builds it anew.
  if (s.driver) return st::kOk;
  if (!c.open) return fail(c, "The connection is not open.", "08003");
  // A copy, so that fast_forward overrides the options for this driver statement only and s.cursor
  // keeps what was declared.
  qvdata::CursorOptions cursor = s.cursor;
  if (c.fast_forward) {
    cursor.type = 0;
    cursor.updatable = false;
  }
  Diags diags;
  s.driver = c.session->new_statement(cursor, diags);
  if (!s.driver) return fail(c, std::move(diags));
  if (s.prepared && !s.driver->prepare(s.sql, diags)) {
    // Without this the next call would find a driver part and return at the top, as though the
    // text had been prepared.
    s.driver.reset();
    return fail(c, std::move(diags));
  }
  return st::kOk;
}

short execute(Statement& s, Connection& c) {
  reset_result(s);
  // Cleared before anything can fail, so a failed run leaves the statement marked as not executed.
  s.executed = false;
  if (const short rc = ensure_driver(s, c); rc != st::kOk) return rc;
  Diags diags;
  // A prepared statement passes no text, because the driver was given it by prepare; otherwise the
  // text goes along with each execution.
  if (!s.driver->execute(s.prepared ? nullptr : &s.sql, s.params, diags)) return fail(c, std::move(diags));
  s.executed = true;
  // A statement that returns no columns, such as an UPDATE, has no result, and the fetch functions
  // then answer through no_result.
  s.result = s.driver->column_count() > 0;
  s.rows_fetched = 0;
  return succeed(c);
}

// How each column is to be fetched: as bound, else as its type has it.
std::vector<ColumnRequest> requests(const Statement& s) {
  // max keeps a negative count from turning into a huge size in the cast.
  std::vector<ColumnRequest> out(static_cast<std::size_t>(std::max<short>(0, s.driver->column_count())));
  for (const auto& [number, request] : s.columns) {
    // A binding beyond the result's last column is passed over: with three columns, one for column
    // 5 has no effect. Columns count from 1, so column 1 goes to out[0].
    if (number > static_cast<short>(out.size())) continue;
    ColumnRequest& r = out[static_cast<std::size_t>(number - 1)];
    r = request;
    // A relative file name is placed under blob_path, while operator/ lets an absolute one stand
    // alone. Only the copy is changed, so the binding keeps the name it was given.
    if (r.as == CType::file) r.file = (std::filesystem::path(lib().blob_path()) / request.file).string();
  }
  return out;
}

// Queues up to one block of rows, the larger of the two sizes: with 10 and 25, up to 25. It
// reports nothing itself; the end of the rows or an error is noted in s for next_row to deliver
// after the rows that came before it.
void read_ahead(Statement& s) {
  const std::vector<ColumnRequest> columns = requests(s);
  const int block = std::max(s.fetch_size, s.fetch_set_size);
  for (int i = 0; i < block; ++i) {
    std::vector<qvdata::Cell> row;
    Diags diags;
    const FetchOutcome outcome = s.driver->fetch(false, columns, row, diags);
    if (outcome == FetchOutcome::row) {
      s.ahead.push_back(std::move(row));
      continue;
    }
    if (outcome == FetchOutcome::no_data)
      s.exhausted = true;
    else
      s.pending = std::move(diags);
    break;
  }
}

short end_of_rows(Statement& s, Connection& c) {
  s.on_row = false;
  if (s.closable) reset_result(s);
  // Called for its effect on the connection alone; the caller is told kNoData. When the result is
  // left open, exhausted stays set, so fetching again gives the same answer without asking the
  // driver.
  succeed(c);
  return st::kNoData;
}

// Delivers queued rows first, then a kept error, then the end. If a block fails on its fourth row,
// three calls return rows and the fourth returns the error; a fifth would go back to the driver.
short next_row(Statement& s, Connection& c) {
  if (s.ahead.empty() && !s.exhausted && s.pending.empty()) read_ahead(s);
  if (!s.ahead.empty()) {
    s.row = std::move(s.ahead.front());
    s.ahead.pop_front();
    s.on_row = true;
    ++s.rows_fetched;
    return succeed(c);
  }
  if (!s.pending.empty()) {
    s.on_row = false;
    Diags diags = std::move(s.pending);
    // The error is reported once. The clear is needed because a moved-from object isn't sure to be
    // empty, and anything left would block further reading.
    s.pending.clear();
    return fail(c, std::move(diags));
  }
  return end_of_rows(s, c);
}

short no_result(Connection& c) { return fail(c, "The statement has no open result to fetch from.", "24000"); }

}  // namespace

short QV_DB_Declare_Stmt(short hconn, const std::string& name, const std::string& sql, const std::string& cursor_name,
                         short& hstmt) {
  return declare(hconn, name, sql, cursor_name, 0, hstmt);
}

short QV_DB_Declare_StmtEx(short hconn, const std::string& name, const std::string& sql, const std::string& cursor_name,
                           short cursor_type, short& hstmt) {
  return declare(hconn, name, sql, cursor_name, cursor_type, hstmt);
}

short QV_DB_StmtPrepare(short hstmt) {
  return with_statement(hstmt, [](Statement& s, Connection& c) {
    reset_result(s);
    // ensure_driver prepares the text itself when it makes the driver part, which is why prepared
    // is set before the call. A driver part that was there already is prepared further down; fresh
    // keeps a new one from being prepared twice.
    const bool fresh = !s.driver;
    s.prepared = true;
    if (const short rc = ensure_driver(s, c); rc != st::kOk) {
      s.prepared = false;
      return rc;
    }
    Diags diags;
    if (!fresh && !s.driver->prepare(s.sql, diags)) {
      // With the flag taken back, a later execute sends the text directly.
      s.prepared = false;
      return fail(c, std::move(diags));
    }
    return succeed(c);
  });
}

short QV_DB_Set_StmtCurName(short hstmt, const std::string& cursor_name) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    s.cursor.name = values::alltrim(cursor_name);
    reset_result(s);
    s.driver.reset();  // the cursor's options go to the driver when it makes the statement
    return succeed(c);
  });
}

short QV_DB_Set_StmtUpdatable(short hstmt, short updatable) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    if (updatable != 0 && updatable != 1) return refuse(c, "A statement is updatable (1) or not (0).");
    s.cursor.updatable = updatable == 1;
    reset_result(s);
    s.driver.reset();
    return succeed(c);
  });
}

short QV_DB_Set_StmtFetchSetSize(short hstmt, short rows) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    if (rows < 1) return refuse(c, "A fetch set holds one row or more.");
    // Counts from the next block on; rows already queued stay as they are. The same holds for the
    // fetch size.
    s.fetch_set_size = rows;
    return succeed(c);
  });
}

// The new text is not checked here: an error in it comes up at the next execute or prepare.
short QV_DB_Set_StmtCmdText(short hstmt, const std::string& sql) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    s.sql = sql;
    reset_result(s);
    s.executed = false;
    s.driver.reset();  // a prepared statement is prepared again with the new text
    return succeed(c);
  });
}

short QV_DB_Set_StmtFetchSize(short hstmt, short rows) {
  return with_statement(hstmt, [&](Statement& s, Connection& c) {
    if (rows < 1) return refuse(c, "The fetch size is one row or more.");
    s.fetch_size = rows;
    return succeed(c);
  });
}

short QV_DB_StmtExecute(short hstmt) { return with_statement(hstmt, execute); }

short QV_DB_StmtClose(short hstmt) {
  return with_statement(hstmt, [](Statement& s, Connection& c) {
    reset_result(s);
    return succeed(c);
  });
}

short QV_DB_StmtDrop(short hstmt) {
  return with_statement(hstmt, [&](Statement&, Connection& c) {
    // This ends the statement, so the lambda leaves its reference unnamed and uses only the
    // connection afterwards.
    lib().remove_statement(hstmt);
    return succeed(c);
  });
}

short QV_DB_StmtFetchNext(short hstmt) {
  return with_statement(hstmt, [](Statement& s, Connection& c) {
    if (!s.result) return no_result(c);
    return next_row(s, c);
  });
}

short QV_DB_StmtFetchFirst(short hstmt) {
  return with_statement(hstmt, [](Statement& s, Connection& c) {
    if (!s.result) return no_result(c);
    if (!s.driver->scrollable()) {
      // rows_fetched counts rows handed to the caller, not rows read ahead. While it is 0 the next
      // row is the first row, so a forward-only result can serve this call too.
      if (s.rows_fetched == 0) return next_row(s, c);
      // Executing the statement again could repeat what it does besides returning rows.
      return fail(c,
                  "The result is forward-only and has been read from; declare the statement with a scrollable "
                  "cursor type to go back to its first row.",
                  "HY106");
    }
    // The queue, the kept error and the end mark belong to the old position; left in place, the
    // next fetch would carry on from there instead of from the second row.
    s.ahead.clear();
    s.pending.clear();
    s.exhausted = false;
    std::vector<qvdata::Cell> row;
    Diags diags;
    // true asks the driver for the first row. Just this one row is read, without the queue, and
    // the next QV_DB_StmtFetchNext starts a block behind it.
    switch (s.driver->fetch(true, requests(s), row, diags)) {
      case FetchOutcome::row:
        s.row = std::move(row);
        s.on_row = true;
        s.rows_fetched = 1;
        return succeed(c);
      case FetchOutcome::no_data: s.exhausted = true; return end_of_rows(s, c);
      case FetchOutcome::error: break;
    }
    s.on_row = false;
    return fail(c, std::move(diags));
  });
}

short QV_DB_DLL_SetClosable(short hstmt) {
  return with_statement(hstmt, [](Statement& s, Connection& c) {
    s.closable = true;
    return succeed(c);
  });
}

short QV_DB_DLL_StmtIsDef(short hconn, const std::string& name, short& hstmt) {
  if (!lib().connection(hconn)) return 0;
  // Written even when nothing is found, then with the negative result of the search. A bad
  // connection handle leaves hstmt alone.
  hstmt = lib().find_statement(hconn, name);
  return hstmt >= 0 ? st::kYes : 0;
}

short QV_DB_DLL_StmtIsBound(short hstmt) {
  const Statement* s = lib().statement(hstmt);
  // A bad handle answers 0 and records no error. A parameter that exists only because a QV_DB_Set
  // function gave it a value counts as bound too.
  return s && (!s->columns.empty() || !s->params.empty()) ? st::kYes : 0;
}
