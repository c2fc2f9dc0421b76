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

std::string file_dsn_driver(const std::string& file) {
  std::vector<char> buffer(kEntryLength, '\0');
  WORD length = 0;
  if (!SQLReadFileDSN(file.c_str(), "ODBC", "DRIVER", buffer.data(), kEntryLength, &length)) return {};
  return values::alltrim(buffer.data());
}

bool needs_braces(std::string_view value) {
  return value.find_first_of(";{}=") != std::string_view::npos ||
         (!value.empty() && (value.front() == ' ' || value.back() == ' '));
}

}  // namespace

std::string driver_of(const DatastoreSettings& s) {
  const auto use = [&](ConnectBy by) { return s.by == ConnectBy::any || s.by == by; };
  if (!s.driver.empty() && use(ConnectBy::driver)) return s.driver;
  if (!s.file_dsn.empty() && use(ConnectBy::file_data_source))
    if (std::string d = file_dsn_driver(s.file_dsn); !d.empty()) return d;
  if (!s.dsn.empty() && use(ConnectBy::data_source)) return entry(s.dsn, "Driver", "odbc.ini");
  return {};
}

bool driver_reads_braces(std::string_view driver) { return values::upper(driver).find("SQLITE") == std::string::npos; }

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
