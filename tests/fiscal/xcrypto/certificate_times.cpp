/*
 * Asks the openssl command for one end of a certificate's validity as text, empty on failure, and
 * turns such text into a time point.
 */
#include "tests/fiscal/xcrypto/certificate_times.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace testing_support {

std::string openssl_date(const std::string& cert_file, const std::string& which) {
  const std::string command = "openssl x509 -noout -dateopt iso_8601 -" +
                              std::string(which == "notBefore" ? "startdate" : "enddate") + " -in '" + cert_file + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  char line[128] = {};
  if (!pipe || !std::fgets(line, sizeof line, pipe.get())) return {};
  std::string text = line;  // notAfter=2026-12-27 13:18:03Z
  // Twenty characters run from the year to the Z; position 10 is the space, which becomes the T.
  text = text.substr(text.find('=') + 1, 20);
  text[10] = 'T';
  return text;
}

std::chrono::system_clock::time_point time_of(const std::string& iso) {
  std::tm tm{};
  std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
              &tm.tm_sec);
  // tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  // timegm reads the fields as UTC, where mktime would use the local zone.
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}

}  // namespace testing_support
