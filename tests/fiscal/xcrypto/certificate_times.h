// The validity times of a test certificate as the openssl command reports them, and the
// fixed clock set at or beside them.
#pragma once

#include <chrono>
#include <string>

namespace testing_support {

// "notBefore" or "notAfter" of the certificate file, as "YYYY-MM-DDTHH:MM:SSZ".
std::string openssl_date(const std::string& cert_file, const std::string& which);
// The time point of a "YYYY-MM-DDTHH:MM:SSZ" text.
std::chrono::system_clock::time_point time_of(const std::string& iso);

}  // namespace testing_support
