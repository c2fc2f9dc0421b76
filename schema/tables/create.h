// The creation driver: prepares the datastore layer, runs the steps that lock the tables
// and drop the referential constraints, and then every table step in ascending number.
#pragma once

// The opening that the creation and the reorganisation share: runs qvdatadc; writes
// "1. Bloqueando el uso de tablas a reorganizar." and runs qvlock; writes "2. Eliminando
// restricciones de integridad referencial." and runs qvdrin (both by name). Returns false,
// having changed nothing, when qvlock set qv_reorg_status: the database is in use by
// another run.
bool lock_and_drop_constraints();

// lock_and_drop_constraints(), then each table step once, by name, from qvt0001 to qvt0475.
void create();

namespace schema {

// Registers every table step under its name (qvt0001 ...) among the programs run by name.
// Idempotent; create() calls it itself.
void register_table_steps();

}  // namespace schema
