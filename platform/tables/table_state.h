// What an open table holds, shared by the files that implement Table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/tables/dbf_format.h"
#include "platform/tables/file_io.h"
#include "platform/tables/index_file.h"
#include "platform/tables/live_rows.h"
#include "platform/tables/memo_file.h"
#include "platform/tables/table.h"
#include "platform/tables/tag_index.h"

namespace tables {

// Pages of the table file read before, kept until a write changes them or another open
// of the table changes the file. When the cache is full, one page makes room for the next:
// the first, in a circular sweep, that was not read since the sweep last passed it.
class PageCache {
 public:
  void read(const io::File& file, std::uint64_t offset, char* out, std::size_t length);
  // Brings the kept pages in line with bytes just written at offset.
  void wrote(std::uint64_t offset, std::string_view bytes);
  void clear();

 private:
  static constexpr std::uint64_t kPage = 4096;
  static constexpr std::size_t kMaxPages = 16384;
  struct Slot {
    std::uint64_t page = 0;
    std::string bytes;  // shorter than kPage at the end of the file
    bool used = false;  // read since the sweep passed
    bool kept = false;  // holds a page
  };
  // The slot that the page of a miss goes into.
  std::size_t free_slot();
  std::vector<Slot> slots_;
  std::unordered_map<std::uint64_t, std::size_t> where_;  // page -> slot
  std::size_t hand_ = 0;
};

struct Table::State {
  std::filesystem::path path;
  Mode mode = Mode::shared;
  io::File dbf;
  io::FileId id;
  dbf::Header header;
  std::vector<Field> fields;         // the visible fields
  std::vector<std::size_t> visible;  // their positions among header.fields
  MemoFile memo;
  std::filesystem::path memo_path;
  std::filesystem::path index_path;  // where the tags are written
  bool structural = false;           // index_path is the table's own (".qvx")
  std::filesystem::path old_index;   // a ".cdx" of ours that the ".qvx" replaces when written
  std::vector<std::unique_ptr<TagIndex>> tags;
  bool index_dirty = false;
  TagIndex* order = nullptr;
  bool descending = false;
  // The live records in record order (table_rows.cpp), once rows_known; the tags' marks of
  // live records are right once it is, and kept so by every write.
  LiveRows rows;
  bool rows_known = false;
  std::uint32_t recno = 1;
  bool at_eof = true;
  bool at_bof = true;
  std::string record;  // the current record's bytes; empty values at the end
  IndexStamp synced;   // the file as this open last saw it
  PageCache cache;

  // Buffered changes (table_buffer.cpp): each changed record as first read and as changed.
  struct Change {
    std::string original;
    std::string changed;
  };
  bool buffering = false;
  std::map<std::uint32_t, Change> changes;
  std::set<std::uint32_t> record_locks;  // the records this open holds locked

  ~State();

  std::string name() const { return path.filename().string(); }
  std::uint32_t count() const { return header.record_count; }
  // The descriptor of a visible field; error 12 when there is none.
  const dbf::Descriptor& descriptor(std::string_view field) const;
  std::size_t position(std::string_view field) const;

  IndexStamp stamp_now() const;
  // For a shared open: takes in what another open wrote since this one last looked.
  void refresh();
  std::string read_record(std::uint32_t recno);
  // The record as this open sees it: its pending change, or what the file holds.
  std::string seen_record(std::uint32_t recno);
  bool is_deleted(std::uint32_t recno);
  // Writes the header's first bytes with the count and a new change counter.
  void write_header();
  void write(std::uint64_t offset, std::string_view bytes);
  // Gives the tag the key and the mark of every record.
  void key_records(TagIndex& tag);
  // Rebuilds every tag from the records; the live rows are read again when next asked for.
  void rebuild_tags();
  // Reads every record's deletion mark into rows and the tags, unless rows_known.
  void know_rows();
  // Record recno was marked live or deleted.
  void note_live(std::uint32_t recno, bool live);
  // Appends records (in the table's layout) in one write and keys them; the last one becomes
  // current. On a failed write the table keeps the records it had.
  void append_records(const std::vector<std::string>& records);
  // Writes the index file when tags changed.
  void save_index();
  void position_on(std::uint32_t recno);
  void position_at_end();
  void register_open();
  void unregister_open();
};

// While it lives, a shared open holds the writers' lock and has taken in the others'
// writes; afterwards it records the file as it left it.
class WriteGuard {
 public:
  explicit WriteGuard(Table::State& s);
  ~WriteGuard();
  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;

 private:
  Table::State& s_;
};

// Locks a table file opened for mode; a conflict raises 3, 108 or 1705 naming the file.
void lock_for(io::File& file, Mode mode, const std::string& name);
// Completes the moves that a crash left in the table's journal, unless the table is in use
// (then its user is making them).
void recover_if_unused(const std::filesystem::path& table);
// The header at the start of a table file.
dbf::Header read_header(const io::File& file);
// Raises error 110 unless the table is open exclusively.
void require_exclusive(const Table::State& s, const char* what);

}  // namespace tables
