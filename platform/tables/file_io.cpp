/*
 * Wraps file descriptors so that failed opens, reads and writes become run-time errors naming the
 * file, and carries out groups of renames and removals that a crash may interrupt. replace_files
 * writes the moves to a journal and syncs it before applying them; recover later reads a leftover
 * journal through read_journal and applies the moves again. Repeating them works because apply
 * passes over a rename whose source is gone. Writing and reading both check names with own_file,
 * which ties a journal to its own table.
 */
#include "platform/tables/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/files.h"
#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace tables::io {
namespace {

// The lock region lies far past any table's data; locks there never touch what is read.
constexpr off_t kLockRegion = 0x7FFFFFFF0000LL;

// Written as the journal's last line; a journal that does not end with it is taken as cut short.
constexpr std::string_view kJournalEnd = "end of moves";
constexpr off_t kJournalMax = 1 << 16;  // far more than any replacement names

int error_number(int err) {
  switch (err) {
    case ENOENT: return desktop::error::kFileNotFound;
    case EACCES:
    case EPERM: return desktop::error::kFileAccessDenied;
    case ENOSPC:
    case EROFS:
    case EIO:
    case EFBIG: return desktop::error::kFileWriteError;
    default: return desktop::error::kCannotOpen;
  }
}

// Open file description locks belong to the open, not to the process, so two opens within one
// process conflict too, and closing one of them leaves the other's locks in place.
bool set_lock(int fd, short type, int slot, bool wait) {
  // The zeroing is needed: this kind of lock requires l_pid to be 0.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockRegion + slot;
  lock.l_len = 1;
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    // A signal can interrupt the wait; that is no refusal, so the call is made again.
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    return false;
  }
}

// Syncing a file does not make its name durable; renames and new entries reach the disk with the
// directory. If the directory cannot be opened, this step is silently left out.
void sync_directory(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void apply(const Move& move) {
  std::error_code ec;
  if (move.from.empty()) {
    // Removing a file that is already gone sets no error, so a removal can be repeated during
    // recovery.
    fs::remove(move.to, ec);
    if (ec) fail(desktop::error::kFileWriteError, "Cannot erase", move.to, ec.value());
    return;
  }
  if (!fs::exists(move.from, ec)) return;  // made before the crash
  fs::rename(move.from, move.to, ec);
  if (ec) fail(desktop::error::kFileWriteError, "Cannot rename to", move.to, ec.value());
}

// The name of the table whose journal this is: the journal's name without ".qvj".
fs::path table_of(const fs::path& journal) {
  fs::path table = journal.filename();
  // "orders.dbf.qvj" gives "orders.dbf", undoing journal_of.
  if (values::iequals(table.extension().string(), ".qvj")) table.replace_extension();
  return table;
}

// The part of a file name before its first dot.
std::string_view base_name(std::string_view name) { return name.substr(0, name.find('.')); }

// True iff name is a plain file name (no directory part) beginning with the table's base
// name: the table, its memo and index files and what is staged for them.
bool own_file(const fs::path& table, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  const std::string whole = table.string();
  const std::string_view base = base_name(whole);
  // For "orders.dbf" the base is "orders", so "ORDERS.FPT" belongs to it. An empty base, from a
  // name starting with a dot, is refused because every name would begin with it.
  return !base.empty() && name.size() >= base.size() && values::iequals(name.substr(0, base.size()), base);
}

// Compares the paths as text after making them absolute, so "data/a.dbf" and "./data/b.dbf" agree;
// symbolic links are not resolved.
bool same_directory(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const fs::path da = fs::absolute(a, ec).parent_path(), db = fs::absolute(b, ec).parent_path();
  return da.lexically_normal() == db.lexically_normal();
}

}  // namespace

// The error code is a parameter because some callers have it from a std::error_code and not from
// errno.
void fail(int number, const std::string& what, const fs::path& file, int err) {
  desktop::raise(number, what + " \"" + file.filename().string() + "\": " + std::strerror(err) + ".");
}

File File::open(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    // Kept at once, since later calls may change errno.
    const int err = errno;
    if (err == ENOENT)
      desktop::raise(desktop::error::kFileNotFound, "File \"" + path.filename().string() + "\" does not exist.");
    fail(error_number(err), "Cannot open", path, err);
  }
  struct stat st {};
  // No File owns the descriptor yet, so it has to be closed by hand before raising.
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    desktop::raise(desktop::error::kCannotOpen, "\"" + path.filename().string() + "\" is not a file.");
  }
  return File(fd, path);
}

