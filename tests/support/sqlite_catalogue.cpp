/*
 * Queries SQLite directly and turns its answers into lists of strings. The catalogue readers pass
 * their SQL to query() and then pick the result columns by position. A statement that cannot be
 * prepared fails the running test and yields no rows, so the readers return empty lists instead of
 * throwing.
 */
#include "tests/support/sqlite_catalogue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/values/text.h"

namespace testing_support {

SqliteCatalogue::SqliteCatalogue(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    ADD_FAILURE() << "cannot open " << path;
}

// sqlite3_close() also takes the handle that a failed open leaves, and a null one.
SqliteCatalogue::~SqliteCatalogue() { sqlite3_close(db_); }

std::vector<std::vector<std::string>> SqliteCatalogue::query(const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    return rows;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const auto* text = sqlite3_column_text(stmt, i);
      // NULL comes back as a null pointer and is stored as an empty string, so the two look alike
      // in a row.
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(stmt);
  return rows;
}

std::vector<std::string> SqliteCatalogue::tables() {
  std::vector<std::string> names;
  for (const auto& row : query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
    names.push_back(row[0]);
  return names;
}

std::vector<DbColumn> SqliteCatalogue::columns(const std::string& table) {
  std::vector<DbColumn> columns;
  // table_info gives cid, name, type, notnull, dflt_value and pk, so row[3] is the not-null flag
  // and row[5] the place in the primary key.
  for (const auto& row : query("PRAGMA table_info([" + table + "])"))
    columns.push_back({row[1], values::lower(row[2]), row[3] == "1", std::stoi(row[5])});
  return columns;
}

std::vector<std::string> SqliteCatalogue::indexes(const std::string& table) {
  std::vector<std::string> names;
  for (const auto& row : query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + table +
                               "' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
    names.push_back(row[0]);
  return names;
}

std::vector<std::string> SqliteCatalogue::index_columns(const std::string& index) {
  std::vector<std::string> names;
  // index_info gives seqno, cid and name.
  for (const auto& row : query("PRAGMA index_info([" + index + "])")) names.push_back(row[2]);
  return names;
}

void SqliteCatalogue::execute(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }
}

long SqliteCatalogue::count(const std::string& table) {
  // count(*) yields one row even for an empty table, so no rows means that the query failed.
  const auto rows = query("SELECT count(*) FROM [" + table + "]");
  return rows.empty() ? -1 : std::stol(rows[0][0]);
}

}  // namespace testing_support
