/*
 * Carries out the work on one open table: opening and creating it, moving through its records,
 * reading and changing fields, and searching. The methods share one State, which holds the files,
 * header, tags, chosen order and a copy of the current record. Movement picks a record number, by
 * number or through the chosen tag, passes over hidden records and then has State position on it;
 * the field readers decode the copy. Changes go through a write guard, then to the file or the
 * buffer, and the tags are kept in step. Closing writes the buffer and the index before the files
 * are let go.
 */
#include "platform/tables/table.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/desktop/errors.h"
#include "platform/tables/table_buffer.h"
#include "platform/tables/table_state.h"
#include "platform/tables/tables.h"
#include "platform/values/code_page.h"
#include "platform/values/cp1252.h"
#include "platform/values/text.h"

namespace fs = std::filesystem;

namespace tables {
namespace {

using State = Table::State;

void load_fields(State& s) {
  s.fields.clear();
  s.visible.clear();
  for (std::size_t i = 0; i < s.header.fields.size(); ++i) {
    if (s.header.fields[i].hidden) continue;
    s.fields.push_back(s.header.fields[i].field);
    // Hidden header fields are left out of the public list, so visible maps a public position to
    // its header position: if header field 1 of 0 to 2 is hidden, visible is {0, 2}.
    s.visible.push_back(i);
  }
}

// dBase III and IV tables keep their memos in a ".dbt" file, of a form this program does
// not read; FoxPro tables in an ".fpt" file.
bool dbase_memo(const dbf::Header& h) { return h.version == 0x83 || h.version == 0x8B || h.version == 0xCB; }

void open_memo(State& s) {
  if (!s.header.has_memo()) return;
  // This comes before the search for an ".fpt", so that a dBase table gets an error naming its own
  // memo file, with a different one when that file is absent.
  if (dbase_memo(s.header)) {
    const fs::path dbt = io::with_extension(s.path, ".dbt");
    if (io::find(dbt).empty())
      desktop::raise(desktop::error::kFileNotFound, "Memo file \"" + dbt.filename().string() + "\" does not exist.");
    desktop::raise(desktop::error::kInvalidData, "Memo file \"" + dbt.filename().string() +
                                                     "\" is a dBase memo file, which this program does not read.");
  }
  const fs::path want = io::with_extension(s.path, ".fpt");
  const fs::path found = io::find(want);
  if (found.empty())
    desktop::raise(desktop::error::kFileNotFound, "Memo file \"" + want.filename().string() + "\" does not exist.");
  s.memo_path = found;
  s.memo = MemoFile(io::File::open(found));
}

std::string read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) desktop::raise(desktop::error::kFileReadError, "Cannot read \"" + path.filename().string() + "\".");
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TagIndex& put_tag(State& s, const TagDef& def) {
  auto tag = std::make_unique<TagIndex>(def, s.header.fields);
  // The new tag is keyed in full before it replaces one of the same name, so an error while keying
  // leaves the old tag and the order in place.
  s.key_records(*tag);
  s.index_dirty = true;
  for (auto& t : s.tags) {
    if (!values::iequals(t->def().name, def.name)) continue;
    // The order is a bare pointer into tags; it must move to the new tag before the assignment
    // below destroys the old one.
    if (s.order == t.get()) s.order = tag.get();
    t = std::move(tag);
    return *t;
  }
  s.tags.push_back(std::move(tag));
  return *s.tags.back();
}

// Takes the tags from the index file, trusting its keys only when they belong to the table
// as it is, and builds what the opener asks for and the file cannot give.
void load_index(State& s, const OpenOptions& o) {
  s.structural = o.index.empty();
  const fs::path want = s.structural ? io::with_extension(s.path, kOwnIndexExtension) : fs::path(o.index);
  fs::path found = io::find(want);
  // When no file is found, the wanted name is kept as the index path of the table.
  s.index_path = found.empty() ? want : found;
  std::optional<SavedIndex> saved;
  if (!found.empty()) saved = parse_index(read_whole(found));
  const std::string index_name = s.index_path.filename().string();
  if (s.structural) {
    // A ".cdx" beside the table is another program's, never touched, unless an earlier
    // version of this program wrote it.
    const fs::path compound = io::find(io::with_extension(s.path, kCompoundIndexExtension));
    const bool flagged = (s.header.flags & dbf::kFlagStructuralIndex) != 0;
    if (!compound.empty() && is_own_index(read_whole(compound))) {
      // The old file is remembered even when a ".qvx" exists, but its tags are read just when
      // there is none.
      s.old_index = compound;
      if (found.empty()) {
        saved = parse_index(read_whole(compound));
        found = compound;
      }
    } else if (compound.empty() && flagged && found.empty() && o.tags.empty()) {
      // Raised when the header promises a structural index, neither index file exists and the
      // opener gives no tags to build.
      desktop::raise(desktop::error::kStructuralIndexMissing,
                     "Structural index file \"" + io::with_extension(s.path, kCompoundIndexExtension).filename().string() +
                         "\" is missing.");
    }
  }
  if (!saved && o.tags.empty()) {
    // Without definitions from the opener, an unreadable index file is an error, while no file at
    // all means a table without tags. With definitions, an unreadable file is passed over and the
    // tags are built from them.
    if (!found.empty())
      desktop::raise(desktop::error::kInvalidData,
                     "Index file \"" + found.filename().string() + "\" is damaged or not an index file of this program.");
    return;
  }
  if (saved) {
    const IndexStamp now = s.stamp_now();
    for (auto& t : saved->tags) {
      std::unique_ptr<TagIndex> tag;
      try {
        tag = std::make_unique<TagIndex>(t.def, s.header.fields);
      } catch (const desktop::RuntimeError&) {
        // The tag is dropped, and marking the index dirty records that the file's list of tags is
        // out of date.
        s.index_dirty = true;  // the table no longer has the tag's fields
        continue;
      }
      // The saved keys are used when the stamp matches, the key length is what the definition
      // gives now, and there is one entry for each record.
      bool trusted = saved->stamp == now && t.key_length == tag->maker().length() && t.entries.size() == s.count();
      for (auto& [recno, key] : t.entries) {
        if (!trusted) break;
        if (recno == 0 || recno > s.count())
          trusted = false;
        else
          tag->put(recno, key, true);  // the marks are read when rows are first asked for
      }
      // The size is compared again because a repeated record number replaces its earlier key:
      // entries 1, 2, 2 for three records pass the first count but leave two keys. A tag partly
      // filled before trust was lost is cleared and keyed from the table.
      if (!trusted || tag->size() != s.count()) {
        tag->clear();
        s.key_records(*tag);
        s.index_dirty = true;
      }
      s.tags.push_back(std::move(tag));
    }
  }
  for (const auto& def : o.tags) {
    bool have = false;
    // The whole definition is compared, not just the name, so a saved tag of the same name but
    // another definition is replaced by put_tag().
    for (const auto& t : s.tags) have = have || t->def() == def;
    if (!have) put_tag(s, def);
  }
}

std::uint32_t first_in_order(State& s) {
  // Without a tag the order is that of record numbers, and descending plays no part. With one, a
  // descending order is the same tag walked from its other end.
  if (!s.order) return s.count() > 0 ? 1 : 0;
  return s.descending ? s.order->last() : s.order->first();
}

std::uint32_t last_in_order(State& s) {
  if (!s.order) return s.count();
  return s.descending ? s.order->first() : s.order->last();
}

std::uint32_t after(State& s, std::uint32_t r) {
  if (!s.order) return r < s.count() ? r + 1 : 0;
  return s.descending ? s.order->previous(r) : s.order->next(r);
}

std::uint32_t before(State& s, std::uint32_t r) {
  // The upper bound gives 0 for a number past the last record, as the lower one does for record 1.
  if (!s.order) return r > 1 && r <= s.count() ? r - 1 : 0;
  return s.descending ? s.order->next(r) : s.order->previous(r);
}

bool hidden(State& s, std::uint32_t r) { return hide_deleted() && s.is_deleted(r); }

std::uint32_t visible_from(State& s, std::uint32_t r, bool forward) {
  while (r != 0 && hidden(s, r)) r = forward ? after(s, r) : before(s, r);
  return r;
}

[[noreturn]] void no_record(const State& s) {
  desktop::raise(desktop::error::kRecordOutOfRange,
                 "Record is out of range: \"" + s.name() + "\" is at its end, with no current record.");
}

[[noreturn]] void wrong_kind(const dbf::Descriptor& d, const char* kind) {
  desktop::raise(desktop::error::kDataTypeMismatch,
                 "Data type mismatch: field \"" + d.field.name + "\" is not " + kind + ".");
}

// Writes the values into record; marks the fields written in changed.
void set_values(State& s, std::string& record, const Values& vals, std::vector<bool>& changed) {
  // Memo texts are held back until the other values have been encoded, so that a value of the
  // wrong type raises its error before anything is added to the memo file.
  std::vector<std::pair<const dbf::Descriptor*, const std::string*>> memos;
  for (const auto& [name, value] : vals) {
    const std::size_t pos = s.position(name);
    const auto& d = s.header.fields[pos];
    changed[pos] = true;
    if (d.field.type == FieldType::memo) {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) wrong_kind(d, "given a text");
      memos.emplace_back(&d, text);
    } else {
      dbf::encode(d, value, record);
    }
  }
  for (const auto& [d, text] : memos) dbf::set_memo_block(*d, s.memo.write(dbf::text_bytes(*d, *text)), record);
}

