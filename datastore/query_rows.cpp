/*
 * Turns the result of a query into rows of trimmed text. The declare comes first because it fills
 * the handle that the execute, the fetches and the final drop use. Declare and execute go through
 * statement_loop, which may repeat them, while a failed fetch is handed to the protocol once and
 * not repeated.
 */
#include "datastore/query_rows.h"

#include <algorithm>

#include "datastore/protocol.h"
#include "platform/qvdata/qvdata.h"
#include "platform/qvdata/qvdata_statements.h"
#include "platform/qvdata/qvdata_values.h"
#include "platform/values/text.h"
#include "startup/ground/shared.h"

namespace {

constexpr std::size_t kColumnLength = 256;

std::string column_text(short hstmt, short column) {
  std::string text(kColumnLength, ' ');
  int indicator = 0;
  QV_DB_GetColStr(hstmt, column, text, indicator);
  // A negative indicator marks a null; otherwise it is the text's length, so 5 keeps the first
  // five characters, and a length beyond the buffer is capped at its size.
  return indicator < 0 ? std::string() : values::rtrim(text.substr(0, std::min<std::size_t>(text.size(), indicator)));
}

}  // namespace

std::vector<std::vector<std::string>> query_rows(const std::string& sql, short columns) {
  std::vector<std::vector<std::string>> rows;
  short hstmt = -1;
  statement_loop([&] { return QV_DB_Declare_Stmt(shared().hconn_default, "", sql, "", hstmt); });
  statement_loop([&] { return QV_DB_StmtExecute(hstmt); });
  for (;;) {
    const short status = QV_DB_StmtFetchNext(hstmt);
    if (status == qvdata::status::kNoData) break;
    if (status != 0) {
      Qv_odbc_mrc(status);
      break;
    }
    std::vector<std::string>& row = rows.emplace_back();
    for (short column = 1; column <= columns; ++column) row.push_back(column_text(hstmt, column));
  }
  QV_DB_StmtDrop(hstmt);
  return rows;
}
