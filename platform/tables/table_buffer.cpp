/*
 * Holds pending record changes in memory and writes them to the file together, with record locks
 * to keep other opens out. A changed record is kept in two images, its bytes at the first change
 * and its bytes now; reads through seen_record() get the second, and the conflict check in
 * write_buffer() compares the first with the file. Locks taken by lock_record() are listed in
 * record_locks and last until released, while those a single write needs are taken and dropped
 * around it.
 */
#include "platform/tables/table_buffer.h"

#include "platform/desktop/errors.h"
#include "platform/values/code_page.h"
#include "platform/values/cp1252.h"

namespace tables {
namespace {

constexpr int kFirstRecordSlot = 16;

[[noreturn]] void record_in_use(const Table::State& s, std::uint32_t recno) {
  desktop::raise(desktop::error::kRecordInUse,
                 "Record " + std::to_string(recno) + " of \"" + s.name() + "\" is in use by another.");
}

// The field's value in a record's bytes.
Value value_in(Table::State& s, const std::string& record, std::string_view field) {
  // A memo field's bytes in the record only name a block, so the text comes from the memo file and
  // is then converted to UTF-8.
  const auto& d = s.descriptor(field);
  if (d.field.type != FieldType::memo) return dbf::decode(d, record);
  return values::code_page_to_utf8(s.memo.read(dbf::memo_block(d, record, s.name())), d.code_page);
}

void require_record(const Table::State& s, std::uint32_t recno) {
  if (recno < 1 || recno > s.count())
    desktop::raise(desktop::error::kRecordOutOfRange,
                   "Record is out of range: \"" + s.name() + "\" has no record " + std::to_string(recno) + ".");
}

}  // namespace

// Record numbers start at 1, so record 1 takes slot 17 and record 5 slot 21.
int record_lock_slot(std::uint32_t recno) { return kFirstRecordSlot + static_cast<int>(recno); }

RecordWriteLock::RecordWriteLock(Table::State& s, std::uint32_t recno) : s_(s), recno_(recno) {
  // A lock this open already holds leaves taken_ false, so the destructor does not release a lock
  // that must outlast this write.
  if (s_.record_locks.count(recno) != 0) return;
  if (!s_.dbf.try_lock(io::File::Lock::exclusive, record_lock_slot(recno))) record_in_use(s_, recno);
  taken_ = true;
}

RecordWriteLock::~RecordWriteLock() {
  if (taken_) s_.dbf.unlock(record_lock_slot(recno_));
}

void keep_change(Table::State& s, std::uint32_t recno, std::string record) {
  auto [it, added] = s.changes.try_emplace(recno);
  // Only the first change reads the original; later ones replace just the changed image, so
  // old_value() and the conflict check still refer to the state before the first.
  if (added) it->second.original = s.read_record(recno);
  it->second.changed = std::move(record);
}

void note_mark(Table::State& s, std::uint32_t recno, char mark) {
  const auto it = s.changes.find(recno);
  if (it == s.changes.end()) return;
  // Byte 0 is the deletion mark. Both images take it, so neither shows a mark older than the
  // file's.
  it->second.original[0] = mark;
  it->second.changed[0] = mark;
}

std::string Table::State::seen_record(std::uint32_t r) {
  const auto it = changes.find(r);
  return it != changes.end() ? it->second.changed : read_record(r);
}

void Table::set_buffering(bool on) {
  // When this raises, buffering stays on and the pending changes are kept.
  if (!on) write_buffer();
  s_->buffering = on;
}

bool Table::buffering() const { return s_->buffering; }

std::vector<std::uint32_t> Table::changed_records() const {
  std::vector<std::uint32_t> list;
  for (const auto& [recno, change] : s_->changes) list.push_back(recno);
  return list;
}

Value Table::old_value(std::string_view field) {
  State& s = *s_;
  if (s.at_eof) return value(field);
  const auto it = s.changes.find(s.recno);
  if (it == s.changes.end()) return stored_value(field);
  return value_in(s, it->second.original, field);
}

Value Table::stored_value(std::string_view field) {
  State& s = *s_;
  s.refresh();
  if (s.at_eof) return value(field);
  // read_record() is used rather than seen_record(), which would return the pending change.
  return value_in(s, s.read_record(s.recno), field);
}

void Table::write_buffer(bool force) {
  State& s = *s_;
  if (s.changes.empty()) {
    unlock_records();
    return;
  }
  // Every changed record locked first, so that nothing is written unless all of it is.
  std::vector<std::uint32_t> taken;
  // Releases only the locks taken by this call; those in record_locks stay when the write fails.
  const auto let_go = [&] {
    for (const std::uint32_t r : taken) s.dbf.unlock(record_lock_slot(r));
  };
  for (const auto& [recno, change] : s.changes) {
    if (s.record_locks.count(recno) != 0) continue;
    if (!s.dbf.try_lock(io::File::Lock::exclusive, record_lock_slot(recno))) {
      let_go();
      record_in_use(s, recno);
    }
    taken.push_back(recno);
  }
  try {
    WriteGuard guard(s);
    // The fields decide; the deletion mark is written at once by whoever sets it, and the
    // file's mark stays.
    if (!force)
      for (const auto& [recno, change] : s.changes)
        if (s.read_record(recno).compare(1, std::string::npos, change.original, 1) != 0)
          desktop::raise(desktop::error::kUpdateConflict, "Record " + std::to_string(recno) + " of \"" + s.name() +
                                                              "\" was changed by another since it was read.");
    for (auto& [recno, change] : s.changes) {
      // The file's current mark wins: if another open deleted the record meanwhile, it stays
      // deleted and its tags are told so.
      change.changed[0] = s.read_record(recno)[0];
      s.write(s.header.record_offset(recno), change.changed);
      for (auto& tag : s.tags) tag->put(recno, tag->maker().key(change.changed), change.changed[0] != dbf::kDeleted);
    }
    s.write_header();
  } catch (...) {
    let_go();
    throw;
  }
  let_go();
  s.changes.clear();
  unlock_records();
  if (!s.at_eof) s.record = s.read_record(s.recno);
}

void Table::revert_buffer() {
  State& s = *s_;
  s.changes.clear();
  unlock_records();
  s.refresh();
  // The current record's bytes are held apart from the changes, so they are read again to lose the
  // dropped values.
  if (!s.at_eof) s.record = s.read_record(s.recno);
}

bool Table::lock_record(std::uint32_t recno) {
  State& s = *s_;
  s.refresh();
  require_record(s, recno);
  if (s.record_locks.count(recno) != 0) return true;
  // A lock held elsewhere is an ordinary answer here, not an error as in RecordWriteLock.
  if (!s.dbf.try_lock(io::File::Lock::exclusive, record_lock_slot(recno))) return false;
  s.record_locks.insert(recno);
  return true;
}

void Table::unlock_record(std::uint32_t recno) {
  State& s = *s_;
  if (s.record_locks.erase(recno) != 0) s.dbf.unlock(record_lock_slot(recno));
}

void Table::unlock_records() {
  State& s = *s_;
  for (const std::uint32_t r : s.record_locks) s.dbf.unlock(record_lock_slot(r));
  s.record_locks.clear();
}

std::vector<std::uint32_t> Table::locked_records() const { return {s_->record_locks.begin(), s_->record_locks.end()}; }

}  // namespace tables
