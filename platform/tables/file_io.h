// The files under the local tables: reads and writes that fail as run-time errors naming
// the file, advisory locks that other processes see, and the replacement of several files
// as one step that a crash cannot leave half done.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tables::io {

// The identity of a file on its device, the same for every name and every open of it.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator<(const FileId& a, const FileId& b) {
    return a.device != b.device ? a.device < b.device : a.inode < b.inode;
  }
  friend bool operator==(const FileId&, const FileId&) = default;
};

// Size and time of the last change, as the file system keeps them.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// One open file, read and written at offsets. Every failure is a run-time error that names
// the file by the name it was opened under.
class File {
 public:
  enum class Lock { shared, exclusive };

  File() = default;
  // Opens an existing file for reading and writing. A missing file is error 1, a refused
  // one 1705.
  static File open(const std::filesystem::path& path);
  // Creates the file new and empty. An entry of that exact name (a symbolic link too) is
  // removed first; the file is then made exclusively, never through a link.
  static File create(const std::filesystem::path& path);

  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // The file now has this name (after it was renamed).
  void set_path(std::filesystem::path path) { path_ = std::move(path); }
  std::string name() const { return path_.filename().string(); }

  std::uint64_t size() const;
  FileStamp stamp() const;
  FileId id() const;
  // Reads up to length bytes at offset into out; returns how many were read, fewer only
  // where the file ends.
  std::size_t read(std::uint64_t offset, char* out, std::size_t length) const;
  // Writes all of data at offset; a short or failed write is error 1105.
  void write(std::uint64_t offset, std::string_view data);
  void truncate(std::uint64_t size);
  // Waits until what was written is on the disk.
  void sync();
  void close();

  // Takes a lock of the given kind on one byte of the lock region (slot 0 tells shared from
  // exclusive opens, slot 1 serialises writers). Returns false, holding nothing, when
  // another open of the file, in this process or another, holds a conflicting lock.
  bool try_lock(Lock kind, int slot);
  // Takes an exclusive lock on the slot, waiting for other holders to let it go.
  void lock_wait(int slot);
  void unlock(int slot);

 private:
  File(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::filesystem::path path_;
};

// A run-time error for a failed system call on the file, with errno's words.
[[noreturn]] void fail(int number, const std::string& what, const std::filesystem::path& file, int err);

// One step of a replacement: from becomes to; an empty from removes to.
struct Move {
  std::filesystem::path from;
  std::filesystem::path to;
};

// Makes the moves as one step. The moves are first written to the journal (a file beside the
// table, journal_of(table)), then made in order, then the journal goes; after a crash in
// between, recover() completes them. Every from must already be on the disk (synced).
// REQUIRES: every file lies beside the journal and is one of the table's own (its name
// begins with the table's name up to the first dot); otherwise error 1101, nothing moved.
void replace_files(const std::filesystem::path& journal, const std::vector<Move>& moves);
// Completes the moves of a journal left by a crash, when the journal is there and whole,
// and removes the journal. A journal cut short was never acted on. A journal that is not
// this user's regular file, or that names anything but the table's own files beside it,
// is ignored with a message box; nothing it names is touched.
void recover(const std::filesystem::path& journal);
// The moves of a whole journal, their names relative to the journal's directory; nothing
// for a journal cut short or one that recover() ignores (after its message box).
std::optional<std::vector<Move>> read_journal(const std::filesystem::path& journal);

// The journal beside a table file.
std::filesystem::path journal_of(const std::filesystem::path& table);

// The existing file whose name matches path's in any case (an exact match first), or an
// empty path.
std::filesystem::path find(const std::filesystem::path& path);
// path with its extension replaced by ext (given in lower case), in upper case when the
// file name's extension is all upper case: "MREODB.DBM" and ".fpt" make "MREODB.FPT".
std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view ext);

}  // namespace tables::io
