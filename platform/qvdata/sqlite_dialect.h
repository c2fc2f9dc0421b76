// The statement forms of SQL Server that this program issues, carried over to SQLite,
// and SQLite's failures reported under SQL Server's native numbers for the same conditions.
//
// SQLite's index names share one namespace with its tables, while SQL Server scopes an
// index name to its table; on SQLite the index I of table T is therefore named "T.I".
#pragma once

#include <string>
#include <vector>

namespace qvdata::sqlite {

// SQL Server's native numbers for the conditions that SQLite reports in words.
inline constexpr int kCannotDrop = 3701;         // dropping a table or index that does not exist
inline constexpr int kNoTableToAlter = 4902;     // altering a table that does not exist
inline constexpr int kTableExists = 2714;
inline constexpr int kIndexExists = 1913;
inline constexpr int kDuplicateKey = 2627;
inline constexpr int kLockTimeout = 1222;

// The SQLite statements that do what sql does on SQL Server, in order; several when SQLite
// needs several (the caller runs them as one unit). A text in no recognised form is
// returned unchanged.
std::vector<std::string> translate(const std::string& sql);

// The native number to report for SQLite's failure message on sql: SQL Server's number
// for the same condition, or sqlite_native when there is none.
int native_error(const std::string& sql, const std::string& message, int sqlite_native);

}  // namespace qvdata::sqlite
