/*
 * Holds an exclusive flock on a file for as long as a FileLock keeps its descriptor open. take
 * opens and locks the file; destroying the object, moving another onto it or calling take again
 * closes the descriptor and so ends the lock. The file itself stays on disk.
 */
#include "platform/qvdata/sqlite_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace qvdata::sqlite {

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void FileLock::release() {
  if (fd_ >= 0) close(fd_);  // closing the only descriptor of the open file releases its lock
  fd_ = -1;
}

FileLock::Result FileLock::take(const std::string& path, std::string& why) {
  // A lock already held is given up first, even if the new attempt then fails or finds the path
  // busy.
  release();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "The lock file " + path + " could not be opened: " + std::strerror(errno) + ".";
    return Result::failed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return Result::busy;
    why = "The lock file " + path + " could not be locked: " + std::strerror(error) + ".";
    return Result::failed;
  }
  fd_ = fd;
  return Result::taken;
}

std::string lock_file(const std::string& database, const std::string& resource) {
  return database + "." + resource + ".lock";
}

}  // namespace qvdata::sqlite
