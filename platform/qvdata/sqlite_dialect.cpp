/*
 * Rewrites a few SQL Server statement forms as SQLite statements and turns SQLite's failure
 * messages back into SQL Server's numbers. translate and native_error look at a Statement, which
 * cuts the text into tokens once and then answers questions about them by index. The foreign key
 * query and the lock text are instead compared whole, in the form that normalized gives them. A
 * text that fits no known form passes through as it came. The functions share no mutable state, so
 * they can be called in any order.
 */
#include "platform/qvdata/sqlite_dialect.h"

#include <cctype>
#include <string_view>

#include "platform/values/text.h"

namespace qvdata::sqlite {
namespace {

// The offsets are half open, [begin, end), into the source text, so a token can be cut out again
// with its quotes as written, while name has them removed.
struct Token {
  std::size_t begin;
  std::size_t end;
  std::string name;  // an identifier without its quotes; empty for punctuation
  bool identifier;
};

// The cast is needed because isalnum is undefined for a negative char. With @ and # counted as
// word characters, @qv_lock or #t stays one token.
bool word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' || c == '$';
}

// Never fails: every character is either skipped as white space or ends up in some token. "DROP
// INDEX [T].[I]" gives five tokens: DROP, INDEX, T, the point and I. A run of digits also counts
// as an identifier.
std::vector<Token> tokenize(const std::string& sql) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '[' || c == '"') {
      const char close = c == '[' ? ']' : '"';
      const std::size_t end = sql.find(close, i + 1);
      // A quote that is never closed takes the rest of the text: "[ab" gives the name ab and stops
      // at offset 3, so the loop still ends.
      const std::size_t inner_end = end == std::string::npos ? sql.size() : end;
      const std::size_t stop = end == std::string::npos ? sql.size() : end + 1;
      tokens.push_back({i, stop, sql.substr(i + 1, inner_end - i - 1), true});
      i = stop;
    } else if (c == '\'') {
      std::size_t j = i + 1;
      // Inside a literal two quotes stand for one, so j steps over both. For 'a''b' it goes 1, 2,
      // 4, 5 and stops at the last quote, making one token of six characters.
      while (j < sql.size() && !(sql[j] == '\'' && (j + 1 >= sql.size() || sql[j + 1] != '\'')))
        j += sql[j] == '\'' ? 2 : 1;
      // Without a closing quote j ends at sql.size(), and min keeps the token's end within the
      // text.
      tokens.push_back({i, std::min(j + 1, sql.size()), "", false});
      i = j + 1;
    } else if (word_char(c)) {
      std::size_t j = i;
      while (j < sql.size() && word_char(sql[j])) ++j;
      tokens.push_back({i, j, sql.substr(i, j - i), true});
      i = j;
    } else {
      tokens.push_back({i, i + 1, "", false});
      ++i;
    }
  }
  return tokens;
}

class Statement {
 public:
  explicit Statement(const std::string& sql) : sql_(sql), tokens_(tokenize(sql)) {}

  // A quoted word is not a keyword: INDEX matches, [INDEX] is only a name. An index past the last
  // token gives false, here and in identifier and punct, so callers can probe a form without
  // checking its length first.
  bool keyword(std::size_t i, std::string_view word) const {
    return i < tokens_.size() && sql_[tokens_[i].begin] != '[' && sql_[tokens_[i].begin] != '"' &&
           values::iequals(tokens_[i].name, word);
  }
  bool identifier(std::size_t i) const {
    return i < tokens_.size() && tokens_[i].identifier && !tokens_[i].name.empty();
  }
  bool punct(std::size_t i, char c) const {
    return i < tokens_.size() && !tokens_[i].identifier && sql_[tokens_[i].begin] == c;
  }
  // name, from and text don't check the index; call them only for a token whose presence has been
  // established.
  const std::string& name(std::size_t i) const { return tokens_[i].name; }
  std::size_t size() const { return tokens_.size(); }
  // Everything from token i to the end as written, with quoting, inner spacing and a closing
  // semicolon kept.
  std::string from(std::size_t i) const { return sql_.substr(tokens_[i].begin); }
  std::string text(std::size_t i) const { return sql_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin); }

 private:
  // A reference, not a copy: the string given to the constructor must outlive the Statement.
  const std::string& sql_;
  std::vector<Token> tokens_;
};

