// Appends rows to a local table with one index tag and walks them in the tag's order, then
// does the same with SQLite in this process (one transaction, an index on the same column,
// a query ordered by it), and prints the times and their ratio; at 100,000 and 1,000,000
// rows unless the row counts are given.
//
//   build/bench/tables/tables_bench [rows...]
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tables/table.h"
#include "platform/values/text.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The name of row i: a pseudo-random key, the same in every run.
std::string name_of(std::uint32_t i) {
  // An odd multiplier, a xor and a xor with the shifted value each map 32-bit numbers one to one,
  // so no two rows share a name. Row 0 gives NAME2654356951.
  std::uint32_t x = i * 2654435761u ^ 0x9E3779B9u;
  x ^= x >> 15;
  char buf[32];
  // Ten digits with leading zeros fit the largest 32-bit value, and make the text order the same
  // as the numeric order.
  std::snprintf(buf, sizeof buf, "NAME%010u", x);
  return buf;
}

struct Result {
  double append = 0;
  double walk = 0;
  // The sum of n and of the name's length in bytes over the rows walked. It holds whole numbers
  // far below 2^53, so it is exact and does not depend on the order of the rows.
  double checksum = 0;
};

Result run_tables(const std::filesystem::path& dir, std::uint32_t rows) {
  Result r;
  auto start = Clock::now();
  auto t = tables::Table::create(
      (dir / "bench.dbf").string(),
      {tables::text_field("name", 50), tables::text_field("grp", 10), tables::number_field("n", 10)});
  // The tag is there before the first row, so the append time includes keeping the index up to
  // date, as it does with the SQLite index.
  t->build_tag({"byname", {{"name", 50}}});
  for (std::uint32_t i = 0; i < rows; ++i)
    t->append({{"name", name_of(i)}, {"grp", std::string("G")}, {"n", static_cast<double>(i)}});
  // Flushing belongs to the append time, as the COMMIT does on the SQLite side.
  t->flush();
  r.append = seconds_since(start);
  start = Clock::now();
  t->set_order("byname");
  for (t->go_top(); !t->eof(); t->skip()) r.checksum += t->number("n") + static_cast<double>(t->text("name").size());
  r.walk = seconds_since(start);
  return r;
}

// Takes the three results that are not errors, since a finished insert returns SQLITE_DONE and not
// SQLITE_OK; anything else ends the program with status 1.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

Result run_sqlite(const std::filesystem::path& dir, std::uint32_t rows) {
  Result r;
  auto start = Clock::now();
  sqlite3* db = nullptr;
  check(sqlite3_open((dir / "bench.db").c_str(), &db), db, "open");
  check(sqlite3_exec(db, "CREATE TABLE t (name TEXT, grp TEXT, n INTEGER); CREATE INDEX byname ON t (name);", nullptr,
                     nullptr, nullptr),
        db, "create");
  // Without a transaction around the loop each insert would be a commit of its own, and the time
  // would be mostly that of the disk.
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?)", -1, &insert, nullptr), db, "prepare");
  for (std::uint32_t i = 0; i < rows; ++i) {
    // Padded to the 50 characters of the table's name field, so that both sides store keys of one
    // width and the lengths in the checksums can agree.
    const std::string name = values::pad_right(name_of(i), 50);
    // SQLite makes its own copy here because name dies with each turn of the loop, while the
    // binding outlives it; the literal "G" below needs no copy.
    sqlite3_bind_text(insert, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, "G", 1, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 3, i);
    check(sqlite3_step(insert), db, "insert");
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  r.append = seconds_since(start);
  start = Clock::now();
  sqlite3_stmt* select = nullptr;
  check(sqlite3_prepare_v2(db, "SELECT name, n FROM t ORDER BY name", -1, &select, nullptr), db, "prepare");
  // An error ends this loop just as the last row does; the rows left out then show up as a
  // different checksum in compare.
  while (sqlite3_step(select) == SQLITE_ROW)
    r.checksum += static_cast<double>(sqlite3_column_int64(select, 1)) + sqlite3_column_bytes(select, 0);
  // sqlite3_close refuses to close a connection that still has an open statement, so this comes
  // first.
  sqlite3_finalize(select);
  sqlite3_close(db);
  r.walk = seconds_since(start);
  return r;
}

// Runs both at one size; false when they read different rows.
bool compare(std::uint32_t rows) {
  // mkdtemp writes the final name over the X's, so it needs a string that can be changed.
  std::string pattern = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data());
  const Result ours = run_tables(dir, rows);
  const Result base = run_sqlite(dir, rows);
  std::filesystem::remove_all(dir);
  // Exact comparison is right here, as both sums are whole numbers: 100,000 rows with names of 50
  // bytes give 4,999,950,000 + 5,000,000 = 5,004,950,000.
  if (ours.checksum != base.checksum) {
    std::fprintf(stderr, "%u rows: the two walks read different rows\n", rows);
    return false;
  }
  std::printf("%u rows: append, then walk in the tag's order\n", rows);
  std::printf("  tables: append %.3f s, walk %.3f s, total %.3f s\n", ours.append, ours.walk, ours.append + ours.walk);
  std::printf("  sqlite: append %.3f s, walk %.3f s, total %.3f s\n", base.append, base.walk, base.append + base.walk);
  // Above 1 the tables are slower than SQLite, below 1 faster.
  std::printf("ratio (tables / sqlite): append %.2f, walk %.2f, total %.2f\n", ours.append / base.append,
              ours.walk / base.walk, (ours.append + ours.walk) / (base.append + base.walk));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::uint32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
  if (sizes.empty()) sizes = {100000, 1000000};
  // The first size whose checksums differ ends the program with status 1, and the sizes after it
  // are not run.
  for (const std::uint32_t rows : sizes)
    if (!compare(rows)) return 1;
  return 0;
}
