/*
 * Rebuilds the model's tables by running programs by name: create() registers the table steps,
 * takes the lock, drops the constraints, then finds the steps again under the same generated
 * names.
 */
#include "schema/tables/create.h"

#include "datastore/qvdatadc.h"
#include "platform/names/names.h"
#include "schema/tables/table_step.h"
#include "startup/ground/messages.h"
#include "startup/ground/shared.h"

namespace schema {

void register_table_steps() {
  // The static makes the registration run once; the captured table references stay valid because
  // model_tables() returns a static vector.
  static const bool registered = [] {
    for (const Table& table : model_tables())
      names::programs().add(table_step_name(table.number), [&table] { run_table_step(table); });
    return true;
  }();
  (void)registered;
}

}  // namespace schema

bool lock_and_drop_constraints() {
  qvdatadc();
  qv_msgw(std::string("1. Bloqueando el uso de tablas a reorganizar."));
  names::programs().run("qvlock");
  if (shared().qv_reorg_status != 0) return false;
  // This comes before the table steps because a foreign key would stop the table it references
  // from being dropped.
  qv_msgw(std::string("2. Eliminando restricciones de integridad referencial."));
  names::programs().run("qvdrin");
  return true;
}

void create() {
  schema::register_table_steps();
  if (!lock_and_drop_constraints()) return;  // another run holds the database: change nothing
  for (const schema::Table& table : schema::model_tables())
    names::programs().run(schema::table_step_name(table.number));
}
