// The data-access library: datastores declared by name, connections by handle, statement
// texts executed on a connection, and the errors of a connection's last failed call.
// Every function returns a 16-bit status, 0 for success, except where it says otherwise.
// This header holds the functions that start the library and run a statement text; the
// others live by theme in the headers included at its end, and this one header serves
// for them all.
//
// Text buffers that the library fills are the caller's, filled beforehand (with blanks,
// say): the library writes at most as many characters as the length given beside the
// buffer, or as the buffer holds, whichever is less, and leaves the rest as it was.
#pragma once

#include <string>

namespace qvdata::status {
inline constexpr short kOk = 0;
inline constexpr short kError = -1;       // the call failed; the connection's errors say why
inline constexpr short kNotStarted = -2;  // QV_DB_Init has not run
inline constexpr short kNoSuchDatastore = -3;
inline constexpr short kBadHandle = -4;
inline constexpr short kBadArgument = -5;
inline constexpr short kNoMoreErrors = 100;
inline constexpr short kNoData = 100;  // a fetch found no more rows
inline constexpr short kYes = 1;       // the answer of the functions that answer yes
inline constexpr short kNotNull = 1;   // QV_DB_ColIsNull: the column holds a value
}  // namespace qvdata::status

// DBMS kinds written by QV_DB_GetDBMS.
namespace qvdata::dbms {
inline constexpr short kSqlServer = 1;
inline constexpr short kOracle = 2;
inline constexpr short kDb2 = 3;
inline constexpr short kDb2400 = 4;
inline constexpr short kInformix = 5;
inline constexpr short kPostgreSql = 7;
inline constexpr short kMySql = 8;
inline constexpr short kOther = 0;
}  // namespace qvdata::dbms

// Starts the library (again, after QV_DB_End); arg is not used.
short QV_DB_Init(short& arg);
// Ends the library: every connection is closed and every declaration forgotten.
short QV_DB_End();

// Declares a datastore; kind 1 is an ODBC data source, the only kind there is.
short QV_DB_Declare_Conn(const std::string& datastore, short kind);
// ODBC data source name of a datastore.
short QV_DB_ConnSetDSName(const std::string& datastore, const std::string& dsn);
// Login prompt mode: 0 never, 1 complete, 2 always, 3 complete required; the library
// never shows a login dialog of its own, so every mode connects without prompting.
short QV_DB_ConnSetPrompt(const std::string& datastore, short mode);
// Isolation level: 1 read uncommitted, 2 read committed, 4 repeatable read, 8 serializable
// (ODBC's values); a level the driver refuses leaves its own default.
short QV_DB_ConnSetIsolation(const std::string& datastore, short level);
// Extra connection keywords, as "keyword=value" pairs separated by semicolons.
short QV_DB_ConnSetConnData(const std::string& datastore, const std::string& data);
// Transaction integrity: 0 each statement commits by itself, 1 statements wait for a commit.
short QV_DB_ConnSetTrnInt(const std::string& datastore, short mode);

// Makes the connection of a datastore and writes its handle (0 or more) into hconn.
short QV_DB_Connect(const std::string& datastore, short& hconn);
// Opens the connection of a handle: logs in to the data source, then runs the text given
// by QV_DB_ExecAtConnect, if any (its failure closes the connection again).
short QV_DB_OpenConnection(short hconn);
// Executes one SQL text at once on an open connection; statement is a name for the
// statement, unused by immediate execution.
short QV_DB_ExecImm(short hconn, const std::string& statement, const std::string& sql);

// The first error of the connection's last failed call: the message into the first
// message_length characters of message, the SQL state likewise, the native number into
// native. Characters of the buffers beyond what is written keep their value; a buffer
// is never written past its length. Status kNoMoreErrors when there is none.
short QV_DB_GetFirstConnError(short hconn, short message_length, std::string& message, short state_length,
                              std::string& state, int& native);

// Writes the kind of DBMS behind an open connection (qvdata::dbms): the kind declared by
// QV_DB_ConnSetServer, else the one the driver names. The one function that answers
// success with a nonzero status: 1 when the kind was obtained, 0 otherwise.
short QV_DB_GetDBMS(short hconn, short& kind);

#include "platform/qvdata/qvdata_binding.h"
#include "platform/qvdata/qvdata_connections.h"
#include "platform/qvdata/qvdata_settings.h"
#include "platform/qvdata/qvdata_statements.h"
#include "platform/qvdata/qvdata_values.h"
