// The Table operations that write whole files: packing and emptying, importing delimited
// text, exporting fixed-width text and copies, and erasing and moving tables.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/desktop/errors.h"
#include "platform/desktop/files.h"
#include "platform/tables/delimited.h"
#include "platform/tables/table.h"
#include "platform/tables/table_state.h"
#include "platform/values/cp1252.h"
#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace tables {
namespace {

using State = Table::State;

// A threshold, not a limit: it is tested after a record is added, so a batch can exceed it by up
// to one record.
constexpr std::size_t kChunk = 1 << 20;

// Appends to the whole name instead of replacing the extension, so "a.dbf" and "a.fpt" get
// different staged names, "a.dbf.qvnew" and "a.fpt.qvnew", in the directory of the final file.
fs::path staged_name(const fs::path& path) {
  fs::path p = path;
  p += ".qvnew";
  return p;
}

// Writes new table and memo files holding the live records (none when keep is false) and
// gives them the table's names in one step.
void rewrite(State& s, bool keep) {
  const fs::path staged = staged_name(s.path);
  const fs::path memo_staged = s.memo_path.empty() ? fs::path() : staged_name(s.memo_path);
  try {
    io::File out = io::File::create(staged);
    // Requested while the file still has its staged name, because this same handle becomes s.dbf
    // below.
    out.try_lock(io::File::Lock::exclusive, 0);
    MemoFile memo_out;
    if (!memo_staged.empty()) memo_out = MemoFile::create(memo_staged);
    dbf::Header h = s.header;
    h.record_count = 0;
    std::uint64_t offset = h.header_length;
    std::string buffer;
    // With keep false the loop ends before its first read, so only a header with count 0 and the
    // end mark are written.
    for (std::uint32_t r = 1; keep && r <= s.count(); ++r) {
      std::string record = s.read_record(r);
      if (record[0] == dbf::kDeleted) continue;
      for (const auto& d : h.fields) {
        if (d.field.type != FieldType::memo) continue;
        // A block number is only valid in the memo file it came from, so the text is written to
        // the new memo and the record gets the new number. Text of deleted records is not carried
        // over.
        const std::string text = s.memo.read(dbf::memo_block(d, record, s.name()));
        dbf::set_memo_block(d, memo_out.write(text), record);
      }
      buffer += record;
      ++h.record_count;
      if (buffer.size() >= kChunk) {
        out.write(offset, buffer);
        offset += buffer.size();
        buffer.clear();
      }
    }
    // The end mark directly follows the last record. With a 296-byte header and three live 50-byte
    // records it lands at offset 446.
    buffer += dbf::kEndOfFile;
    out.write(offset, buffer);
    // Going past the old counter makes the new file's stamp differ from the old one even when size
    // and count are equal.
    h.change_counter = s.header.change_counter + 1;
    dbf::refresh_raw(h);
    // The header goes in after the records because the count is known only now.
    out.write(0, h.raw);
    // Both new files are synced before the moves, so the table's names are not given to data still
    // waiting to reach the disk.
    out.sync();
    std::vector<io::Move> moves;
    if (memo_out.is_open()) {
      memo_out.file().sync();
      moves.push_back({memo_staged, s.memo_path});
    }
    moves.push_back({staged, s.path});
    io::replace_files(io::journal_of(s.path), moves);

    // The registry is keyed by s.id, so the old id must be taken out before s.dbf and s.id change
    // to the new file's.
    s.unregister_open();
    s.dbf = std::move(out);
    s.dbf.set_path(s.path);
    s.id = s.dbf.id();
    s.register_open();
    if (memo_out.is_open()) {
      s.memo = std::move(memo_out);
      s.memo.file().set_path(s.memo_path);
    }
    // Replaced only now, because the loop above needs the old count and record positions to read
    // the old file.
    s.header = std::move(h);
  } catch (...) {
    // The error_code form of remove does not throw, so the first failure is the one that reaches
    // the caller.
    std::error_code ec;
    fs::remove(staged, ec);
    if (!memo_staged.empty()) fs::remove(memo_staged, ec);
    throw;
  }
  // The cached pages belong to the old file. They must go before rebuild_tags(), which reads the
  // records through the cache.
  s.cache.clear();
  s.rebuild_tags();
  s.synced = s.stamp_now();
}

// Returns the whole file with its line ends untouched, and leaves the path that was located in
// found, which callers use for messages.
std::string read_text_file(const std::string& path, fs::path& found) {
  found = io::find(path);
  if (found.empty())
    desktop::raise(desktop::error::kFileNotFound,
                   "File \"" + fs::path(path).filename().string() + "\" does not exist.");
  std::ifstream in(found, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  // Copying an empty file sets the fail state of out, not of in, so an empty file gives an empty
  // string. A file that could not be opened is caught here.
  if (!in && !in.eof())
    desktop::raise(desktop::error::kFileReadError, "Cannot read \"" + found.filename().string() + "\".");
  return out.str();
}

// The field as a fixed-width text line shows it.
std::string fixed_width(const dbf::Descriptor& d, const std::string& record) {
  const std::string_view bytes = std::string_view(record).substr(d.offset, static_cast<std::size_t>(d.field.width));
  switch (d.field.type) {
    case FieldType::integer: return values::number_to_plain_text(std::get<double>(dbf::decode(d, record)), 11, 0);
    case FieldType::datetime: {
      const auto t = std::get<values::DateTime>(dbf::decode(d, record));
      // An empty value takes the same 14 columns as a filled one, so later fields stay in place. 5
      // March 2024, 14:07:09 becomes 20240305140709.
      if (t.empty()) return std::string(14, ' ');
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.date.year, t.date.month, t.date.day, t.hour,
                    t.minute, t.second);
      return buf;
    }
    case FieldType::logical: return std::get<bool>(dbf::decode(d, record)) ? "T" : "F";
    default: {
      // The stored bytes already have the field's width. Zero bytes become spaces one for one,
      // which keeps that width.
      std::string text(bytes);
      for (char& c : text)
        if (c == '\0') c = ' ';
      return text;
    }
  }
}

// Checks that the table at path is open nowhere; keeps it locked while the returned file lives.
io::File lock_unused(const fs::path& found) {
  // No file means nothing to lock, so callers can pass the result of a failed search without a
  // test of their own.
  if (found.empty()) return {};
  io::File file = io::File::open(found);
  lock_for(file, Mode::exclusive, found.filename().string());
  return file;
}

// An empty index name stands for the table's own index, found beside it under the same stem.
fs::path index_of(const fs::path& table, const std::string& index) {
  return index.empty() ? io::with_extension(table, kOwnIndexExtension) : fs::path(index);
}

}  // namespace

