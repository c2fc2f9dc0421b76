// One open local table: a DBF file (dbf_format.h), its memo file (memo_file.h) and its index
// file (index_file.h), with a record pointer.
//
// The record pointer stands on one record, or past the last one (end of table); it can
// also stand on the first record with the beginning of the table marked, after a move
// backwards from it. Moves follow the order set by a tag, or record order when none is set,
// and pass over deleted records while tables::hide_deleted() is on. Every write goes to the
// file at once and leaves it whole: a record, a header or a memo either lands or the file
// keeps what it had; packing and emptying write new files that then take the old names in
// one step (file_io.h); index files are written when the table closes. File names match
// without regard to case when a file is opened; files are created under the name given.
//
// Failures are run-time errors (desktop::RuntimeError) with the platform's numbers: 1 a
// missing file, 3 a file already open in this program, 108 a file open exclusively
// elsewhere, 1705 an exclusive open of a file open elsewhere (or no permission), 1707 a
// missing structural index file, 1429 a file whose content is not a table, memo or
// delimited text, and the numbers of desktop/errors.h for the rest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/field.h"
#include "platform/tables/tag.h"

namespace tables {

enum class Mode { shared, exclusive };

struct OpenOptions {
  // Exclusive refuses every other open of the file, in this program and in others, and
  // is refused while another holds it; shared opens coexist.
  Mode mode = Mode::shared;
  // The index file, into which build_tag() writes; empty for the table's own one (its name
  // with ".qvx", index_file.h). A file that does not exist yet holds no tags until some are
  // built. Another program's ".cdx" beside the table is never read nor written; a table
  // whose header announces one that is missing is error 1707.
  std::string index;
  // Tags that the index file must hold. When the file is missing or damaged, or lacks one
  // of them, they are built from the table (the file is written when the table closes).
  std::vector<TagDef> tags;
};

class Table {
 public:
  // Creates a table with the fields and opens it exclusively. An existing table of that name
  // (in any case) is replaced, with its memo file and own index file, unless it is
  // open: then error 3 or 1705. Field definitions that are not valid are error 9.
  static std::unique_ptr<Table> create(const std::string& path, const std::vector<Field>& fields);
  // Opens the table.
  static std::unique_ptr<Table> open(const std::string& path, const OpenOptions& options = {});

  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  // Closes the table; errors in writing the index file are lost here, so call close().
  ~Table();
  // Writes the index file and closes the files.
  void close();
  // Writes the index file and waits until the table's files are on the disk.
  void flush();

  const std::filesystem::path& path() const;
  Mode mode() const;

  // The fields in record order (system fields of other programs left out).
  const std::vector<Field>& fields() const;
  // True iff the table has the field (any case).
  bool has_field(std::string_view name) const;

  // Records in the table, deleted ones included.
  std::uint32_t record_count();
  // The current record's number (from 1); at the end of the table, record_count() + 1.
  std::uint32_t recno() const;
  bool eof() const;
  bool bof() const;
  // True iff the current record is marked deleted.
  bool deleted() const;

  void go_top();
  void go_bottom();
  // Moves n records in the current order (backwards for negative n). Moving past the last
  // record stops at the end of the table; moving before the first stops on it with bof()
  // true. At the end of the table, a move backwards goes to the last record.
  void skip(long n = 1);
  // Goes to record recno, deleted or not; a number that is no record is error 5.
  void go_to(std::uint32_t recno);

  // Where the record pointer stands, to put it back after a look at other records.
  struct Position {
    std::uint32_t recno = 0;
    bool eof = true;
    bool bof = true;
  };
  Position position() const;
  // Puts the pointer back where it stood; at the end of the table when that record is no
  // longer there.
  void restore(const Position& position);

  // Rows: the live records in the current order (a tag ascending or descending, or record
  // order), numbered from 0. Records marked deleted are never rows, whatever hide_deleted()
  // says. Each answer takes logarithmic time, after a first one that reads every record's
  // mark (a table this program created and filled has them already).
  // Live records in all.
  std::size_t live_count() const;
  // The record number at row; 0 past the last row.
  std::uint32_t record_at(std::size_t row) const;
  // The row of record recno; nullopt for a deleted record or a number that is no record.
  std::optional<std::size_t> row_of(std::uint32_t recno) const;

  // The current record's values; at the end of the table, the empty values. An unknown
  // field is error 12; an accessor of another kind than the field's error 9.
  Value value(std::string_view field) const;
  std::string text(std::string_view field) const;  // text or memo field, blanks kept
  double number(std::string_view field) const;     // number, floating or integer field
  bool logical(std::string_view field) const;
  values::Date date(std::string_view field) const;
  values::DateTime datetime(std::string_view field) const;

