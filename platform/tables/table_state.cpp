/*
 * Keeps the memory picture of an open table (header, pages, tags, live rows and current record) in
 * step with its file. Reads of records go through the page cache; writes reach the file first and
 * then patch the cached pages. Shared opens compare a stamp of size, time, change counter and
 * record count, and reload when it differs, which WriteGuard does under the writers' lock. Changes
 * to the tags or header mark the index dirty until save_index() writes it with a matching stamp. A
 * count of opens per file lets lock_for() choose the right conflict error.
 */
#include "platform/tables/table_state.h"

#include <cstring>
#include <map>

#include "platform/desktop/errors.h"
#include "platform/values/text.h"

namespace tables {
namespace {

// The table files open in this program, to tell "in use here" (3) from "in use elsewhere".
// Never destroyed: tables that the work areas still hold when the program ends close after
// every other static object has gone.
std::map<io::FileId, int>& opens() {
  static auto* m = new std::map<io::FileId, int>;
  return *m;
}

}  // namespace

void PageCache::clear() {
  slots_.clear();
  where_.clear();
  hand_ = 0;
}

// Adds slots until 16384 pages of 4096 bytes (64 MiB) are held, then sweeps. The sweep must end:
// each used slot it passes loses its mark, so the second time round finds one to give.
std::size_t PageCache::free_slot() {
  if (slots_.size() < kMaxPages) {
    slots_.emplace_back();
    return slots_.size() - 1;
  }
  for (;;) {
    Slot& slot = slots_[hand_];
    const std::size_t here = hand_;
    hand_ = (hand_ + 1) % slots_.size();
    // A slot that wrote() emptied has no entry in where_, so it can be handed out directly.
    if (!slot.kept) return here;
    if (!slot.used) {
      where_.erase(slot.page);
      slot.kept = false;
      return here;
    }
    slot.used = false;
  }
}

// Serves the request page by page: 10 bytes at offset 4090 are 6 from page 0 and 4 from page 1.
void PageCache::read(const io::File& file, std::uint64_t offset, char* out, std::size_t length) {
  while (length > 0) {
    const std::uint64_t page = offset / kPage;
    Slot* slot = nullptr;
    if (const auto it = where_.find(page); it != where_.end()) {
      slot = &slots_[it->second];
    } else {
      const std::size_t index = free_slot();
      slot = &slots_[index];
      slot->bytes.resize(kPage);
      // The second resize cuts the buffer to what was really read, which is how a page at the end
      // of the file comes to be short.
      slot->bytes.resize(file.read(page * kPage, slot->bytes.data(), kPage));
      slot->page = page;
      // Marked and mapped only after the read, so a read that throws leaves no entry for a page
      // that was not loaded.
      slot->kept = true;
      where_.emplace(page, index);
    }
    slot->used = true;
    const std::string& bytes = slot->bytes;
    const std::uint64_t in_page = offset - page * kPage;
    const std::size_t have = bytes.size() > in_page ? bytes.size() - in_page : 0;
    const std::size_t n = std::min<std::size_t>(length, std::min<std::uint64_t>(have, kPage - in_page));
    if (n == 0) {  // past the end of the file
      std::memset(out, 0, length);
      return;
    }
    std::memcpy(out, bytes.data() + in_page, n);
    out += n;
    offset += n;
    length -= n;
  }
}

// Pages that are not kept are passed over; a later read fetches them from the file, which
// therefore must already hold these bytes.
void PageCache::wrote(std::uint64_t offset, std::string_view bytes) {
  const std::uint64_t end = offset + bytes.size();
  for (std::uint64_t page = offset / kPage; page * kPage < end; ++page) {
    const auto it = where_.find(page);
    if (it == where_.end()) continue;
    Slot& slot = slots_[it->second];
    const std::uint64_t start = page * kPage;
    const std::uint64_t from = std::max(offset, start);
    const std::uint64_t to = std::min(end, start + kPage);
    // If a page holds 100 bytes and the write starts at byte 300 of it, bytes 100 to 299 are
    // unknown here. The page is dropped and read afresh when needed.
    if (from - start > slot.bytes.size()) {  // a gap after what the page holds
      slot.kept = false;
      slot.used = false;
      where_.erase(it);
      continue;
    }
    if (to - start > slot.bytes.size()) slot.bytes.resize(to - start);
    std::memcpy(slot.bytes.data() + (from - start), bytes.data() + (from - offset), to - from);
  }
}

// Members are destroyed after this body runs, so dbf is still open and id still valid for the
// registry.
Table::State::~State() { unregister_open(); }

const dbf::Descriptor& Table::State::descriptor(std::string_view field) const { return header.fields[position(field)]; }

// The result indexes header.fields, not visible. Outer blanks and letter case in the name do not
// matter.
std::size_t Table::State::position(std::string_view field) const {
  const std::string name = values::alltrim(field);
  for (const std::size_t i : visible)
    if (values::iequals(header.fields[i].field.name, name)) return i;
  desktop::raise(desktop::error::kVariableNotFound,
                 "Variable \"" + name + "\" is not found (no such field in \"" + this->name() + "\").");
}

IndexStamp Table::State::stamp_now() const {
  const io::FileStamp st = dbf.stamp();
  return {st.size, st.mtime_ns, header.change_counter, header.record_count};
}

void Table::State::refresh() {
  if (mode == Mode::exclusive) return;
  char first[32];
  if (dbf.read(0, first, sizeof first) != sizeof first) return;
  const io::FileStamp st = dbf.stamp();
  const auto u32 = [&](int at) {
    std::uint32_t v = 0;
    // Low byte first: the bytes 05 01 00 00 give 261.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(first[at + i]);
    return v;
  };
  // Count and counter come from the file's own bytes, while stamp_now() takes them from the header
  // in memory, which may be behind.
  const IndexStamp now{st.size, st.mtime_ns, u32(16), u32(4)};
  if (now == synced) return;
  // Another open wrote: read the header again and trust nothing kept.
  std::string bytes(header.header_length, '\0');
  bytes.resize(dbf.read(0, bytes.data(), bytes.size()));
  dbf::Header fresh = dbf::parse_header(bytes, st.size, name());
  // Only these parts are taken over. The field descriptors stay, so positions in visible remain
  // usable.
  header.record_count = fresh.record_count;
  header.change_counter = fresh.change_counter;
  header.flags = fresh.flags;
  header.raw = std::move(fresh.raw);
  // Must precede rebuild_tags(), which would otherwise key the records from old pages.
  cache.clear();
  rebuild_tags();
  synced = now;
  // The file may now hold fewer records than before, in which case the current one is replaced by
  // the end position.
  if (!at_eof && recno <= count()) {
    record = seen_record(recno);
  } else {
    position_at_end();
  }
}

std::string Table::State::read_record(std::uint32_t r) {
  std::string bytes(header.record_length, '\0');
  cache.read(dbf, header.record_offset(r), bytes.data(), bytes.size());
  return bytes;
}

bool Table::State::is_deleted(std::uint32_t r) {
  char mark = dbf::kLive;
  cache.read(dbf, header.record_offset(r), &mark, 1);
  return mark == dbf::kDeleted;
}

void Table::State::write(std::uint64_t offset, std::string_view bytes) {
  // The file comes first, so a write that throws does not leave its bytes in the cache.
  dbf.write(offset, bytes);
  cache.wrote(offset, bytes);
}

// The counter rises at every call, so other opens notice a change that leaves size and count
// alone. It is also part of the index stamp, hence the dirty mark.
void Table::State::write_header() {
  ++header.change_counter;
  dbf::refresh_raw(header);
  write(0, std::string_view(header.raw).substr(0, 32));
  if (!tags.empty()) index_dirty = true;
}

void Table::State::rebuild_tags() {
  for (auto& tag : tags) {
    tag->clear();
    key_records(*tag);
  }
  rows_known = false;
  if (!tags.empty()) index_dirty = true;
}

void Table::State::append_records(const std::vector<std::string>& records) {
  if (records.empty()) return;
  std::string bytes;
  bytes.reserve(records.size() * header.record_length + 1);
  for (const auto& r : records) bytes += r;
  bytes += dbf::kEndOfFile;
  // With 10 records and 3 to add, the new ones are 11 to 13 and 13 becomes current. The header's
  // count rises only after the bytes are written, so a failed write adds no records to it.
  const std::uint32_t first = count() + 1;
  write(header.record_offset(first), bytes);
  header.record_count += static_cast<std::uint32_t>(records.size());
  write_header();
  for (auto& tag : tags)
    for (std::size_t i = 0; i < records.size(); ++i)
      tag->put(first + static_cast<std::uint32_t>(i), tag->maker().key(records[i]), records[i][0] != dbf::kDeleted);
  if (rows_known)
    for (const auto& r : records) rows.push_back(r[0] != dbf::kDeleted);
  recno = count();
  at_eof = at_bof = false;
  record = records.back();
}

void Table::State::save_index() {
  if (!index_dirty || tags.empty() || index_path.empty()) return;
  if (!old_index.empty()) {
    // The ".cdx" that an earlier version wrote gives way to the ".qvx": the flag that
    // announced it to other programs goes with it.
    if ((header.flags & dbf::kFlagStructuralIndex) != 0) {
      // The guard's end brings synced up to date with this header write, before the index stamp is
      // chosen below.
      WriteGuard guard(*this);
      header.flags &= static_cast<std::uint8_t>(~dbf::kFlagStructuralIndex);
      write_header();
    }
  }
  std::vector<const TagIndex*> list;
  for (const auto& t : tags) list.push_back(t.get());
  // A shared open uses the stamp its tags correspond to. A fresh one could vouch for another
  // open's writes that the tags lack.
  const IndexStamp stamp = mode == Mode::exclusive ? stamp_now() : synced;
  write_index_file(index_path, serialize_index(stamp, list));
  index_dirty = false;
  if (!old_index.empty()) {
    std::error_code ec;
    // Removed only after the new index has been written, so a failed write keeps the old file.
    std::filesystem::remove(old_index, ec);
    old_index.clear();
  }
}

void Table::State::position_on(std::uint32_t r) {
  recno = r;
  at_eof = false;
  at_bof = false;
  record = seen_record(r);
}

void Table::State::position_at_end() {
  recno = count() + 1;
  at_eof = true;
  record = dbf::blank_record(header);
}

void Table::State::register_open() { ++opens()[id]; }

// Call this before dbf is closed or id changes. Erasing at zero lets lock_for() take the mere
// presence of an id as "open here".
void Table::State::unregister_open() {
  if (!dbf.is_open()) return;
  auto it = opens().find(id);
  if (it != opens().end() && --it->second <= 0) opens().erase(it);
}

WriteGuard::WriteGuard(Table::State& s) : s_(s) {
  if (s_.mode == Mode::exclusive) return;
  s_.dbf.lock_wait(1);
  try {
    // Refreshing under the lock means no other guarded writer can slip in between. If it throws,
    // the destructor will not run for the unfinished object, so the lock is released here.
    s_.refresh();
  } catch (...) {
    s_.dbf.unlock(1);
    throw;
  }
}

WriteGuard::~WriteGuard() {
  if (s_.mode == Mode::exclusive) return;
  try {
    // Taken before unlocking, so the next writer's changes are not mistaken for ours. If it fails,
    // synced stays old and a later refresh can reload.
    s_.synced = s_.stamp_now();
  } catch (...) {
  }
  s_.dbf.unlock(1);
}

void recover_if_unused(const std::filesystem::path& table) {
  if (io::find(io::journal_of(table)).empty()) return;
  const std::filesystem::path found = io::find(table);
  if (found.empty()) {
    io::recover(io::journal_of(table));
    return;
  }
  io::File file = io::File::open(found);
  // The lock is held through file until recovery is done.
  if (!file.try_lock(io::File::Lock::exclusive, 0)) return;
  io::recover(io::journal_of(found));
}

// The first 32 bytes tell the header's length; a longer header is then read in full. Capping at
// the file size keeps a wrong length from asking for more memory than the file has bytes.
dbf::Header read_header(const io::File& file) {
  const std::uint64_t size = file.size();
  std::string bytes(32, '\0');
  bytes.resize(file.read(0, bytes.data(), bytes.size()));
  const std::size_t length = dbf::header_length(bytes);
  if (length > bytes.size()) {
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, size)));
    bytes.resize(file.read(0, bytes.data(), bytes.size()));
  }
  return dbf::parse_header(bytes, size, file.name());
}

void lock_for(io::File& file, Mode mode, const std::string& name) {
  const bool exclusive = mode == Mode::exclusive;
  if (file.try_lock(exclusive ? io::File::Lock::exclusive : io::File::Lock::shared, 0)) return;
  // The lock is tried first; the registry only decides whether the conflict is reported as this
  // program's or another's.
  if (opens().count(file.id()) != 0) desktop::raise(desktop::error::kFileInUse, "File \"" + name + "\" is in use.");
  if (exclusive)
    desktop::raise(desktop::error::kFileAccessDenied, "File access is denied: \"" + name + "\" is in use by another.");
  desktop::raise(desktop::error::kFileInUseByOther, "File \"" + name + "\" is in use by another.");
}

void require_exclusive(const Table::State& s, const char* what) {
  if (s.mode != Mode::exclusive)
    desktop::raise(desktop::error::kExclusiveRequired,
                   std::string("File \"") + s.name() + "\" must be opened exclusively to " + what + ".");
}

}  // namespace tables