void Table::pack() {
  require_exclusive(*s_, "pack it");
  write_buffer();  // pending changes name records by the numbers that packing changes
  rewrite(*s_, true);
  // Old positions no longer hold: with record 2 of 5 deleted, the former record 5 is now record 4.
  go_top();
}

void Table::zap() {
  require_exclusive(*s_, "empty it");
  revert_buffer();  // the records the changes were for are going
  rewrite(*s_, false);
  go_top();
}

// Parsing comes before the guard, so text that fails to parse leaves the table untouched, and
// other writers wait only for the append itself.
void Table::append_from_text(const std::string& path) {
  fs::path found;
  const std::string text = read_text_file(path, found);
  const std::vector<std::string> records = parse_delimited(text, s_->header, found.filename().string());
  // The guard refreshes the record count, so the new records go after those another open has added
  // meanwhile.
  WriteGuard guard(*s_);
  s_->append_records(records);
}

// Builds the whole text in memory, one line per record without separators between fields and
// without memo fields. It moves the current record and leaves the table at its end.
void Table::copy_to_text(const std::string& path) {
  std::string out;
  for (go_top(); !eof(); skip(1)) {
    for (const std::size_t i : s_->visible) {
      const auto& d = s_->header.fields[i];
      if (d.field.type != FieldType::memo) out += fixed_width(d, s_->record);
    }
    out += "\r\n";
  }
  fs::path staged = fs::path(path);
  // The process id keeps two programs exporting to the same path from sharing a staged file.
  staged += "." + std::to_string(getpid()) + ".qvnew";
  try {
    io::File file = io::File::create(staged);
    file.write(0, out);
    file.sync();
  } catch (...) {
    std::error_code ec;
    fs::remove(staged, ec);
    throw;
  }
  // The text takes its final name only once it is fully written and synced, so a failed write
  // leaves an earlier file at path as it was.
  desktop::rename_file(staged.string(), path);
}

