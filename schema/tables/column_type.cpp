/*
 * Translates column types between their text and ColumnType. parse_column_type tries the names
 * without a size first, then those with one in parentheses, and checks the ranges; the two writers
 * go the other way and differ only for decimal. The same tables of names serve reading and
 * writing, so a plain type cannot be spelled differently in the two directions.
 */
#include "schema/tables/column_type.h"

#include <array>
#include <charconv>
#include <utility>

namespace schema {
namespace {

using Kind = ColumnType::Kind;

// Compared in exact case: "TEXT" is a type, "text" is not.
constexpr std::array<std::pair<std::string_view, Kind>, 6> kPlain{{{"smallint", Kind::smallint},
                                                                   {"int", Kind::int_},
                                                                   {"datetime", Kind::datetime},
                                                                   {"money", Kind::money},
                                                                   {"smallmoney", Kind::smallmoney},
                                                                   {"TEXT", Kind::text}}};

constexpr std::array<std::pair<std::string_view, Kind>, 3> kSized{
    {{"char", Kind::char_}, {"varchar", Kind::varchar}, {"decimal", Kind::decimal}}};

// A number of one to four digits without a leading zero, or nothing.
std::optional<int> small_number(std::string_view text) {
  // A single "0" passes because a scale may be 0; the callers refuse it as a length or precision.
  // "007" does not pass.
  if (text.empty() || text.size() > 4 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  int value = 0;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  // The loop has proved that there are only digits, at most four, so the conversion cannot fail
  // and its result needs no check.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::optional<ColumnType> parse_column_type(std::string_view text) {
  for (const auto& [name, kind] : kPlain)
    if (text == name) return ColumnType{kind};

  const auto open = text.find('(');
  // back() is allowed here because a found parenthesis means the text is not empty.
  if (open == std::string_view::npos || text.back() != ')') return std::nullopt;
  const std::string_view name = text.substr(0, open);
  // For "decimal(12,4)" open is 7 and the size 13, so 4 characters from position 8 are taken:
  // "12,4".
  const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  for (const auto& [sized, kind] : kSized) {
    if (name != sized) continue;
    if (kind != Kind::decimal) {
      const auto length = small_number(inside);
      if (!length || *length < 1 || *length > 8000) return std::nullopt;
      return ColumnType{kind, *length};
    }
    const auto comma = inside.find(',');
    // Without a comma, substr(0, npos) takes everything inside as the precision.
    const auto precision = small_number(inside.substr(0, comma));
    if (!precision || *precision < 1 || *precision > 38) return std::nullopt;
    // The scale stays -1, which keeps "decimal(15)" distinct from "decimal(15,0)" when the type is
    // written out again.
    if (comma == std::string_view::npos) return ColumnType{kind, *precision};
    const auto scale = small_number(inside.substr(comma + 1));
    if (!scale || *scale > *precision) return std::nullopt;
    return ColumnType{kind, *precision, *scale};
  }
  return std::nullopt;
}

std::string catalogue_text(const ColumnType& type) {
  switch (type.kind) {
    case Kind::char_: return "char(" + std::to_string(type.size) + ")";
    case Kind::varchar: return "varchar(" + std::to_string(type.size) + ")";
    case Kind::decimal:
      return "decimal(" + std::to_string(type.size) + (type.scale >= 0 ? "," + std::to_string(type.scale) : "") + ")";
    default:
      // Finds the name of a kind without a size; a new kind needs an entry in kPlain or a case
      // above, or its text comes out empty.
      for (const auto& [name, kind] : kPlain)
        if (kind == type.kind) return std::string(name);
  }
  return {};
}

std::string statement_text(const ColumnType& type) {
  if (type.kind != Kind::decimal) return catalogue_text(type);
  // Precision 12 and scale 4 give "decimal( 12, 4)", where catalogue_text gives "decimal(12,4)".
  // parse_column_type does not read this form back, since small_number accepts no blanks.
  return "decimal( " + std::to_string(type.size) + (type.scale >= 0 ? ", " + std::to_string(type.scale) : "") + ")";
}

}  // namespace schema
