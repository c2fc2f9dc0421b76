/*
 * Gives the fiscal library its UTC time text, whole-file reading and writing, and the escaping of
 * element text.
 */
#include "fiscal/xcrypto/routines.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/desktop/clock.h"

std::string iso_datestring() {
  const auto now = std::chrono::system_clock::to_time_t(desktop::clock().now());
  std::tm tm{};
  // The conversion must be to UTC, not local time, because the text ends in Z.
  gmtime_r(&now, &tm);
  char out[64];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

std::string xencripta(const std::string& password) { return password; }

std::string readstringfromfile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writefilefromstring(const std::string& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes what is still buffered, so a write that fails only then still shows in the
  // state returned below.
  out.close();
  return static_cast<bool>(out);
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the "&" of a reference just written is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}