// Writes the current record's deletion mark.
void set_mark(State& s, char mark) {
  if (s.at_eof) no_record(s);
  RecordWriteLock lock(s, s.recno);
  WriteGuard guard(s);
  // Tested again once the lock and the guard are held, so that the write relies on the position as
  // it stands then.
  if (s.at_eof) no_record(s);
  s.write(s.header.record_offset(s.recno), std::string(1, mark));
  s.write_header();
  note_mark(s, s.recno, mark);
  s.note_live(s.recno, mark != dbf::kDeleted);
  // The copy of the current record is changed as well, so that deleted() answers correctly without
  // another read.
  s.record[0] = mark;
}

}  // namespace

Table::Table(std::unique_ptr<State> state) : s_(std::move(state)) {}

Table::~Table() {
  try {
    // A destructor must not throw, so these errors are dropped here; a caller that needs to know
    // whether the last writes succeeded must call close() itself.
    close();
  } catch (const desktop::RuntimeError&) {
  }
}

// The order of the steps matters: the file is locked before its header is read, and the index
// comes after the header because tags are built from its fields. The stamp is taken once
// everything is loaded, and the table starts on its first visible record.
std::unique_ptr<Table> Table::open(const std::string& path, const OpenOptions& options) {
  recover_if_unused(path);
  const fs::path found = io::find(path);
  if (found.empty())
    desktop::raise(desktop::error::kFileNotFound,
                   "File \"" + fs::path(path).filename().string() + "\" does not exist.");
  auto s = std::make_unique<State>();
  s->path = found;
  s->mode = options.mode;
  io::File file = io::File::open(found);
  lock_for(file, options.mode, s->name());
  s->dbf = std::move(file);
  s->id = s->dbf.id();
  s->register_open();
  s->header = read_header(s->dbf);
  load_fields(*s);
  open_memo(*s);
  load_index(*s, options);
  s->synced = s->stamp_now();
  std::unique_ptr<Table> table(new Table(std::move(s)));
  table->go_top();
  return table;
}

