// The statement forms of SQL Server that this program issues, carried over to SQLite,
// and SQLite's failures reported under SQL Server's native numbers for the same conditions.
//
// SQLite's index names share one namespace with its tables, while SQL Server scopes an
// index name to its table; on SQLite the index I of table T is therefore named "T.I".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvdata::sqlite {

// SQL Server's native numbers for the conditions that SQLite reports in words.
inline constexpr int kCannotDrop = 3701;      // dropping a table or index that does not exist
inline constexpr int kNoTableToAlter = 4902;  // altering a table that does not exist
inline constexpr int kColumnExists = 2705;    // adding a column that the table has already
inline constexpr int kTableExists = 2714;
inline constexpr int kIndexExists = 1913;
inline constexpr int kDuplicateKey = 2627;
inline constexpr int kLockTimeout = 1222;
inline constexpr int kRaisedError = 50000;  // RAISERROR with a message text

// The message of the application lock when another session holds it.
inline constexpr const char* kInUseMessage = "The database is in use by another run.";

// The SQLite statements that do what sql does on SQL Server, in order; several when SQLite
// needs several (the caller runs them as one unit). The query of the foreign keys,
//   SELECT fk.name, OBJECT_NAME(fk.parent_object_id), OBJECT_NAME(fk.referenced_object_id),
//   OBJECT_SCHEMA_NAME(fk.parent_object_id) FROM sys.foreign_keys AS fk
// becomes a query of four text columns and no rows: the program's tables declare no
// foreign keys, and SQLite could not drop one. A text in no recognised form is returned
// unchanged.
std::vector<std::string> translate(const std::string& sql);

// The resource of SQL Server's session-owned, exclusive, non-waiting application lock when
// sql is the one text that takes it:
//   DECLARE @qv_lock int; EXEC @qv_lock = sp_getapplock @Resource = N'<resource>',
//   @LockMode = N'Exclusive', @LockOwner = N'Session', @LockTimeout = 0;
//   IF @qv_lock < 0 RAISERROR(N'The database is in use by another run.', 16, 1)
// compared without regard to letter case or the width of white space. The resource is a
// plain name (letters, digits, underscores). Nothing for any other text.
std::optional<std::string> lock_resource(const std::string& sql);

// The native number to report for SQLite's failure message on sql: SQL Server's number
// for the same condition, or sqlite_native when there is none.
int native_error(const std::string& sql, const std::string& message, int sqlite_native);

}  // namespace qvdata::sqlite
