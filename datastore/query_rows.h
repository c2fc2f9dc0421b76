// Reading the rows of a query through the statement protocol, for the steps that ask the
// database what it holds.
#pragma once

#include <string>
#include <vector>

// Runs the query on hconn_default (declared, executed and each row fetched under the
// statement protocol) and returns its rows, each of the first columns columns as text
// without trailing blanks, a null as the empty text. A failed fetch goes to the protocol
// and ends the rows read.
std::vector<std::vector<std::string>> query_rows(const std::string& sql, short columns);
