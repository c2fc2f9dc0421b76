// The data-access library: the settings of a datastore, by its name (any case), and the
// handle of its connection. Setters answer kNotStarted before QV_DB_Init and
// kNoSuchDatastore for a name that is not declared; each setting is held in memory only.
#pragma once

#include <string>

// (datastore, ODBC driver name, as odbcinst.ini names it, for a connection without a data source)
short QV_DB_ConnSetDriverName(const std::string& datastore, const std::string& driver);
// (datastore, path of an ODBC file data source)
short QV_DB_ConnSetFileDSName(const std::string& datastore, const std::string& file_dsn);
// (datastore, user id for the login)
short QV_DB_ConnSetUserId(const std::string& datastore, const std::string& user);
// (datastore, password for the login, kept as given, blanks included). It never reaches a
// file, a log or an error text; only QV_DB_ConnGetPassword reads it back.
short QV_DB_ConnSetPassword(const std::string& datastore, const std::string& password);
// (datastore, DBMS kind of its server as qvdata::dbms numbers it; 0 lets the driver name it)
short QV_DB_ConnSetServer(const std::string& datastore, short kind);
// (datastore, which name reaches the driver manager: 0 every name set, 1 the data source,
// 2 the file data source, 3 the driver)
short QV_DB_ConnSetConnType(const std::string& datastore, short type);
// (datastore, window handle for a driver's login prompt) kept with the datastore: the
// library never lets a driver prompt, so no window is ever used
short QV_DB_ConnSetWinHnd(const std::string& datastore, int window);

// (datastore, buffer for the ODBC data source name, length of the buffer)
short QV_DB_ConnGetDSName(const std::string& datastore, std::string& buffer, short length);
// (datastore, buffer for the file data source, length of the buffer)
short QV_DB_ConnGetFileDSName(const std::string& datastore, std::string& buffer, short length);
// (datastore, buffer for the driver name, length of the buffer)
short QV_DB_ConnGetDriverName(const std::string& datastore, std::string& buffer, short length);
// (datastore, buffer for the user id, length of the buffer)
short QV_DB_ConnGetUserId(const std::string& datastore, std::string& buffer, short length);
// (datastore, buffer for the password, length of the buffer)
short QV_DB_ConnGetPassword(const std::string& datastore, std::string& buffer, short length);
// (datastore, buffer for the extra connection data, length of the buffer)
short QV_DB_ConnGetConnData(const std::string& datastore, std::string& buffer, short length);
// (datastore, login prompt mode written back)
short QV_DB_ConnGetPrompt(const std::string& datastore, short& mode);

// (datastore, handle of its connection written back: -1 while it has none)
short QV_DB_GetConnId(const std::string& datastore, short& hconn);
