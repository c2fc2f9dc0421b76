// The data-access library: statements declared by name on a connection, with their SQL
// text, prepared, executed, fetched row by row, closed and dropped. A statement handle
// names one statement of the library (0 or more). A handle that names none answers
// kBadHandle; any other failure answers kError and leaves its errors on the statement's
// connection. The text is the caller's: values reach the database as bound parameters
// ("?" markers, see qvdata_binding.h), never as part of the text.
//
// To run a query and read its text columns row by row:
//   QV_DB_Declare_Stmt(hconn, "name", "SELECT ...", "", hstmt);
//   QV_DB_StmtExecute(hstmt);
//   while (QV_DB_StmtFetchNext(hstmt) == 0) {   // qvdata::status::kNoData after the last row
//     std::string text(200, ' ');  int indicator = 0;
//     QV_DB_GetColStr(hstmt, 1, text, indicator);  // indicator -1: null
//   }
//   QV_DB_StmtDrop(hstmt);
#pragma once

#include <string>

// (connection, statement name, SQL text, cursor name, statement handle written back). The
// name, blanks around it ignored, is unique on its connection (any case); an empty name
// declares a statement that only its handle finds. An empty cursor name lets the driver
// choose.
short QV_DB_Declare_Stmt(short hconn, const std::string& name, const std::string& sql, const std::string& cursor_name,
                         short& hstmt);
// (connection, statement name, SQL text, cursor name, cursor type as ODBC numbers it:
// 0 forward-only, 1 keyset-driven, 2 dynamic, 3 static; statement handle written back)
short QV_DB_Declare_StmtEx(short hconn, const std::string& name, const std::string& sql, const std::string& cursor_name,
                           short cursor_type, short& hstmt);
// (statement) prepares its text; from then on every execution runs the prepared text
short QV_DB_StmtPrepare(short hstmt);
// (statement, cursor name; empty lets the driver choose)
short QV_DB_Set_StmtCurName(short hstmt, const std::string& cursor_name);
// (statement, 1 for a cursor whose rows can be updated in place (ODBC's locking
// concurrency), 0 for read-only)
short QV_DB_Set_StmtUpdatable(short hstmt, short updatable);
// (statement, rows in one fetch set, 1 or more: the rows read from the driver in one go)
short QV_DB_Set_StmtFetchSetSize(short hstmt, short rows);
// (statement, new SQL text; a prepared statement is prepared again with it at its next execution)
short QV_DB_Set_StmtCmdText(short hstmt, const std::string& sql);
// (statement, rows asked of the driver at a time, 1 or more; the library reads ahead the
// larger of this and the fetch-set size, which changes nothing but when rows are read)
short QV_DB_Set_StmtFetchSize(short hstmt, short rows);
// (statement) executes it with its bound parameters' current values; an open result of
// its own is closed first
short QV_DB_StmtExecute(short hstmt);
// (statement) closes its result; it keeps its text, preparation and bindings
short QV_DB_StmtClose(short hstmt);
// (statement) forgets it; the handle names nothing any more
short QV_DB_StmtDrop(short hstmt);
// (statement) moves to the next row of its result; kNoData after the last one
short QV_DB_StmtFetchNext(short hstmt);
// (statement) moves to the first row of its result: any row of a scrollable one (cursor
// type 1, 2 or 3), and of a forward-only one only while no row has been read (kError after)
short QV_DB_StmtFetchFirst(short hstmt);

// Under these local names the library answers raw statuses; the datastore layer wraps them
// under the plain names QV_DB_SetClosable, QV_DB_StmtIsDef and QV_DB_StmtIsBound.
// (statement, 0 or more) from now on its result closes as soon as a fetch finds no more rows
short QV_DB_DLL_SetClosable(short hstmt);
// (connection, statement name, statement handle written back) kYes when the name is declared
// on the connection; 0 when it is not, or for a bad handle
short QV_DB_DLL_StmtIsDef(short hconn, const std::string& name, short& hstmt);
// (statement) kYes when a column or parameter of it is bound; 0 otherwise
short QV_DB_DLL_StmtIsBound(short hstmt);
