// The SQLite form of SQL Server's session-owned application lock: an exclusive,
// non-waiting lock on a file beside the database file, which every process sees. It is
// taken with flock(2), so that two sessions of one process exclude each other as well, and
// it lasts until its holder ends (or the process does).
#pragma once

#include <string>

namespace qvdata::sqlite {

class FileLock {
 public:
  enum class Result { taken, busy, failed };

  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on path, making the file when it is missing. busy when another holder
  // has it; failed, with why naming the file, when the file cannot be opened or locked.
  Result take(const std::string& path, std::string& why);
  bool held() const { return fd_ >= 0; }

 private:
  void release();
  int fd_ = -1;
};

// The lock file of resource for the database file: "<database>.<resource>.lock".
std::string lock_file(const std::string& database, const std::string& resource);

}  // namespace qvdata::sqlite
