#include "platform/qvdata/driver.h"

#include <odbcinst.h>

#include <vector>

#include "platform/values/text.h"

namespace qvdata {
namespace {

constexpr int kEntryLength = 1024;

std::string entry(const std::string& section, const char* key, const char* file) {
  std::vector<char> buffer(kEntryLength, '\0');
  SQLGetPrivateProfileString(section.c_str(), key, "", buffer.data(), kEntryLength, file);
  return values::alltrim(buffer.data());
}

// The value of key in the data source or the file data source that the settings name, as
// the ODBC configuration holds it; empty when none sets it.
std::string configured(const DatastoreSettings& s, const char* key) {
  const auto use = [&](ConnectBy by) { return s.by == ConnectBy::any || s.by == by; };
  if (!s.file_dsn.empty() && use(ConnectBy::file_data_source)) {
    std::vector<char> buffer(kEntryLength, '\0');
    WORD length = 0;
    if (SQLReadFileDSN(s.file_dsn.c_str(), "ODBC", key, buffer.data(), kEntryLength, &length))
      if (std::string v = values::alltrim(buffer.data()); !v.empty()) return v;
  }
  if (!s.dsn.empty() && use(ConnectBy::data_source)) return entry(s.dsn, key, "odbc.ini");
  return {};
}

// True iff the extra data hold a pair with the keyword (any case).
bool extra_names(const std::string& conn_data, std::string_view key) {
  std::size_t at = 0;
  while (at <= conn_data.size()) {
    const std::size_t end = std::min(conn_data.find(';', at), conn_data.size());
    const std::string pair = conn_data.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos && values::iequals(values::alltrim(pair.substr(0, equals)), std::string(key)))
      return true;
    at = end + 1;
  }
  return false;
}

bool needs_braces(std::string_view value) {
  return value.find_first_of(";{}=") != std::string_view::npos ||
         (!value.empty() && (value.front() == ' ' || value.back() == ' '));
}

}  // namespace

std::string driver_of(const DatastoreSettings& s) {
  if (!s.driver.empty() && (s.by == ConnectBy::any || s.by == ConnectBy::driver)) return s.driver;
  return configured(s, "Driver");
}

bool sqlite_driver(std::string_view driver) {
  const auto tells = [](std::string_view text) { return values::upper(text).find("SQLITE") != std::string::npos; };
  // A driver installed under a name of its own is told by its library.
  return tells(driver) || (!driver.empty() && tells(entry(std::string(driver), "Driver", "odbcinst.ini")));
}

std::string session_keywords(const DatastoreSettings& s, std::string_view driver) {
  if (!sqlite_driver(driver)) return {};
  std::string keywords;
  const auto add = [&](const char* key, const char* value) {
    if (!extra_names(s.conn_data, key) && configured(s, key).empty()) keywords += std::string(";") + key + "=" + value;
  };
  add("Timeout", "100");
  add("JournalMode", "PERSIST");
  return keywords;
}

bool driver_reads_braces(std::string_view driver) { return !sqlite_driver(driver); }

std::optional<std::string> unquotable_setting(const DatastoreSettings& s, std::string_view driver) {
  if (driver_reads_braces(driver)) return std::nullopt;
  const auto refused = [&](const std::string& name) {
    return "The connection setting " + name +
           " holds \";\", \"{\", \"}\", \"=\" or blanks at its ends, which the driver " + std::string(driver) +
           " cannot take safely; the connection is not made.";
  };
  const std::pair<const char*, const std::string*> named[] = {
      {"DSN", &s.dsn}, {"FILEDSN", &s.file_dsn}, {"UID", &s.user}, {"PWD", &s.password}};
  for (const auto& [name, value] : named)
    if (needs_braces(*value)) return refused(name);
  // The extra pairs reach the driver as they are written: a brace there is a quote too.
  if (s.conn_data.find_first_of("{}") != std::string::npos) return refused("data");
  return std::nullopt;
}

}  // namespace qvdata
