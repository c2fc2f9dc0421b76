#include "startup/lock_steps.h"

#include <algorithm>

#include "datastore/protocol.h"
#include "datastore/query_rows.h"
#include "platform/names/names.h"
#include "platform/values/text.h"
#include "schema/tables/table_catalogue.h"
#include "startup/ground/shared.h"
#include "startup/messages.h"
#include "startup/step_error_hook.h"

namespace {

// On SQL Server an application lock owned by the session; the data-access library carries
// the same text over to SQLite as a lock on a file beside the database.
const char* const kLockStatement =
    "DECLARE @qv_lock int; EXEC @qv_lock = sp_getapplock @Resource = N'qvreorg', @LockMode = N'Exclusive', "
    "@LockOwner = N'Session', @LockTimeout = 0; IF @qv_lock < 0 RAISERROR(N'The database is in use by another "
    "run.', 16, 1)";
constexpr double kRaisedByStatement = 50000;
const char* const kInUseLine = "La base de datos está en uso por otra ejecución.";

const char* const kCreateSpercorr = "CREATE TABLE [SPERCORR] ([Cod_corred] smallint null ) ";
constexpr double kTableExists = 2714;

}  // namespace

void qvlock() {
  if (shared().qv_reorg_status != 0) return;  // found held earlier in this run: still refused
  bool busy = false;
  const StepErrorHook hook([&busy] {
    SharedVars& v = shared();
    if (v.qv_dbe == kRaisedByStatement && v.qv_dbt.find("in use by another run") != std::string::npos) {
      busy = true;
      v.qv_eop = 0;
    }
  });
  LockPause pause(shared().qv_lock_bound);
  for (;;) {
    busy = false;
    run_statement(kLockStatement);
    if (!busy) return;
    if (pause.expired()) break;
    pause.wait();
  }
  qv_msgw(kInUseLine);
  shared().qv_reorg_status = 1;
}

namespace {

const char* const kForeignKeys =
    "SELECT fk.name, OBJECT_NAME(fk.parent_object_id), OBJECT_NAME(fk.referenced_object_id), "
    "OBJECT_SCHEMA_NAME(fk.parent_object_id) FROM sys.foreign_keys AS fk";

std::string identifier(const std::string& name) {
  std::string quoted = "[";
  for (const char c : name) {
    quoted += c;
    if (c == ']') quoted += ']';
  }
  return quoted + "]";
}

// The declared foreign keys of the database, read through the statement protocol.
std::vector<ForeignKey> read_foreign_keys() {
  std::vector<ForeignKey> keys;
  for (const auto& row : query_rows(kForeignKeys, 4)) keys.push_back({row[0], row[1], row[2], row[3]});
  return keys;
}

// The model's tables and the two that the reorganisation and the creation touch besides.
std::vector<std::string> touched_tables() {
  std::vector<std::string> tables = schema::model_table_names();
  tables.push_back("ESCALON");
  tables.push_back("SPERCORR");
  return tables;
}

}  // namespace

std::vector<std::string> foreign_key_drops(const std::vector<ForeignKey>& keys,
                                           const std::vector<std::string>& tables) {
  const auto named = [&](const std::string& table) {
    return std::any_of(tables.begin(), tables.end(), [&](const std::string& t) { return values::iequals(t, table); });
  };
  std::vector<std::string> drops;
  for (const ForeignKey& key : keys)
    if (named(key.table) || named(key.references))
      drops.push_back("ALTER TABLE " + (key.schema.empty() ? "" : identifier(key.schema) + ".") +
                      identifier(key.table) + " DROP CONSTRAINT " + identifier(key.name));
  return drops;
}

void qvdrin() {
  for (const std::string& drop : foreign_key_drops(read_foreign_keys(), touched_tables())) run_statement(drop);
}

std::string createdb_statement() { return kCreateSpercorr; }

void createdb() {
  // The run lock comes first, so that a creation refused on a held database changes
  // nothing; the creation takes it again, which its holder may.
  qvlock();
  if (shared().qv_reorg_status != 0) return;
  const StepErrorHook hook([] {
    if (shared().qv_dbe == kTableExists) shared().qv_eop = 0;  // it is there already
  });
  run_statement(kCreateSpercorr);
}

void register_lock_steps() {
  names::programs().add("qvlock", qvlock);
  names::programs().add("qvdrin", qvdrin);
  names::programs().add("createdb", createdb);
}
