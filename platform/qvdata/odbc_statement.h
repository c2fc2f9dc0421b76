// One ODBC statement handle: prepared or direct execution with bound parameters, and rows
// read column by column into cells.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/qvdata/odbc_session.h"

namespace qvdata {

class OdbcStatement : public StatementDriver {
 public:
  // Takes ownership of stmt, a statement handle of session.
  OdbcStatement(OdbcSession& session, SQLHSTMT stmt) : session_(session), stmt_(stmt) {}
  ~OdbcStatement() override;
  OdbcStatement(const OdbcStatement&) = delete;
  OdbcStatement& operator=(const OdbcStatement&) = delete;

  bool prepare(const std::string& sql, Diags& diags) override;
  bool execute(const std::string* sql, Parameters& params, Diags& diags) override;
  short column_count() const override { return static_cast<short>(sql_types_.size()); }
  bool scrollable() const override;
  FetchOutcome fetch(bool first, const std::vector<ColumnRequest>& columns, std::vector<Cell>& row,
                     Diags& diags) override;
  void close_cursor() override;

 private:
  struct Buffer {
    std::vector<char> data;
    SQLLEN indicator = 0;
  };

  bool bind(Parameters& params, Diags& diags);
  void read_back(Parameters& params);
  bool describe(Diags& diags);
  // Moves past the results without columns (a batch's other statements) to the first one
  // with columns, if any; false when one of them reported an error, with its diagnostics.
  bool reach_rows(Diags& diags);
  bool read_cell(SQLUSMALLINT column, const ColumnRequest& request, Cell& cell, Diags& diags);
  // The whole value of a column in chunks of the C type; false on a driver error.
  bool read_chunks(SQLUSMALLINT column, SQLSMALLINT c_type, std::size_t terminator, std::string& out, bool& null,
                   Diags& diags, std::FILE* file = nullptr);
  bool failed(Diags& diags);  // collects the handle's errors under this program's numbers

  OdbcSession& session_;
  SQLHSTMT stmt_;
  std::string text_;                    // the caller's text of the last prepare or execution
  std::optional<std::string> lock_;     // the prepared text takes the application lock
  std::vector<SQLSMALLINT> sql_types_;  // of the current result's columns
  std::vector<Buffer> buffers_;         // of the bound parameters, by position in the map
};

}  // namespace qvdata
