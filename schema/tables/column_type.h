// The column types of the model: the SQL Server types smallint, int, datetime, money,
// smallmoney, TEXT, char(n), varchar(n) and decimal(p) or decimal(p,s).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace schema {

struct ColumnType {
  enum class Kind { smallint, int_, datetime, money, smallmoney, text, char_, varchar, decimal };
  Kind kind = Kind::int_;
  int size = 0;    // char and varchar: the length; decimal: the precision
  int scale = -1;  // decimal: the scale, -1 when the type gives none

  friend bool operator==(const ColumnType&, const ColumnType&) = default;
};

// The type written compactly, as the catalogue writes it ("decimal(12,4)", "char(70)",
// "TEXT"); nothing when the text is not one of the model's types or its size is out of
// the DBMS's range (lengths 1 to 8000, precisions 1 to 38, scales 0 to the precision).
std::optional<ColumnType> parse_column_type(std::string_view text);

// The catalogue's form of the type.
std::string catalogue_text(const ColumnType& type);

// The type as CREATE TABLE writes it: "decimal( 12, 4)" and "decimal( 15)" with one blank
// after the parenthesis and after the comma, "char(70)" and "varchar(360)" without blanks,
// "TEXT" in capitals and the other types in lower case.
std::string statement_text(const ColumnType& type);

}  // namespace schema