// Collects the record numbers first, in the table's current order, then sorts them if asked and
// copies record by record.
void Table::copy_to(const std::string& path, const std::vector<KeyPart>& sort_by) {
  std::vector<std::uint32_t> order;
  for (go_top(); !eof(); skip(1)) order.push_back(s_->recno);
  if (!sort_by.empty()) {
    const KeyMaker maker(TagDef{"sort", sort_by}, s_->header.fields);
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    // Each key is made once, not at every comparison. The stable sort leaves records with equal
    // keys in the order they were visited.
    for (const auto r : order) keyed.emplace_back(maker.key(s_->read_record(r)), r);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  }
  auto target = Table::create(path, fields());
  State& t = *target->s_;
  std::vector<std::string> records;
  std::size_t bytes = 0;
  for (const auto r : order) {
    const std::string source = s_->read_record(r);
    // Starting from a blank record gives target bytes that no visible field covers a defined
    // value.
    std::string record = dbf::blank_record(t.header);
    record[0] = dbf::kLive;
    for (std::size_t k = 0; k < s_->visible.size(); ++k) {
      const auto& from = s_->header.fields[s_->visible[k]];
      // The k-th visible field of both tables is the same field, but its position and offset can
      // differ because the source's hidden fields are not passed to create().
      const auto& to = t.header.fields[t.visible[k]];
      if (from.field.type == FieldType::memo) {
        dbf::set_memo_block(to, t.memo.write(s_->memo.read(dbf::memo_block(from, source, s_->name()))), record);
      } else {
        record.replace(to.offset, static_cast<std::size_t>(to.field.width), source, from.offset,
                       static_cast<std::size_t>(from.field.width));
      }
    }
    bytes += record.size();
    records.push_back(std::move(record));
    if (bytes >= kChunk) {
      t.append_records(records);
      records.clear();
      bytes = 0;
    }
  }
  // The remainder may be empty, which append_records() accepts by returning at once.
  t.append_records(records);
  target->close();
}

void erase_table(const std::string& path, const std::string& index) {
  // Recovery comes before the search because finishing an interrupted move can change which files
  // exist.
  recover_if_unused(path);
  const fs::path found = io::find(path);
  // Must stay alive to the end of the function: it keeps other opens out while the files go.
  const io::File held = lock_unused(found);
  const fs::path table = found.empty() ? fs::path(path) : found;
  desktop::erase_file(table.string());
  desktop::erase_file(io::with_extension(table, ".fpt").string());
  desktop::erase_file(index_of(table, index).string());
}

void move_table(const std::string& from, const std::string& to, const std::string& from_index,
                const std::string& to_index) {
  recover_if_unused(from);
  recover_if_unused(to);
  const fs::path source = io::find(from);
  if (source.empty())
    desktop::raise(desktop::error::kFileNotFound,
                   "File \"" + fs::path(from).filename().string() + "\" does not exist.");
  const io::File held_source = lock_unused(source);
  const fs::path old_target = io::find(to);
  const io::File held_target = lock_unused(old_target);
  const fs::path target(to);

  std::vector<io::Move> moves;
  // Each companion file comes along, or the target's own goes when the source has none.
  const auto companion = [&](const fs::path& mine, const fs::path& theirs) {
    const fs::path have = io::find(mine), old = io::find(theirs);
    // A move with an empty source removes its target. It is also needed when the existing file's
    // name is spelled differently, say "NEW.FPT" for "new.fpt", since moving onto the new spelling
    // would not replace it.
    if (!old.empty() && (have.empty() || old.filename() != theirs.filename())) moves.push_back({{}, old});
    if (!have.empty()) moves.push_back({have, theirs});
  };
  companion(io::with_extension(source, ".fpt"), io::with_extension(target, ".fpt"));
  companion(index_of(source, from_index), index_of(target, to_index));
  if (!old_target.empty() && old_target.filename() != target.filename()) moves.push_back({{}, old_target});
  moves.push_back({source, target});
  // All moves share one journal named after the target, so recover_if_unused() on the target can
  // complete them as a set.
  io::replace_files(io::journal_of(target), moves);
}

}  // namespace tables
