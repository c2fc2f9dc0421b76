/*
 * Checks how the settings of a datastore become one ODBC connection string. A value with a
 * character that means something there is wrapped in braces, with a closing brace inside it
 * doubled; empty settings add no pair. Free-form extra data is first split into pairs, which are
 * then quoted the same way.
 */
#include "platform/qvdata/connection_string.h"

#include <gtest/gtest.h>

using qvdata::build_connection_string;
using qvdata::DatastoreSettings;

TEST(ConnectionString, QuotesEveryValueSoThatNoneAddsKeywords) {
  struct Case {
    const char* value;
    const char* quoted;
  } cases[] = {{"ulksql", "ulksql"}, {"a;DRIVER=evil", "{a;DRIVER=evil}"}, {"x}y", "{x}}y}"},
               {"{z", "{{z}"},       {" padded ", "{ padded }"},           {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(qvdata::odbc_value(c.value), c.quoted) << c.value;

  DatastoreSettings s;
  s.dsn = "ulksql";
  s.user = "me;PWD=x";
  s.password = "p}w";
  EXPECT_EQ(build_connection_string(s), "DSN=ulksql;UID={me;PWD=x};PWD={p}}w}");
}

// Pieces without "=" or with a brace in the keyword are dropped while the pairs after them stay,
// and a brace left open is taken off: "k={unterminated" gives "k=unterminated".
TEST(ConnectionString, ExtraDataIsParsedIntoPairsAndQuotedAgain) {
  struct Case {
    const char* data;
    const char* expected;
  } cases[] = {{";trusted_connection=yes;;", "DSN=d;trusted_connection=yes"},
               {"Timeout=100; App = {x;y}", "DSN=d;Timeout=100;App={x;y}"},
               {"novalue;k=v", "DSN=d;k=v"},
               {"bad{key=1;k=v", "DSN=d;k=v"},
               {"k={unterminated", "DSN=d;k=unterminated"}};
  for (const auto& c : cases) {
    DatastoreSettings s;
    s.dsn = "d";
    s.conn_data = c.data;
    EXPECT_EQ(build_connection_string(s), c.expected) << c.data;
  }
}
