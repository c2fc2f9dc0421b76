// A registry of keys and typed values under four roots, kept in one text file per root.
//
// The current user's root is $XDG_CONFIG_HOME/qvreorg/HKEY_CURRENT_USER.ini (~/.config
// when the variable is unset), private to the user. The machine's roots (local machine,
// classes root, users) are files of the same name in the machine's configuration
// directory, the first of $XDG_CONFIG_DIRS (/etc/xdg when unset), readable by all and
// writable by whoever may write that file.
//
// A file is a list of keys, each "[key\path]" followed by lines "name=type:data": type "sz"
// for a text, "hex" for raw bytes, the name "@" for the key's default value. Bytes that
// would break a line ("%", control characters, "]" in a key, "=", "@" and "[" in a name) are
// written as "%XX". Keys and value names match without regard to (ASCII) case.
// A write replaces the file in one step, under a lock, so a reader never sees half of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace registry {

enum class Root { classes_root, current_user, local_machine, users };

enum class Type { string = 1, binary = 3 };

struct Value {
  Type type = Type::string;
  std::string data;
  friend bool operator==(const Value&, const Value&) = default;
};

// The file that holds the root's keys.
std::filesystem::path root_file(Root root);

// True iff the key exists. key is a path of names joined by backslashes.
bool key_exists(Root root, std::string_view key);
// The value named name (empty: the key's default value) of the key, if both exist.
std::optional<Value> read_value(Root root, std::string_view key, std::string_view name);
// Creates the key (and the root's file) when missing and sets the value. False when the
// root's file cannot be written; nothing is changed then.
bool write_value(Root root, std::string_view key, std::string_view name, const Value& value);

}  // namespace registry
