// Whole numbers from 0 to 4,294,967,295 packed into 4-byte texts, least significant byte
// first, as the process records of the shell functions hold them.
#pragma once

#include <cstdint>
#include <string>

// The 4 bytes of value. A value outside 0 to 4,294,967,295 is a run-time error.
std::string long2str(double value);
// The first 4 bytes of text as a number; missing bytes count as 0, later ones are ignored.
std::uint32_t str2long(const std::string& text);
