/*
 * Builds an ODBC connection string from datastore settings, and quotes single values by the same
 * rule. The named settings come first, then the pairs split out of conn_data, then the caller's
 * tail as it stands. Splitting removes the braces of a value and appending puts them back where
 * needed, so a value containing a semicolon survives the round trip.
 */
#include "platform/qvdata/connection_string.h"

#include <cctype>
#include <utility>
#include <vector>

namespace qvdata {
namespace {

// Keeps out keys with characters such as ";", "=" or braces, which would change how the finished
// string is split. The cast is needed because isalnum is undefined for negative char values.
bool plain_keyword(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ' ' && c != '-' && c != '.') return false;
  return key.front() != ' ' && key.back() != ' ';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Splits "k1=v1;k2={v;2}" into its pairs; a braced value may hold ";" and "}}".
std::vector<std::pair<std::string, std::string>> parse_pairs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t eq = text.find('=', i);
    const std::size_t semi = text.find(';', i);
    // A semicolon before the next "=" means this segment has no value: in "abc;k=v" the first
    // segment is skipped and k is still found.
    if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
      if (semi == std::string_view::npos) break;  // a trailing word without a value
      i = semi + 1;                               // an empty or valueless segment
      continue;
    }
    std::string key(trim(text.substr(i, eq - i)));
    std::size_t j = eq + 1;
    while (j < text.size() && text[j] == ' ') ++j;
    std::string value;
    if (j < text.size() && text[j] == '{') {
      ++j;
      while (j < text.size()) {
        // A doubled brace stands for one and a single brace ends the value, so "{a}}b}" yields
        // "a}b". Without a closing brace the value runs to the end of the text.
        if (text[j] == '}') {
          if (j + 1 < text.size() && text[j + 1] == '}') {
            value += '}';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        value += text[j++];
      }
      // Anything between the closing brace and the next semicolon is dropped.
      const std::size_t next = text.find(';', j);
      i = next == std::string_view::npos ? text.size() : next + 1;
    } else {
      const std::size_t next = text.find(';', j);
      const std::size_t end = next == std::string_view::npos ? text.size() : next;
      value = std::string(trim(text.substr(j, end - j)));
      i = next == std::string_view::npos ? text.size() : next + 1;
    }
    pairs.emplace_back(std::move(key), std::move(value));
  }
  return pairs;
}

// Blanks at either end need braces because trimming would remove them from a bare value. An empty
// value is written bare.
bool needs_braces(std::string_view value) {
  return value.find_first_of(";{}=") != std::string_view::npos ||
         (!value.empty() && (value.front() == ' ' || value.back() == ' '));
}

void append_value(std::string& out, std::string_view value) {
  if (!needs_braces(value)) {
    out += value;
    return;
  }
  out += '{';
  // Only the closing brace is doubled, the inverse of parse_pairs: "a;b}" becomes "{a;b}}}".
  for (const char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  out += '}';
}

void append(std::string& out, std::string_view key, std::string_view value) {
  if (!out.empty()) out += ';';
  out += key;
  out += '=';
  append_value(out, value);
}

}  // namespace

std::string odbc_value(std::string_view value) {
  std::string out;
  append_value(out, value);
  return out;
}

std::string build_connection_string(const DatastoreSettings& s, std::string_view tail) {
  std::string out;
  // Room for every value with each character doubled, so that the buffer never moves.
  out.reserve(64 +
              2 * (s.file_dsn.size() + s.dsn.size() + s.driver.size() + s.user.size() + s.password.size() +
                   s.conn_data.size()) +
              tail.size());
  // With ConnectBy::any each filled-in source is written; otherwise only the one chosen, even if
  // the others are set.
  const auto use = [&](ConnectBy by) { return s.by == ConnectBy::any || s.by == by; };
  if (!s.file_dsn.empty() && use(ConnectBy::file_data_source)) append(out, "FILEDSN", s.file_dsn);
  if (!s.dsn.empty() && use(ConnectBy::data_source)) append(out, "DSN", s.dsn);
  if (!s.driver.empty() && use(ConnectBy::driver)) append(out, "DRIVER", s.driver);
  if (!s.user.empty()) append(out, "UID", s.user);
  if (!s.password.empty()) append(out, "PWD", s.password);
  // Pairs whose key is not plain are left out without an error.
  for (const auto& [key, value] : parse_pairs(s.conn_data))
    if (plain_keyword(key)) append(out, key, value);
  // The tail is neither quoted nor separated, so it must bring its own leading semicolon where one
  // is needed.
  out += tail;
  return out;
}

}  // namespace qvdata