// Builds the new files under temporary names and swaps them in together, so that an existing table
// stays untouched until its replacement is complete on disk. The header is made first, so an error
// in the field list comes before any file is touched.
std::unique_ptr<Table> Table::create(const std::string& path, const std::vector<Field>& fields) {
  dbf::Header header = dbf::new_header(fields);
  recover_if_unused(path);
  const fs::path target(path);
  const fs::path existing = io::find(target);
  io::File old;
  if (!existing.empty()) {
    old = io::File::open(existing);
    // The table to be replaced is locked exclusively, and old stays in scope until the function
    // returns, so the lock covers the swap.
    lock_for(old, Mode::exclusive, existing.filename().string());
  }
  fs::path staged = target;
  staged += ".qvnew";
  const fs::path memo_target = io::with_extension(target, ".fpt");
  fs::path memo_staged = memo_target;
  memo_staged += ".qvnew";
  auto s = std::make_unique<State>();
  s->path = target;
  s->mode = Mode::exclusive;
  try {
    s->dbf = io::File::create(staged);
    s->dbf.try_lock(io::File::Lock::exclusive, 0);
    s->header = std::move(header);
    s->dbf.write(0, s->header.raw + dbf::kEndOfFile);
    s->dbf.sync();
    std::vector<io::Move> moves;
    const fs::path old_memo = io::find(memo_target);
    // An old memo file is removed when the new table has no memo fields, or when its name differs
    // from the target, as in letter case, and the move below would not replace it.
    if (!old_memo.empty() && (!s->header.has_memo() || old_memo.filename() != memo_target.filename()))
      moves.push_back({{}, old_memo});
    if (s->header.has_memo()) {
      s->memo = MemoFile::create(memo_staged);
      s->memo.file().sync();
      moves.push_back({memo_staged, memo_target});
    }
    // The old index holds keys of the replaced table, so it goes too.
    if (const fs::path own = io::find(io::with_extension(target, kOwnIndexExtension)); !own.empty())
      moves.push_back({{}, own});
    if (!existing.empty() && existing.filename() != target.filename()) moves.push_back({{}, existing});
    moves.push_back({staged, target});
    io::replace_files(io::journal_of(target), moves);
  } catch (...) {
    std::error_code ec;
    // Passing an error code keeps a failed removal from throwing and hiding the error that led
    // here.
    fs::remove(staged, ec);
    fs::remove(memo_staged, ec);
    throw;
  }
  // The files were opened under their temporary names and must now be known by their final ones.
  s->dbf.set_path(target);
  if (s->memo.is_open()) {
    s->memo.file().set_path(memo_target);
    s->memo_path = memo_target;
  }
  s->id = s->dbf.id();
  s->register_open();
  s->structural = true;
  s->index_path = io::with_extension(target, kOwnIndexExtension);
  s->rows.clear();
  // The new table has no records, so the empty row list is already complete and need not be read.
  s->rows_known = true;
  load_fields(*s);
  s->synced = s->stamp_now();
  std::unique_ptr<Table> table(new Table(std::move(s)));
  table->go_top();
  return table;
}

