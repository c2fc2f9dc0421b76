// Reading and writing a text value of the registry by one full path: a root name with its
// backslash, the key path, a backslash and the value name, as in
// HKEY_CURRENT_USER\Software\Vendor\Product\Setting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/registry/registry.h"

// The predefined root handles.
inline constexpr std::int32_t HKEY_CLASSES_ROOT = INT32_MIN;
inline constexpr std::int32_t HKEY_CURRENT_USER = INT32_MIN + 1;
inline constexpr std::int32_t HKEY_LOCAL_MACHINE = INT32_MIN + 2;
inline constexpr std::int32_t HKEY_USERS = INT32_MIN + 3;

// Statuses of the registry calls.
inline constexpr int kRegistryDone = 0;
inline constexpr int kRegistryNotFound = 2;

// A key opened for reading.
struct OpenRegistryKey {
  registry::Root root;
  std::string path;
};

// Splits the path, trimmed of blanks, into the handle of the root it begins with (in any
// case; 0 for none), the key path and the value name after the key path's last backslash.
// A key path without a backslash (an unknown root, or a value right under a root) shows
// "QVGetReg - Invalid registry key" and leaves the value name empty.
void SplitKey(const std::string& path, std::int32_t& root, std::string& key_path, std::string& value_name);

// Reads the string value into value; a raw-bytes value reads as the empty text. The
// status is kRegistryDone, or kRegistryNotFound for a value that does not exist (value
// empty). The value comes back whole, blanks at either end included.
int QueryValueExString(const OpenRegistryKey& key, const std::string& value_name, std::string& value);

// The value at the path; the empty text when the key cannot be opened.
std::string ReadRegKey(const std::string& path);
// Creates the key (or opens it) and sets the value as a text. 1 done; 0 when the root is
// unknown or the key or the value cannot be written.
int WriteRegKey(const std::string& path, const std::string& value);

// The text before its first NUL; without a NUL, the text without trailing blanks.
std::string QvTrimEOS(const std::string& text);
// The value at the path cut by QvTrimEOS; the empty text when it does not exist.
std::string QvGetReg(const std::string& path);
// Writes the value without its trailing blanks: 1 written, 0 not.
int QvSetReg(const std::string& path, const std::string& value);