std::string bracket(const std::string& name) { return "[" + name + "]"; }

// Splits column definitions at the commas that stand outside parentheses and quotes.
std::vector<std::string> split_definitions(const std::string& text) {
  // "a int, b decimal(10, 2)" gives "a int" and "b decimal(10, 2)", because the second comma is
  // met at depth 1.
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  // The closing character being waited for, or 0 outside quotes. A doubled ' closes the literal
  // and at once opens it again, so it needs no case of its own.
  char quote = 0;
  for (const char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '[') {
      quote = ']';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(values::alltrim(current));
      current.clear();
      continue;
    }
    current += c;
  }
  // The last definition has no comma after it. The result therefore has at least one part, an
  // empty one for an empty text.
  parts.push_back(values::alltrim(current));
  return parts;
}

enum class Kind { drop_table, drop_index, alter_table, create_table, create_index, other };

Kind kind_of(const Statement& s) {
  if (s.keyword(0, "DROP") && s.keyword(1, "TABLE")) return Kind::drop_table;
  if (s.keyword(0, "DROP") && s.keyword(1, "INDEX")) return Kind::drop_index;
  if (s.keyword(0, "ALTER") && s.keyword(1, "TABLE")) return Kind::alter_table;
  if (s.keyword(0, "CREATE") && s.keyword(1, "TABLE")) return Kind::create_table;
  if (s.keyword(0, "CREATE")) {
    // UNIQUE and CLUSTERED or NONCLUSTERED may come first, so INDEX is looked for at tokens 1 to
    // 3; in CREATE UNIQUE NONCLUSTERED INDEX it is token 3.
    for (std::size_t i = 1; i < 4 && i < s.size(); ++i)
      if (s.keyword(i, "INDEX")) return Kind::create_index;
  }
  return Kind::other;
}

