// What the files that implement Table share of buffered changes and record locks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/tables/table_state.h"

namespace tables {

// The lock slot of a record (file_io.h): past the slots of the opens and the writers.
int record_lock_slot(std::uint32_t recno);

// While it lives, no other open can lock the record: one write by an open that does not
// hold the record's lock. Raises error 109 when another open holds it.
class RecordWriteLock {
 public:
  RecordWriteLock(Table::State& s, std::uint32_t recno);
  ~RecordWriteLock();
  RecordWriteLock(const RecordWriteLock&) = delete;
  RecordWriteLock& operator=(const RecordWriteLock&) = delete;

 private:
  Table::State& s_;
  std::uint32_t recno_;
  bool taken_ = false;
};

// Keeps record (the bytes of record recno with a change) as the record's pending change.
void keep_change(Table::State& s, std::uint32_t recno, std::string record);

// A deletion mark just written: a pending change of the record carries it too.
void note_mark(Table::State& s, std::uint32_t recno, char mark);

}  // namespace tables
