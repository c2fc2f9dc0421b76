// Another run of the program on the same database, as far as a test needs one.
#pragma once

namespace testing_support {

// Connects the datastore "Other" on the data source "ulksql" and takes the run lock of the
// database on it, with the statement of the reorganisation's lock step; the lock is held
// until the data-access library ends. Returns the connection's handle, -1 when the
// connection or the lock failed.
short hold_database_as_another_run();

}  // namespace testing_support
