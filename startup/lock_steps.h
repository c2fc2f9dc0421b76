// The steps that keep a second run off the database and clear the way for the changes:
// `qvlock`, `qvdrin` and `createdb`, run by name from the reorganisation and creation paths.
#pragma once

#include <string>
#include <vector>

// Takes the database for this run: an application lock owned by the session, which the
// disconnect releases. When another run holds it past the lock bound, writes a log line
// and sets qv_reorg_status to 1, so that the window stops before anything changes.
void qvlock();
// Drops the declared foreign keys that belong to or reference the model's tables.
void qvdrin();
// Makes the table SPERCORR, whose index the model holds, when it does not exist.
void createdb();
// The statement by which createdb makes SPERCORR.
std::string createdb_statement();

struct ForeignKey {
  std::string name;
  std::string table;       // the table it belongs to
  std::string references;  // the table it references
  std::string schema;      // the schema of the table it belongs to; empty: the user's default
};
// The statements that drop those of the keys that belong to or reference one of tables
// (any case), the table named with its schema, every name quoted as an identifier.
std::vector<std::string> foreign_key_drops(const std::vector<ForeignKey>& keys, const std::vector<std::string>& tables);

// Registers the three steps under their names.
void register_lock_steps();