File File::create(const fs::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail(error_number(errno), "Cannot create", path, errno);
  // O_EXCL makes the call fail if another process has put an entry there since the unlink.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) fail(error_number(errno), "Cannot create", path, errno);
  return File(fd, path);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint64_t File::size() const { return stamp().size; }

FileStamp File::stamp() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(desktop::error::kFileReadError, "Cannot read", path_, errno);
  return {static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

FileId File::id() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(desktop::error::kFileReadError, "Cannot read", path_, errno);
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::size_t File::read(std::uint64_t offset, char* out, std::size_t length) const {
  std::size_t done = 0;
  // pread may return fewer bytes than asked before the end of the file, so reading goes on until
  // length is reached or it returns 0.
  while (done < length) {
    const ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(desktop::error::kFileReadError, "Cannot read", path_, errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void File::write(std::uint64_t offset, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(desktop::error::kFileWriteError, "Cannot write", path_, errno);
    }
    // A write of nothing sets no errno and would repeat forever, so it is reported as a full disk.
    if (n == 0) fail(desktop::error::kFileWriteError, "Cannot write", path_, ENOSPC);
    done += static_cast<std::size_t>(n);
  }
}

void File::truncate(std::uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
    fail(desktop::error::kFileWriteError, "Cannot write", path_, errno);
}

void File::sync() {
  if (::fdatasync(fd_) != 0) fail(desktop::error::kFileWriteError, "Cannot write", path_, errno);
}

void File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool File::try_lock(Lock kind, int slot) {
  // An exclusive lock needs a descriptor open for writing, which open and create both provide.
  return set_lock(fd_, kind == Lock::shared ? F_RDLCK : F_WRLCK, slot, false);
}

void File::lock_wait(int slot) {
  if (!set_lock(fd_, F_WRLCK, slot, true)) fail(desktop::error::kFileInUseByOther, "Cannot lock", path_, errno);
}

void File::unlock(int slot) { set_lock(fd_, F_UNLCK, slot, false); }

void replace_files(const fs::path& journal, const std::vector<Move>& moves) {
  const fs::path table = table_of(journal);
  std::ostringstream text;
  // Raises for a foreign file while the journal's text is still being built, before anything on
  // the disk has changed.
  const auto name_of = [&](const fs::path& file) {
    const std::string name = file.filename().string();
    if (!same_directory(file, journal) || !own_file(table, name))
      desktop::raise(desktop::error::kCannotOpen,
                     "\"" + file.string() + "\" is not a file of the table \"" + table.string() + "\".");
    return name;
  };
  // Two lines per move, without directories. Renaming orders.new to orders.dbf and removing
  // orders.fpt gives "orders.new", "orders.dbf", "", "orders.fpt" and then the end mark.
  for (const auto& m : moves) text << (m.from.empty() ? "" : name_of(m.from)) << '\n' << name_of(m.to) << '\n';
  text << kJournalEnd << '\n';
  {
    File j = File::create(journal);
    j.write(0, text.str());
    j.sync();
  }
  // The journal's own entry must be on the disk before the first move, or a crash could leave
  // moves half made with no journal to complete them.
  sync_directory(journal);
  // If a move fails, the error leaves the journal in place for recover.
  for (const auto& m : moves) apply(m);
  // The moves must be durable before the journal goes, because after that nothing could repeat
  // them.
  sync_directory(journal);
  std::error_code ec;
  fs::remove(journal, ec);
}

void recover(const fs::path& journal) {
  const fs::path found = find(journal);
  if (found.empty()) return;
  const fs::path dir = found.has_parent_path() ? found.parent_path() : fs::path();
  const std::optional<std::vector<Move>> moves = read_journal(found);
  if (moves) {
    // An empty from has to stay empty: joined to dir it would be a path, and apply would take the
    // removal for a rename.
    for (const Move& m : *moves) apply({m.from.empty() ? fs::path() : dir / m.from, dir / m.to});
    sync_directory(found);
  }
  std::error_code ec;
  // The journal goes whether or not it was acted on, so it is not met again at the next recovery.
  fs::remove(found, ec);
}

std::optional<std::vector<Move>> read_journal(const fs::path& journal) {
  const auto ignored = [&](const std::string& why) {
    desktop::dialogs().message_box("The journal \"" + journal.filename().string() + "\" is ignored: " + why + ".", "",
                                   desktop::box::kOk + desktop::box::kExclamation);
    return std::nullopt;
  };
  const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return ignored(std::strerror(errno));
  struct stat st {};
  // Examines the open descriptor, not the path, so the file judged is the file read; the size
  // limit also bounds the buffer below.
  const bool ours =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size <= kJournalMax;
  std::string text;
  if (ours) {
    text.resize(static_cast<std::size_t>(st.st_size));
    // Shrinks to what was really read; a failed read counts as 0 and leads to the cut-short case.
    text.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::pread(fd, text.data(), text.size(), 0))));
  }
  ::close(fd);
  if (!ours) return ignored("it is not a journal of this program");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Pairs of lines plus the end mark make an odd count: two moves are five lines.
  if (lines.empty() || lines.back() != kJournalEnd || lines.size() % 2 == 0)
    return std::nullopt;  // cut short: never acted on
  const fs::path table = table_of(journal);
  std::vector<Move> moves;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string& from = lines[i];
    const std::string& to = lines[i + 1];
    // Only from may be empty, meaning a removal. One bad name rejects the whole journal before any
    // move is made.
    if ((!from.empty() && !own_file(table, from)) || !own_file(table, to))
      return ignored("it names a file that is not one of the table's own");
    moves.push_back({from, to});
  }
  return moves;
}

fs::path journal_of(const fs::path& table) {
  fs::path j = table;
  // Appended, not put in place of the extension, so that table_of can get the full table name
  // back.
  j += ".qvj";
  return j;
}

fs::path find(const fs::path& path) {
  const auto found = desktop::find_file(path.string());
  return found ? *found : fs::path();
}

fs::path with_extension(const fs::path& path, std::string_view ext) {
  const std::string old = path.extension().string();
  // The last comparison rules out extensions without letters: ".001" equals its own upper case but
  // also its lower case.
  const bool upper = !old.empty() && old == values::upper(old) && old != values::lower(old);
  fs::path out = path;
  out.replace_extension(upper ? values::upper(ext) : std::string(ext));
  return out;
}

}  // namespace tables::io
