// Datastore "Default": its declaration, the connection held for the whole run, the
// disconnect, and the abort that ends the run.
#pragma once

#include <string>

void qv_csc01();                                              // declares and connects "Default", once per run
void qvdclcon();                                              // declares "Default" with its settings
void qvconnec();                                              // connects "Default" and opens the connection
void qvprecon();                                              // the setting made before the datastore object connects
void qvinises(const std::string& datastore);                  // hook for a new connection; empty here
void Qv_odbc_rc(int status, const std::string& source = "");  // a failed declaration ends the library
void qv_csend();                                              // disconnects, once
void qv_odbc_end();                                           // disconnects without the existence test

// Shows message + " Aborting." (when message is not empty), disconnects, closes every
// table and ends the program with the aborted status. Does not return.
[[noreturn]] void qv_csabn(const std::string& message);