void Table::close() {
  if (!s_->dbf.is_open()) return;
  if (!s_->changes.empty()) {
    try {
      write_buffer();
    } catch (...) {
      // The changes that could not be written are dropped so that the second close() skips this
      // branch and goes on to release the files. The caller then gets the write error, unless that
      // close() raises one of its own.
      s_->changes.clear();
      close();
      throw;
    }
  }
  s_->record_locks.clear();  // closing the file lets them go
  try {
    s_->save_index();
  } catch (...) {
    // Even when the index cannot be saved, the table is unregistered and its files are closed
    // before the error goes on.
    s_->unregister_open();
    s_->dbf.close();
    s_->memo.file().close();
    throw;
  }
  s_->unregister_open();
  s_->dbf.close();
  s_->memo.file().close();
}

void Table::flush() {
  // The index is saved first and the table and memo files are synced after it.
  s_->save_index();
  s_->dbf.sync();
  if (s_->memo.is_open()) s_->memo.file().sync();
}

const fs::path& Table::path() const { return s_->path; }
Mode Table::mode() const { return s_->mode; }
const std::vector<Field>& Table::fields() const { return s_->fields; }

bool Table::has_field(std::string_view name) const {
  for (const auto& f : s_->fields)
    if (values::iequals(f.name, values::alltrim(name))) return true;
  return false;
}

std::uint32_t Table::record_count() {
  s_->refresh();
  return s_->count();
}

// At the end the number is one past the last record: 6 in a table of 5, and 1 in an empty one.
std::uint32_t Table::recno() const { return s_->at_eof ? s_->count() + 1 : s_->recno; }
bool Table::eof() const { return s_->at_eof; }
bool Table::bof() const { return s_->at_bof; }
bool Table::deleted() const { return !s_->at_eof && !s_->record.empty() && s_->record[0] == dbf::kDeleted; }

void Table::go_top() {
  s_->refresh();
  const std::uint32_t r = visible_from(*s_, first_in_order(*s_), true);
  // With no visible record, the table is at its end and its beginning at once.
  if (r == 0) {
    s_->position_at_end();
    s_->at_bof = true;
    return;
  }
  s_->position_on(r);
}

void Table::go_bottom() {
  s_->refresh();
  const std::uint32_t r = visible_from(*s_, last_in_order(*s_), false);
  if (r == 0) {
    s_->position_at_end();
    s_->at_bof = true;
    return;
  }
  s_->position_on(r);
}

// Moves n visible records along the current order. Going forward past the last one leaves the
// table at its end; going back past the first one leaves it on that record with bof() true. A
// forward skip at the end does nothing.
void Table::skip(long n) {
  State& s = *s_;
  if (n == 0) {
    // Skipping by 0 stays in place but reads the record again, which brings in changes made to it
    // since.
    if (!s.at_eof) s.record = s.read_record(s.recno);
    return;
  }
  if (n > 0) {
    for (; n > 0 && !s.at_eof; --n) {
      const std::uint32_t r = visible_from(s, after(s, s.recno), true);
      if (r == 0) {
        s.position_at_end();
        s.at_bof = false;
        return;
      }
      s.position_on(r);
    }
    return;
  }
  if (s.at_eof) {
    // Going back from the end, the first step lands on the last visible record. With 5 visible
    // records in record order, skip(-2) goes to record 5 here and to record 4 in the loop below.
    const std::uint32_t r = visible_from(s, last_in_order(s), false);
    if (r == 0) {
      s.at_bof = true;
      return;
    }
    s.position_on(r);
    ++n;
  }
  for (; n < 0; ++n) {
    const std::uint32_t r = visible_from(s, before(s, s.recno), false);
    if (r == 0) {
      s.at_bof = true;
      return;
    }
    s.position_on(r);
  }
}

