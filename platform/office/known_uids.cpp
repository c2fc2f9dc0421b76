/*
 * Keeps a set of message ids in memory between a load in the constructor and an explicit save.
 * Changes made by add and keep_only reach the disk only through save, so a caller must call it
 * once the ids are final. The file's name comes from a hash of server and user, which gives each
 * pair its own list and keeps both out of the name.
 */
#include "platform/office/known_uids.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/office/temp_beside.h"

namespace office {

namespace {

constexpr std::size_t kMaxFileBytes = 16 << 20;

std::string hex_sha256(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += digits[digest[i] >> 4];
    text += digits[digest[i] & 15];
  }
  return text;
}

}  // namespace

bool valid_uid(const std::string& uid) {
  if (uid.empty() || uid.size() > 70) return false;
  for (const char c : uid)
    if (c < 0x21 || c > 0x7e) return false;
  return true;
}

KnownUids::KnownUids(std::string file) : file_(std::move(file)) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file_, ec);
  if (ec || size > kMaxFileBytes) return;
  std::ifstream in(file_, std::ios::binary);
  std::set<std::string> read;
  for (std::string line; std::getline(in, line);) {
    // One bad line drops the whole list, since ids gather in a local set first. An empty line or a
    // CR before the LF is enough.
    if (!valid_uid(line)) return;  // damaged: counts as empty
    read.insert(line);
  }
  if (in.bad()) return;
  uids_ = std::move(read);
}

void KnownUids::keep_only(const std::set<std::string>& present) {
  std::erase_if(uids_, [&](const std::string& uid) { return present.count(uid) == 0; });
}

bool KnownUids::save(std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  TempBeside temp(file_);
  if (!temp.ok(error)) return false;
  {
    // The inner block closes the stream before commit puts the temporary file in place.
    std::ofstream out(temp.path(), std::ios::binary | std::ios::trunc);
    for (const std::string& uid : uids_) out << uid << '\n';
    out.flush();
    if (!out) {
      error = "\"" + file_ + "\" cannot be written";
      return false;
    }
  }
  return temp.commit(error);
}

std::string known_uids_file(const std::string& folder, const std::string& server, const std::string& user) {
  // The NUL keeps "ab" with "c" apart from "a" with "bc". It is built by count because the literal
  // "\0" would append nothing.
  return (std::filesystem::path(folder) / (hex_sha256(server + std::string(1, '\0') + user) + ".uids")).string();
}

std::string default_known_uids_folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // Unset, empty and relative values all fall through to HOME.
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : "/tmp") / ".local" / "share";
  }
  return (base / "qvreorg" / "pop3").string();
}

}  // namespace office
