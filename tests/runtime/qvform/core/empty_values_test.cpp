/*
 * Checks which empty value stands for a type, looked up either by type name and length or by a
 * one-letter code. Both lookups fall back to the number 0.0 for what they do not treat as text,
 * date or date with time, so an unknown type gives no error.
 */
#include "runtime/qvform/core/empty_values.h"

#include <gtest/gtest.h>

using values::Date;
using values::DateTime;
using values::Value;

namespace {

TEST(EmptyValues, ByTheGeneratorsTypeName) {
  struct Case {
    const char* type;
    int length;
    Value empty;
  };
  // Letter case is ignored, and the length counts only for the CHAR names, which give that many
  // blanks. The near misses matter: VARCHAR falls to 0.0, and DATETIME gives a Date while DTIME
  // gives a DateTime.
  const Case cases[] = {
      {"char", 5, std::string(5, ' ')},
      {"CHARACTER", 2, std::string(2, ' ')},
      {"CHAR", 0, std::string()},
      {"VARCHAR", 5, 0.0},
      {"DTIME", 0, DateTime{}},
      {"dtime8", 0, DateTime{}},
      {"DATETIME", 0, Date{}},
      {"Date", 0, Date{}},
      {"INTEGER", 4, 0.0},
      {"NUMERIC", 9, 0.0},
      {"", 3, 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(NullFromQvType(c.type, c.length), c.empty) << c.type;
}

TEST(EmptyValues, ByTheTypeCode) {
  EXPECT_EQ(NullFromTypeCode("C"), Value(std::string()));
  EXPECT_EQ(NullFromTypeCode("D"), Value(Date{}));
  EXPECT_EQ(NullFromTypeCode("T"), Value(DateTime{}));
  // "L" and the empty code get the numeric zero too, not a value of their own.
  for (const char* code : {"N", "L", "Y", "U", ""}) EXPECT_EQ(NullFromTypeCode(code), Value(0.0)) << code;
}

}  // namespace