void Table::go_to(std::uint32_t recno) {
  // The count is brought up to date before the range check. A record number is taken as given, so
  // a hidden record can be reached this way whatever the order.
  s_->refresh();
  if (recno < 1 || recno > s_->count())
    desktop::raise(desktop::error::kRecordOutOfRange,
                   "Record is out of range: \"" + s_->name() + "\" has no record " + std::to_string(recno) + ".");
  s_->position_on(recno);
}

Value Table::value(std::string_view field) const {
  const auto& d = s_->descriptor(field);
  if (d.field.type != FieldType::memo) return dbf::decode(d, s_->record);
  // The record holds just the block number of a memo; the text is read from the memo file at each
  // call and converted to UTF-8.
  return values::code_page_to_utf8(s_->memo.read(dbf::memo_block(d, s_->record, s_->name())), d.code_page);
}

std::string Table::text(std::string_view field) const {
  const auto& d = s_->descriptor(field);
  // The type is tested first so that a wrong call gets an error naming the field; the other typed
  // readers do the same.
  if (d.field.type != FieldType::text && d.field.type != FieldType::memo) wrong_kind(d, "a text field");
  return std::get<std::string>(value(field));
}

double Table::number(std::string_view field) const {
  const auto& d = s_->descriptor(field);
  const FieldType t = d.field.type;
  if (t != FieldType::number && t != FieldType::floating && t != FieldType::integer) wrong_kind(d, "a number field");
  return std::get<double>(dbf::decode(d, s_->record));
}

bool Table::logical(std::string_view field) const {
  const auto& d = s_->descriptor(field);
  if (d.field.type != FieldType::logical) wrong_kind(d, "a logical field");
  return std::get<bool>(dbf::decode(d, s_->record));
}

values::Date Table::date(std::string_view field) const {
  const auto& d = s_->descriptor(field);
  if (d.field.type != FieldType::date) wrong_kind(d, "a date field");
  return std::get<values::Date>(dbf::decode(d, s_->record));
}

values::DateTime Table::datetime(std::string_view field) const {
  const auto& d = s_->descriptor(field);
  if (d.field.type != FieldType::datetime) wrong_kind(d, "a date-time field");
  return std::get<values::DateTime>(dbf::decode(d, s_->record));
}

void Table::append_blank() { append({}); }

void Table::append(const Values& vals) {
  // The guard is taken before the values are set, because setting a memo field already writes to
  // the memo file.
  WriteGuard guard(*s_);
  std::string record = dbf::blank_record(s_->header);
  std::vector<bool> changed(s_->header.fields.size());
  set_values(*s_, record, vals, changed);
  s_->append_records({record});
}

void Table::replace(std::string_view field, const Value& value) { replace(Values{{std::string(field), value}}); }

void Table::replace(const Values& vals) {
  State& s = *s_;
  std::optional<RecordWriteLock> lock;
  // The record lock is taken before the write guard and held until the function returns. With
  // buffering on, it is not taken here.
  if (!s.at_eof && !s.buffering) lock.emplace(s, s.recno);
  WriteGuard guard(s);
  if (s.at_eof) no_record(s);
  // The values are set into a copy, so an error in one of them leaves both the table file and the
  // current record unchanged.
  std::string record = s.seen_record(s.recno);
  std::vector<bool> changed(s.header.fields.size());
  set_values(s, record, vals, changed);
  if (s.buffering) {
    // The record goes to the buffer and neither the table file nor the tags change yet. Memo texts
    // are the exception: set_values() has already put them in the memo file.
    keep_change(s, s.recno, record);
    s.record = std::move(record);
    return;
  }
  s.write(s.header.record_offset(s.recno), record);
  s.write_header();
  for (auto& tag : s.tags) {
    bool uses = false;
    // A tag is keyed again just when a changed field is part of its key; the others stay correct
    // as they are.
    for (std::size_t i = 0; i < changed.size(); ++i) uses = uses || (changed[i] && tag->maker().uses(i));
    if (uses) tag->put(s.recno, tag->maker().key(record), record[0] != dbf::kDeleted);
  }
  s.record = std::move(record);
}

