// Truncated, corrupt and hostile table and memo files end in a clear error naming the file.
#include <cstring>
#include <functional>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::TablesTest;

namespace {

// t.dbf: fields NAME C(10) at descriptor 32, AMOUNT N(8,2) at 64, NOTE M at 96, the
// terminator at 128; records of 29 bytes from offset 129; two records with memos.
void write_sample() {
  // These fields give the offsets the cases use: a header of 32 + 3 * 32 + 1 = 129 bytes and
  // records of 1 + 10 + 8 + 10 = 29. There is no close() here; the callers read the files after t
  // has gone out of scope.
  auto t = Table::create("t.dbf", {text_field("name", 10), number_field("amount", 8, 2), memo_field("note")});
  t->append({{"name", "one"}, {"note", "first"}});
  t->append({{"name", "two"}, {"note", "second"}});
}

// Low byte first, as the header keeps its numbers: 60000 is 0xEA60 and goes in as 60 EA. The
// string must already reach at + 1, since nothing here grows it.
void put16(std::string& b, std::size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
  // 1000 is 0x3E8 and becomes E8 03 00 00.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Opens the table and reads every value of every record.
void read_everything() {
  auto t = Table::open("t.dbf");
  // A fault may show at the open or only when a value is fetched; going through every field lets a
  // case pass either way.
  for (t->go_top(); !t->eof(); t->skip())
    for (const auto& f : t->fields()) (void)t->value(f.name);
}

}  // namespace

TEST_F(TablesTest, DamagedTableFilesAreRefusedClearly) {
  struct Case {
    const char* what;
    // Edits the bytes of a sound t.dbf. The header has the record count at 4, its own length at 8
    // and the record length at 10; a descriptor has its type at 11 and its width at 16. In a
    // record the memo pointer starts at 1 + 10 + 8 = 19.
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"an empty file", [](std::string& b) { b.clear(); }},
      {"a short header", [](std::string& b) { b.resize(20); }},
      {"a header length below the minimum", [](std::string& b) { put16(b, 8, 20); }},
      {"a header length past the file", [](std::string& b) { put16(b, 8, 60000); }},
      {"no end of the field descriptors", [](std::string& b) { b[128] = 'X'; }},
      {"a field count that does not fit the header", [](std::string& b) { put16(b, 8, 32 + 32 + 10); }},
      {"a record length below the fields'", [](std::string& b) { put16(b, 10, 5); }},
      {"a record length above the fields'", [](std::string& b) { put16(b, 10, 300); }},
      {"more records than the file holds", [](std::string& b) { put32(b, 4, 1000); }},
      {"the largest record count", [](std::string& b) { put32(b, 4, 0xFFFFFFFFu); }},
      {"records cut short", [](std::string& b) { b.resize(129 + 29 + 10); }},
      {"a text field of width 0", [](std::string& b) { b[32 + 16] = 0; }},
      {"an unknown field type", [](std::string& b) { b[32 + 11] = 'X'; }},
      {"a number field 200 wide", [](std::string& b) { b[64 + 16] = static_cast<char>(200); }},
      {"a field without a name", [](std::string& b) { std::memset(&b[32], 0, 11); }},
      {"two fields of one name", [](std::string& b) { std::memcpy(&b[64], "NAME\0\0\0\0\0\0\0", 11); }},
      {"a memo field of width 7", [](std::string& b) { b[96 + 16] = 7; }},
      {"a memo pointer past the memo file", [](std::string& b) { std::memcpy(&b[129 + 19], "     99999", 10); }},
      {"a memo pointer that is no number", [](std::string& b) { std::memcpy(&b[129 + 19], "      abc ", 10); }},
      {"a memo pointer inside the memo header", [](std::string& b) { std::memcpy(&b[129 + 19], "         1", 10); }},
  };
  for (const auto& c : cases) {
    // Each case starts from fresh files, so the damage of the one before does not carry over.
    write_sample();
    std::string bytes = dir.read("t.dbf");
    c.damage(bytes);
    dir.write("t.dbf", bytes);
    std::string message;
    EXPECT_EQ(error_of(read_everything, &message), desktop::error::kInvalidData) << c.what;
    // Only "t." is asked for, since a bad memo pointer involves both t.dbf and t.fpt and the error
    // may name either.
    EXPECT_NE(message.find("t."), std::string::npos) << c.what << ": " << message;
  }
}

TEST_F(TablesTest, DamagedMemoFilesAreRefusedClearly) {
  struct Case {
    const char* what;
    // The block size is in bytes 6 and 7 of the 512-byte memo header. The first memo follows with
    // four bytes of type and four of length: the length becomes 0x7F7F7F7F, and a cut at 512 + 10
    // leaves two letters of "first".
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"a memo header cut short", [](std::string& b) { b.resize(100); }},
      {"a block size of 0", [](std::string& b) { b[6] = b[7] = 0; }},
      {"a memo length past the file", [](std::string& b) { std::memset(&b[512 + 4], 0x7F, 4); }},
      {"a memo cut short", [](std::string& b) { b.resize(512 + 10); }},
  };
  for (const auto& c : cases) {
    write_sample();
    std::string bytes = dir.read("t.fpt");
    c.damage(bytes);
    dir.write("t.fpt", bytes);
    std::string message;
    EXPECT_EQ(error_of(read_everything, &message), desktop::error::kInvalidData) << c.what;
    EXPECT_NE(message.find("t.fpt"), std::string::npos) << c.what << ": " << message;
  }
  // Fresh files again, so that the missing memo file is the only thing wrong.
  write_sample();
  std::filesystem::remove("t.fpt");
  EXPECT_EQ(error_of(read_everything), desktop::error::kFileNotFound);
  EXPECT_EQ(error_of([] { Table::open("nosuch.dbf"); }), desktop::error::kFileNotFound);
}
