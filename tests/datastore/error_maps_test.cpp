/*
 * Checks which protocol code the error maps give for a database system's native number, and what
 * they do to the eop flag. Six maps are driven by tables whose rows go through expect_row, once
 * with an empty mask and, where a token is given, once more with it. The PostgreSQL map has a test
 * of its own because its result also depends on the message text.
 */
#include "datastore/error_maps.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Map = std::function<void(long, const std::string&, int&, int&)>;

// One expected mapping. A row without a token is tried with the empty mask only.
struct Row {
  long native;
  int code;
  const char* token;  // the mask token that silences it, or nullptr
};

// What a map gives for a native: the code, and the flag without and with its token.
void expect_row(const char* dbms, const Map& map, const Row& row) {
  // No row expects the code -1, so a map that wrote nothing would fail. The flag starts at 3, the
  // value that stays for an error that is neither masked nor severe.
  int code = -1, eop = 3;
  map(row.native, "", code, eop);
  EXPECT_EQ(code, row.code) << dbms << " native " << row.native;
  // Success clears the flag and the codes 500 and 999 set it to 2; for the other codes it stays at
  // 3. Native 2627 of SQL Server, for example, gives code 1 and leaves 3.
  const int unmasked = row.code == 0 ? 0 : row.code == 500 || row.code == 999 ? 2 : 3;
  EXPECT_EQ(eop, unmasked) << dbms << " native " << row.native;
  if (row.token) {
    code = -1, eop = 3;
    // The letters around the token show that it is found anywhere in the mask: "xUDKy" silences
    // code 1 just as "UDK" would.
    map(row.native, std::string("x") + row.token + "y", code, eop);
    EXPECT_EQ(code, row.code) << dbms << " native " << row.native;
    EXPECT_EQ(eop, 0) << dbms << " native " << row.native << " masked";
  }
}

const Row kSqlServer[] = {{0, 0, nullptr},     {100, 101, nullptr},  {2627, 1, "UDK"},   {2601, 1, "UDK"},
                          {903, 103, "ULCK"},  {1222, 103, "ULCK"},  {3704, 105, "FNF"}, {3703, 105, "FNF"},
                          {3701, 105, "FNF"},  {4902, 105, "FNF"},   {3727, 105, "FNF"}, {3728, 105, "FNF"},
                          {503, 500, nullptr}, {2714, 999, nullptr}, {1, 999, nullptr},  {-10000, 999, nullptr}};
// Numbers mean something only within their own system: 3701 gives 105 for SQL Server but falls to
// 999 here.
const Row kOracle[] = {{0, 0, nullptr},    {1403, 101, nullptr}, {100, 101, nullptr}, {1, 1, "UDK"},
                       {54, 103, "ULCK"},  {942, 105, "FNF"},    {950, 105, "FNF"},   {1418, 105, "FNF"},
                       {1432, 105, "FNF"}, {2443, 105, "FNF"},   {2289, 105, "FNF"},  {4080, 105, "FNF"},
                       {955, 106, "DAE"},  {2291, 500, nullptr}, {3701, 999, nullptr}};
const Row kDb2[] = {{0, 0, nullptr},    {100, 101, nullptr}, {-803, 1, "UDK"},     {-911, 103, "ULCK"},
                    {-204, 105, "FNF"}, {-601, 107, "DAE"},  {-530, 500, nullptr}, {-913, 999, nullptr}};
// The two DB2 tables differ in the lock code: here -913 gives 103 and -911 gives 999, in the table
// above it is the other way round.
const Row kDb2400[] = {{0, 0, nullptr},    {100, 101, nullptr}, {-803, 1, "UDK"},     {-913, 103, "ULCK"},
                       {-204, 105, "FNF"}, {-601, 107, "DAE"},  {-530, 500, nullptr}, {-911, 999, nullptr}};
const Row kInformix[] = {{0, 0, nullptr},      {100, 101, nullptr}, {-239, 1, "UDK"},    {-268, 1, "UDK"},
                         {-346, 1, "UDK"},     {-243, 103, "ULCK"}, {-244, 103, "ULCK"}, {-245, 103, "ULCK"},
                         {-246, 103, "ULCK"},  {-206, 105, "FNF"},  {-319, 105, "FNF"},  {-623, 105, "FNF"},
                         {-691, 500, nullptr}, {-1, 999, nullptr}};
// 4000 counts as success like 0, so it clears the flag as well.
const Row kMySql[] = {{0, 0, nullptr},    {4000, 0, nullptr}, {100, 101, nullptr},
                      {1062, 1, "UDK"},   {1051, 105, "FNF"}, {1091, 105, "FNF"},
                      {1146, 105, "FNF"}, {1064, 105, "FNF"}, {1213, 999, nullptr}};

TEST(ErrorMaps, EveryNativeNumberOfEveryMap) {
  for (const Row& r : kSqlServer) expect_row("SQL Server", QV_SQLServer_error_map, r);
  for (const Row& r : kOracle) expect_row("Oracle", QV_Oracle_error_map, r);
  for (const Row& r : kDb2) expect_row("DB2", QV_DB2_error_map, r);
  for (const Row& r : kDb2400) expect_row("DB2/400", QV_DB2400_error_map, r);
  for (const Row& r : kInformix) expect_row("Informix", QV_Informix_error_map, r);
  // The MySQL map takes one more text than Map allows, so the lambda supplies an empty one.
  for (const Row& r : kMySql)
    expect_row(
        "MySQL", [](long n, const std::string& m, int& c, int& e) { QV_MySQL_error_map(n, m, "", c, e); }, r);
}

TEST(ErrorMaps, ATokenCountsOnlyInItsExactCase) {
  int code = -1, eop = 3;
  QV_SQLServer_error_map(3701, "fnf", code, eop);
  EXPECT_EQ(eop, 3);
  QV_SQLServer_error_map(3701, "UDK,FNF", code, eop);
  EXPECT_EQ(eop, 0);
  // The call before has cleared the flag, so it must be set to 3 again for the next check to prove
  // anything.
  eop = 3;
  QV_SQLServer_error_map(3701, "UDK", code, eop);  // another code's token does not count
  EXPECT_EQ(eop, 3);
}

// The message is consulted for the natives -1 and 110; with 42 the same kind of wording gives 999.
// "does not exist" alone is not enough either: the cases that give 105 also name a relation, table
// or index.
TEST(ErrorMaps, PostgreSqlReadsTheMessageInAnyCase) {
  struct Case {
    long native;
    const char* message;
    int code;
  } cases[] = {{-1, "ERROR: Cannot insert a duplicate key into unique index x", 1},
               {110, "cannot INSERT a duplicate key into UNIQUE index x", 1},
               {-1, "ERROR: relation \"t\" does not exist", 105},
               {110, "TABLE t DOES NOT EXIST", 105},
               {-1, "index \"i\" nonexistent", 105},
               {-1, "Index i does not exist", 105},
               {-1, "does not exist", 999},
               {-1, "syntax error", 999},
               {100, "", 101},
               {0, "", 0},
               {42, "table t does not exist", 999}};
  for (const auto& c : cases) {
    int code = -1, eop = 3;
    QV_PostgreSQL_error_map(c.native, "", c.message, code, eop);
    EXPECT_EQ(code, c.code) << c.native << " " << c.message;
  }
  int code = -1, eop = 3;
  // The mask is the second argument and the message the third; FNF silences the 105 that the
  // message leads to.
  QV_PostgreSQL_error_map(-1, "FNF", "relation t does not exist", code, eop);
  EXPECT_EQ(eop, 0);
}

}  // namespace