void Table::mark_deleted() { set_mark(*s_, dbf::kDeleted); }

void Table::recall() { set_mark(*s_, dbf::kLive); }

void Table::build_tag(const TagDef& tag) {
  // Exclusive use is required before the tag is built; a tag of the same name is replaced.
  require_exclusive(*s_, "build an index tag");
  put_tag(*s_, tag);
}

std::vector<std::string> Table::tag_names() const {
  std::vector<std::string> names;
  for (const auto& t : s_->tags) names.push_back(t->def().name);
  return names;
}

void Table::set_order(std::string_view tag, bool descending) {
  const std::string name = values::alltrim(tag);
  // A blank name returns to record order. In either case the current record stays where it is, and
  // the new order counts from the next move.
  if (name.empty()) {
    s_->order = nullptr;
    s_->descending = false;
    return;
  }
  for (const auto& t : s_->tags) {
    if (!values::iequals(t->def().name, name)) continue;
    s_->order = t.get();
    s_->descending = descending;
    return;
  }
  desktop::raise(desktop::error::kTagNotFound, "Index tag \"" + name + "\" is not found in \"" + s_->name() + "\".");
}

std::string Table::order() const { return s_->order ? s_->order->def().name : std::string(); }

bool Table::descending() const { return s_->order && s_->descending; }

bool Table::seek(std::string_view key) {
  State& s = *s_;
  if (!s.order) desktop::raise(desktop::error::kTagNotFound, "Table \"" + s.name() + "\" has no index order set.");
  s.refresh();
  // A key with a character that the table's code page lacks matches no record.
  const auto bytes = values::utf8_to_code_page(key, s.header.code_page);
  // This is an ordinary miss and not an error, so it leaves the same state as a key that is not
  // found.
  if (!bytes) {
    s.position_at_end();
    s.at_bof = false;
    return false;
  }
  const std::string& prefix = *bytes;
  std::uint32_t r = s.order->seek(prefix, s.descending);
  // The first match may be hidden, so the search goes on in the current order while keys still
  // begin with the prefix. If "AB1" is hidden and "AB2" is not, seeking "AB" lands on "AB2"; if
  // "AC1" comes next instead, the search fails.
  while (r != 0 && hidden(s, r)) {
    r = after(s, r);
    if (r != 0 && s.order->maker().key(s.read_record(r)).compare(0, prefix.size(), prefix) != 0) r = 0;
  }
  if (r == 0) {
    s.position_at_end();
    s.at_bof = false;
    return false;
  }
  s.position_on(r);
  return true;
}

bool Table::locate(const std::function<bool(const Table&)>& predicate) {
  go_top();
  while (!eof()) {
    // The table is positioned on the record being tested, so the predicate reads it through the
    // usual field methods, and a match leaves the table there.
    if (predicate(*this)) return true;
    skip(1);
  }
  return false;
}

bool Table::continue_locate(const std::function<bool(const Table&)>& predicate) {
  if (eof()) return false;
  // Steps on before the first test, so that the record found last is not found again.
  for (skip(1); !eof(); skip(1))
    if (predicate(*this)) return true;
  return false;
}

bool Table::any_of(const std::function<bool(const Table&)>& predicate) {
  State& s = *s_;
  const std::uint32_t recno = s.recno;
  const bool at_eof = s.at_eof, at_bof = s.at_bof;
  // The position is put back by a destructor, so it is restored whether locate() returns or the
  // predicate throws.
  struct Restore {
    State& s;
    std::uint32_t recno;
    bool at_eof, at_bof;
    ~Restore() {
      try {
        // The saved record may no longer exist if the table has become shorter; the end is then
        // the place to go.
        if (at_eof || recno > s.count()) {
          s.position_at_end();
        } else {
          s.position_on(recno);
        }
      } catch (const desktop::RuntimeError&) {
        // An exception leaving a destructor would end the program, so a record that cannot be read
        // also leads to the end.
        s.position_at_end();
      }
      // Set last, so that the saved value stands whatever the repositioning did to it.
      s.at_bof = at_bof;
    }
  } restore{s, recno, at_eof, at_bof};
  return locate(predicate);
}

}  // namespace tables