  // Appends a record with every field empty and makes it current.
  void append_blank();
  // Appends a record with the given values (the other fields empty) and makes it current.
  void append(const Values& values);
  // Sets fields of the current record, in one write. A text longer than its field is cut
  // to its width; a number that does not fit is error 39. At the end of the table: error 5.
  void replace(std::string_view field, const Value& value);
  void replace(const Values& values);
  // Marks the current record deleted, or live again. At the end of the table: error 5.
  void mark_deleted();
  void recall();
  // Removes the deleted records, and the memo space of every record, and goes to the top.
  // Needs the table opened exclusively (error 110). Buffered changes are written first.
  void pack();
  // Removes every record, and drops buffered changes. Needs the table opened exclusively
  // (error 110).
  void zap();

  // Builds the tag from the table's records into the index file (replacing a tag of that
  // name) and keeps it up to date from then on. Unknown fields: error 12.
  void build_tag(const TagDef& tag);
  // The names of the index file's tags.
  std::vector<std::string> tag_names() const;
  // Orders the moves by the tag (ascending or descending); an empty name restores record
  // order. An unknown tag is error 1683. The current record stays current.
  void set_order(std::string_view tag, bool descending = false);
  // The tag of the current order; empty in record order.
  std::string order() const;
  // True iff the current order is descending.
  bool descending() const;
  // Goes to the first record in the current order whose key begins with key (a text,
  // padded as the tag's parts are); returns whether there is one, and otherwise goes to the
  // end of the table. Needs an order (error 1683 without one).
  bool seek(std::string_view key);

  // Goes to the first record, in the current order, for which the predicate is true;
  // returns whether there was one (otherwise the pointer is at the end of the table).
  bool locate(const std::function<bool(const Table&)>& predicate);
  // The same, from the record after the current one.
  bool continue_locate(const std::function<bool(const Table&)>& predicate);
  // True iff the predicate is true for any record (passing over deleted ones as moves do);
  // the record pointer stays where it is.
  bool any_of(const std::function<bool(const Table&)>& predicate);

  // Appends the records of a delimited text file (delimited.h). A malformed line is error
  // 1429 naming the file and the line, and then no record of the file is appended.
  void append_from_text(const std::string& path);
  // Writes the records, in the current order, to a text file: one line per record ended by
  // CR LF, each field at its full width as the table stores it (integers in 11 characters,
  // date-times as yyyymmddhhmmss), no delimiter, memo fields left out; Windows-1252. An
  // older file of that name is replaced.
  void copy_to_text(const std::string& path);
  // Writes the records, in the current order or sorted by the key, into a new table of the
  // same fields (memo texts included), replacing a table of that name.
  void copy_to(const std::string& path, const std::vector<KeyPart>& sort_by = {});

  // Buffered changes. While buffering is on, replace() keeps its changes in memory instead
  // of writing them: this open's moves and reads show them, the file and other opens do
  // not, until write_buffer() writes them or revert_buffer() drops them. append(),
  // mark_deleted() and recall() write at once, buffered or not. close() writes pending
  // changes first; when that fails the table still closes, the changes are lost and the
  // error is raised.
  // Turning buffering off writes the pending changes first.
  void set_buffering(bool on);
  bool buffering() const;
  // The records with pending changes, in ascending record number.
  std::vector<std::uint32_t> changed_records() const;
  // The current record's field as this open first read it before its pending change; the
  // stored value when the record has none. At the end of the table, the empty value.
  Value old_value(std::string_view field);
  // The current record's field as the file holds it now, with what other opens wrote.
  Value stored_value(std::string_view field);
  // Writes every pending change, then releases this open's record locks. Nothing is
  // written when a changed record is locked by another open (error 109) or, unless force,
  // when another open changed it since this one first read it (error 1585, naming the
  // record); the changes and the locks then stay.
  void write_buffer(bool force = false);
  // Drops every pending change and releases this open's record locks.
  void revert_buffer();

  // Record locks, seen by every open of the table in this program and in others (advisory
  // locks on the file). A record locked by one open cannot be written by another: replace(),
  // mark_deleted() and recall() of another open raise error 109, and so does its
  // write_buffer(). Locks stay until unlocked, until write_buffer() or revert_buffer(), or
  // until the table closes.
  // Locks the record; true when this open holds the lock (also when it held it already),
  // false when another open holds it. A number that is no record is error 5.
  bool lock_record(std::uint32_t recno);
  void unlock_record(std::uint32_t recno);
  void unlock_records();
  // The records this open holds locked, ascending.
  std::vector<std::uint32_t> locked_records() const;

  struct State;

 private:
  explicit Table(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

// Erases a table that is not open: its file, its memo file and its index file (its own
// ".qvx" when index is empty), those that exist.
void erase_table(const std::string& path, const std::string& index = "");
// Gives the table from (with its memo file and its index file) the names of the table to
// (with its memo and index files), replacing them, as one step that a crash cannot leave
// half done: the next open of to finds either the old files or the new ones. Neither table
// may be open. An empty index names the own index file (".qvx").
void move_table(const std::string& from, const std::string& to, const std::string& from_index = "",
                const std::string& to_index = "");

}  // namespace tables
