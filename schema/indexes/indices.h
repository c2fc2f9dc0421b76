// The index entry and the index driver: every index step in ascending number behind the
// wait window.
#pragma once

#include <vector>

#include "platform/names/names.h"

// Opens the wait window (qvauxwin "SET"), runs chkindx(false) and closes it again
// (qvauxwin "RESET").
void indices();

// Closes all local tables, runs every index step by name in ascending number with the flag,
// and closes all local tables again.
void chkindx(bool qvidxchk);

namespace schema {

// The index steps by name (qvi0001 ...); each takes the driver's flag, which it does not
// read.
names::Registry<void(bool)>& index_steps();

// The numbers of the index steps that chkindx runs, ascending: one for each step of the
// catalogue and the numbers 371 to 376, whose steps do nothing.
const std::vector<int>& index_driver_numbers();

// Registers every index step under its name in index_steps(), the six steps that do
// nothing among them. Idempotent; chkindx calls it itself.
void register_index_steps();

// Registers the table steps, the index steps and INDICES (the menu's name for indices())
// among the programs run by name. Idempotent.
void register_schema_programs();

}  // namespace schema