bool holds(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The text in lower case with each run of white space one blank, and none at either end.
std::string normalized(std::string_view text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // The blank is only noted here and written before the next visible character, so a run at
      // the end leaves nothing, and one at the start is dropped while out is empty.
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// This and the next two constants are compared with normalized text, so they must stay in lower
// case with single blanks or they would never match. The resource stands between the first two.
constexpr std::string_view kLockBefore = "declare @qv_lock int; exec @qv_lock = sp_getapplock @resource = n'";
constexpr std::string_view kLockAfter =
    "', @lockmode = n'exclusive', @lockowner = n'session', @locktimeout = 0; if @qv_lock < 0 "
    "raiserror(n'the database is in use by another run.', 16, 1)";
constexpr std::string_view kForeignKeys =
    "select fk.name, object_name(fk.parent_object_id), object_name(fk.referenced_object_id), "
    "object_schema_name(fk.parent_object_id) from sys.foreign_keys as fk";
// WHERE 0 gives no rows, while the select list still gives the caller its four columns.
constexpr const char* kNoForeignKeys =
    "SELECT CAST(NULL AS TEXT) AS name, CAST(NULL AS TEXT), CAST(NULL AS TEXT), CAST(NULL AS TEXT) WHERE 0";

}  // namespace

std::optional<std::string> lock_resource(const std::string& sql) {
  const std::string n = normalized(sql);
  // The length test asks for a resource of at least one character and keeps the subtraction below
  // from wrapping round.
  if (n.size() <= kLockBefore.size() + kLockAfter.size() || !n.starts_with(kLockBefore) || !n.ends_with(kLockAfter))
    return std::nullopt;
  // The resource as written, its letter case kept: find it again in the original text.
  const std::size_t length = n.size() - kLockBefore.size() - kLockAfter.size();
  // The matched beginning holds no quote before the one that opens the resource, so the first
  // quote in sql is that one. The length was measured in n, where white space is narrowed; a
  // resource containing any is turned away by the tests that follow.
  const std::size_t quote = sql.find('\'');
  if (quote == std::string::npos || quote + 1 + length >= sql.size() || sql[quote + 1 + length] != '\'')
    return std::nullopt;
  std::string resource = sql.substr(quote + 1, length);
  // lock_file puts a resource into a file name, and these characters include no path separator.
  for (const char c : resource)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
  return resource;
}

std::vector<std::string> translate(const std::string& sql) {
  if (normalized(sql) == kForeignKeys) return {kNoForeignKeys};
  const Statement s(sql);
  if (s.keyword(0, "CREATE")) {
    // i steps over the optional words. For CREATE UNIQUE INDEX I ON T (a) it ends at 2, and the
    // result is CREATE UNIQUE INDEX [T.I] ON T (a). CLUSTERED and NONCLUSTERED are dropped, since
    // SQLite has no such words.
    std::size_t i = 1;
    const bool unique = s.keyword(i, "UNIQUE");
    if (unique) ++i;
    if (s.keyword(i, "CLUSTERED") || s.keyword(i, "NONCLUSTERED")) ++i;
    if (s.keyword(i, "INDEX") && s.identifier(i + 1) && s.keyword(i + 2, "ON") && s.identifier(i + 3))
      return {std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
              bracket(s.name(i + 3) + "." + s.name(i + 1)) + " ON " + s.from(i + 3)};
  }
  if (s.keyword(0, "DROP") && s.keyword(1, "INDEX")) {
    // The statement may end in a semicolon; the carried-over form then ends in none either.
    const bool plain = s.size() == 5 || (s.size() == 6 && s.punct(5, ';'));
    // DROP INDEX T.I names the table first and DROP INDEX I ON T names it last. Both are five
    // tokens and both become DROP INDEX [T.I], the name that the CREATE INDEX branch gives.
    if (plain && s.identifier(2) && s.punct(3, '.') && s.identifier(4))
      return {"DROP INDEX " + bracket(s.name(2) + "." + s.name(4))};
    if (plain && s.identifier(2) && s.keyword(3, "ON") && s.identifier(4))
      return {"DROP INDEX " + bracket(s.name(4) + "." + s.name(2))};
  }
  // SQLite adds one column per ALTER TABLE, so "ALTER TABLE T ADD a int, b int" becomes two
  // statements, in the order written. The size test comes before s.from(4), which needs that token
  // to exist.
  if (s.keyword(0, "ALTER") && s.keyword(1, "TABLE") && s.identifier(2) && s.keyword(3, "ADD") && s.size() > 4 &&
      !s.keyword(4, "COLUMN") && !s.keyword(4, "CONSTRAINT") && !s.keyword(4, "PRIMARY")) {
    std::vector<std::string> statements;
    for (const std::string& definition : split_definitions(s.from(4)))
      statements.push_back("ALTER TABLE " + s.text(2) + " ADD COLUMN " + definition);
    return statements;
  }
  return {sql};
}

// SQLite's messages carry names after the fixed words, as in "no such table: T", so they are
// searched for parts and not compared whole. The kind of statement settles what the words mean: a
// missing table is kCannotDrop for DROP TABLE and kNoTableToAlter for ALTER TABLE, while a SELECT
// keeps sqlite_native.
int native_error(const std::string& sql, const std::string& message, int sqlite_native) {
  const Kind kind = kind_of(Statement(sql));
  const std::string m = values::lower(message);
  if (holds(m, "database is locked") || holds(m, "database table is locked") || holds(m, "database schema is locked"))
    return kLockTimeout;
  if (holds(m, "unique constraint failed") || holds(m, "is not unique") || holds(m, "must be unique"))
    return kDuplicateKey;
  if (holds(m, "no such table")) {
    if (kind == Kind::drop_table) return kCannotDrop;
    if (kind == Kind::alter_table) return kNoTableToAlter;
  }
  if (holds(m, "no such index") && kind == Kind::drop_index) return kCannotDrop;
  if (holds(m, "duplicate column name") && kind == Kind::alter_table) return kColumnExists;
  if (holds(m, "already exists")) {
    if (kind == Kind::create_table) return kTableExists;
    if (kind == Kind::create_index) return kIndexExists;
  }
  return sqlite_native;
}

}  // namespace qvdata::sqlite
