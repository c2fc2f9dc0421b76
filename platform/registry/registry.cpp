/*
 * Answers lookups and changes straight from the root's file. Nothing is kept in memory between
 * calls: reads and writes alike parse the whole file with load() and look the key up with
 * find_key(). write_value() does so under a lock, then changes the parsed list, turns it back into
 * text with serialise() and swaps the file with replace_file(). load() and serialise() are the two
 * halves of one format, so an escape or a value type added to one needs its match in the other.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace registry {
namespace {

constexpr const char* kProgram = "qvreorg";
constexpr std::string_view kDefaultName = "@";

// An empty name stands for the key's default value, which the file spells "@".
struct Entry {
  std::string name;
  Value value;
};

struct Key {
  std::string path;
  std::vector<Entry> entries;
};

using Keys = std::vector<Key>;

const char* file_name(Root root) {
  switch (root) {
    case Root::classes_root: return "HKEY_CLASSES_ROOT.ini";
    case Root::current_user: return "HKEY_CURRENT_USER.ini";
    case Root::local_machine: return "HKEY_LOCAL_MACHINE.ini";
    case Root::users: return "HKEY_USERS.ini";
  }
  // Reached only by a Root outside the four enumerators.
  return "HKEY_CURRENT_USER.ini";
}

// The first absolute directory of a colon-separated list.
std::optional<fs::path> first_absolute(const char* list) {
  if (list == nullptr) return std::nullopt;
  std::stringstream in(list);
  // Relative and empty items are skipped: "conf::/opt/a:/opt/b" gives "/opt/a".
  for (std::string item; std::getline(in, item, ':');)
    if (!item.empty() && item.front() == '/') return fs::path(item);
  return std::nullopt;
}

// Bytes from 0x80 up stay as they are, so UTF-8 text remains readable in the file. With also
// "=@[", the name "a=b" becomes "a%3Db".
std::string escape(std::string_view text, std::string_view also) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte such as 0xC3 would be negative: it would pass the test below
    // 0x20 and index kHex before its start.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '%' || also.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A "%" without two hex digits after it is kept as plain text: "%41" gives "A" (4 * 16 + 1 = 65),
// while "100%" comes back unchanged.
std::string unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_digit(text[i + 1]);
      const int low = hex_digit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string hex_bytes(std::string_view data) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (const char c : data) {
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

// Stops at the first pair that is not hex and returns the bytes decoded so far; an odd last digit
// is dropped.
std::string unhex(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = hex_digit(text[i]), low = hex_digit(text[i + 1]);
    if (high < 0 || low < 0) break;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// Reads the root's file; a missing file is a root without keys. Lines that are not keys
// or values are passed over.
Keys load(const fs::path& file) {
  Keys keys;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Accepts files edited with CRLF line ends. No data is lost, since escape() writes a carriage
    // return inside a value as "%0D".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      keys.push_back({unescape(std::string_view(line).substr(1, line.size() - 2)), {}});
      continue;
    }
    const auto equals = line.find('=');
    // Splits at the first "=", so a text may hold "=" unescaped but a name may not. Values before
    // the first key line have no key to belong to.
    if (keys.empty() || equals == std::string::npos) continue;
    const std::string_view raw_name = std::string_view(line).substr(0, equals);
    const std::string_view rest = std::string_view(line).substr(equals + 1);
    // Compared before unescaping: a bare "@" is the default value, while a value really named "@"
    // is stored as "%40" and keeps its name.
    Entry entry{raw_name == kDefaultName ? std::string() : unescape(raw_name), {}};
    if (rest.starts_with("sz:")) {
      entry.value = {Type::string, unescape(rest.substr(3))};
    } else if (rest.starts_with("hex:")) {
      entry.value = {Type::binary, unhex(rest.substr(4))};
    } else {
      // An entry of another type is not kept in the list, so the next write_value() leaves it out
      // of the file.
      continue;
    }
    keys.back().entries.push_back(std::move(entry));
  }
  return keys;
}

std::string serialise(const Keys& keys) {
  std::string out;
  for (const Key& key : keys) {
    out += "[" + escape(key.path, "]") + "]\n";
    for (const Entry& e : key.entries) {
      // "[" is escaped so that a name starting with it, followed by data ending in "]", is not
      // read back as a key line.
      out += e.name.empty() ? std::string(kDefaultName) : escape(e.name, "=@[");
      out += e.value.type == Type::binary ? "=hex:" + hex_bytes(e.value.data) : "=sz:" + escape(e.value.data, "");
      out += "\n";
    }
  }
  return out;
}

// Returns the first match, pointing into keys; adding a key to the vector may invalidate the
// pointer.
Key* find_key(Keys& keys, std::string_view path) {
  for (Key& key : keys)
    if (values::iequals(key.path, path)) return &key;
  return nullptr;
}

// Writes text into the file in one step: a temporary file beside it, then a rename.
bool replace_file(const fs::path& file, const std::string& text, mode_t mode) {
  // The temporary file lies in the same directory because rename() cannot cross file systems.
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp() creates the file for its owner alone; the machine's files need the wider mode before
  // they take their final name.
  bool ok = ::fchmod(fd, mode) == 0;
  // write() may take only part of the text, so the loop carries on from the bytes already written.
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so that the new name does not come to stand for
  // contents still unwritten. The call stands before "&& ok", as does close(), so both run even
  // after a failure.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

// The environment is read at every call, so a changed variable takes effect at once. Without
// XDG_CONFIG_HOME and HOME the user's file lies under "/.config".
fs::path root_file(Root root) {
  if (root == Root::current_user) {
    fs::path base;
    if (auto home = first_absolute(std::getenv("XDG_CONFIG_HOME"))) {
      base = *home;
    } else {
      const char* user_home = std::getenv("HOME");
      base = fs::path(user_home != nullptr ? user_home : "/") / ".config";
    }
    return base / kProgram / file_name(root);
  }
  const fs::path machine = first_absolute(std::getenv("XDG_CONFIG_DIRS")).value_or("/etc/xdg");
  return machine / kProgram / file_name(root);
}

// Compares whole paths: a file holding only "[A\B]" has no key "A".
bool key_exists(Root root, std::string_view key) {
  Keys keys = load(root_file(root));
  return find_key(keys, key) != nullptr;
}

std::optional<Value> read_value(Root root, std::string_view key, std::string_view name) {
  Keys keys = load(root_file(root));
  const Key* found = find_key(keys, key);
  if (found == nullptr) return std::nullopt;
  for (const Entry& e : found->entries)
    if (values::iequals(e.name, name)) return e.value;
  return std::nullopt;
}

bool write_value(Root root, std::string_view key, std::string_view name, const Value& value) {
  const fs::path file = root_file(root);
  const bool user = root == Root::current_user;
  std::error_code ec;
  // The error code is not looked at here: if the directory is missing, opening the lock file below
  // fails and the call returns false.
  fs::create_directories(file.parent_path(), ec);
  if (user) fs::permissions(file.parent_path(), fs::perms::owner_all, ec);

  // The lock is a file of its own because replace_file() puts a new file under the data file's
  // name; a lock on the data file would stay with the replaced one.
  const std::string lock_name = file.string() + ".lock";
  const int lock = ::open(lock_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, user ? 0600 : 0644);
  if (lock < 0) return false;
  if (::flock(lock, LOCK_EX) != 0) {
    ::close(lock);
    return false;
  }
  // Loaded only once the lock is held; otherwise two writers could start from the same contents
  // and the later one would undo the other's change.
  Keys keys = load(file);
  Key* target = find_key(keys, key);
  // The pointer stays good because keys does not grow again before it is used.
  if (target == nullptr) target = &keys.emplace_back(Key{std::string(key), {}});
  Entry* entry = nullptr;
  for (Entry& e : target->entries)
    if (values::iequals(e.name, name)) entry = &e;
  if (entry == nullptr) entry = &target->entries.emplace_back(Entry{std::string(name), {}});
  entry->value = value;
  // The lock is held until the rename is done; closing its descriptor releases it. Readers take no
  // lock and find either the old file or the new one.
  const bool written = replace_file(file, serialise(keys), user ? 0600 : 0644);
  ::close(lock);
  return written;
}

}  // namespace registry
