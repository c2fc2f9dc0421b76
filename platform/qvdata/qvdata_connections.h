// The data-access library: connections by handle, transactions, and the errors of a
// connection. Functions on a handle that names no connection answer kBadHandle; a failed
// call leaves its errors on the connection (QV_DB_GetFirstConnError, QV_DB_GetNextConnError).
#pragma once

#include <string>

// () commits the work of every open connection; kError when one of them fails
short QV_DB_Commit();
// () rolls back the work of every open connection; kError when one of them fails
short QV_DB_Rollback();
// (connection) commits its work; with transaction integrity 0 every statement has done so
short QV_DB_ConnCommit(short hconn);
// (connection) undoes its work since the last commit
short QV_DB_ConnRollback(short hconn);

// (connection) logs out, undoing uncommitted work; the handle stays, to be opened again,
// and its statements stay declared
short QV_DB_CloseConnection(short hconn);
// (connection) logs out and forgets the connection with its statements; the datastore
// then has no connection until QV_DB_Connect makes a new one
short QV_DB_Disconnect(short hconn);
// (connection) from now on its statements get forward-only, read-only cursors, whatever
// their declarations ask
short QV_DB_ConnSetFastForward(short hconn);
// (connection, buffer for the user name of the open connection, length of the buffer)
short QV_DB_ConnGetUser(short hconn, std::string& buffer, short length);
// (connection, buffer for the server's date and time now as "yyyy-mm-dd hh:mm:ss";
// written up to the buffer's size)
short QV_DB_GetSvrDateTime(short hconn, std::string& buffer);
// (connection, SQL text run each time the connection opens, at once too when it is open;
// an empty text runs nothing)
short QV_DB_ExecAtConnect(short hconn, const std::string& sql);

// (connection, message buffer length, message buffer, state buffer length, state buffer,
// native number written back) the error after the one last read; kNoMoreErrors after the last
short QV_DB_GetNextConnError(short hconn, short message_length, std::string& message, short state_length,
                             std::string& state, int& native);
