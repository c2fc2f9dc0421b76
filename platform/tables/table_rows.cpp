// The rows of a table: its live records in the current order, by rank.
#include "platform/tables/table.h"
#include "platform/tables/table_state.h"

namespace tables {

void Table::State::key_records(TagIndex& tag) {
  for (std::uint32_t r = 1; r <= count(); ++r) {
    const std::string bytes = read_record(r);
    tag.put(r, tag.maker().key(bytes), bytes[0] != dbf::kDeleted);
  }
}

void Table::State::know_rows() {
  // The size test also catches rows that no longer match the record count.
  if (rows_known && rows.size() == count()) return;
  rows.clear();
  for (std::uint32_t r = 1; r <= count(); ++r) {
    const bool live = !is_deleted(r);
    rows.push_back(live);
    if (!live)
      for (auto& tag : tags) tag->set_live(r, false);
  }
  rows_known = true;
}

// Unknown rows need no update here, since know_rows() reads the marks from the file later.
void Table::State::note_live(std::uint32_t recno, bool live) {
  for (auto& tag : tags) tag->set_live(recno, live);
  if (rows_known) rows.set(recno, live);
}

Table::Position Table::position() const { return {s_->recno, s_->at_eof, s_->at_bof}; }

void Table::restore(const Position& p) {
  State& s = *s_;
  s.refresh();
  // The saved record may no longer exist after the refresh; such a position becomes the end of the
  // table.
  if (p.eof || p.recno < 1 || p.recno > s.count())
    s.position_at_end();
  else
    s.position_on(p.recno);
  // Set last, because position_on() clears it.
  s.at_bof = p.bof;
}

std::size_t Table::live_count() const {
  s_->refresh();
  s_->know_rows();
  return s_->rows.live_count();
}

// Returns 0 past the last row, which is no record's number. Descending order counts from the far
// end: with 5 live records, row 0 is live_at(4).
std::uint32_t Table::record_at(std::size_t row) const {
  State& s = *s_;
  s.refresh();
  s.know_rows();
  const std::size_t n = s.rows.live_count();
  if (row >= n) return 0;
  if (!s.order) return s.rows.at(row);
  return s.order->live_at(s.descending ? n - 1 - row : row);
}

// The inverse of record_at(): descending, with 5 live records and 4 before this one, the row is 0.
std::optional<std::size_t> Table::row_of(std::uint32_t recno) const {
  State& s = *s_;
  s.refresh();
  s.know_rows();
  if (recno < 1 || recno > s.count() || !s.rows.live(recno)) return std::nullopt;
  if (!s.order) return s.rows.live_before(recno);
  const std::size_t before = s.order->live_before(recno);
  return s.descending ? s.rows.live_count() - 1 - before : before;
}

}  // namespace tables
