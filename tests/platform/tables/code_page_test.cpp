// Tables whose code-page byte names a DOS code page are read and written in it; other code
// pages are refused, and a character that the table's code page lacks is an error.
#include <cstdio>
#include <cstdlib>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::TablesTest;

namespace {

// A table of one text and one memo field whose code-page byte is then set to byte.
void make_table(testing_support::WorkDir& dir, const std::string& name, unsigned char byte) {
  Table::create(name, {text_field("name", 10), memo_field("note")})->close();
  std::string bytes = dir.read(name);
  bytes[29] = static_cast<char>(byte);
  dir.write(name, bytes);
}

}  // namespace

TEST_F(TablesTest, DosCodePagesAreReadAndWrittenInTheirOwnBytes) {
  struct Case {
    unsigned char byte;
    const char* in_file;  // "Año" as that code page writes it
  } cases[] = {{0x00, "A\xF1o"}, {0x03, "A\xF1o"}, {0x01, "A\xA4o"}, {0x02, "A\xA4o"}};
  for (const Case& c : cases) {
    const std::string name = "page" + std::to_string(c.byte) + ".dbf";
    make_table(dir, name, c.byte);
    {
      auto t = Table::open(name);
      t->append({{"name", "Año"}, {"note", "Año en la nota"}});
    }
    const std::string bytes = dir.read(name);
    EXPECT_NE(bytes.find(std::string(c.in_file) + "       "), std::string::npos) << int(c.byte);
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), c.byte) << "the table keeps its code page";
    auto t = Table::open(name);
    t->go_top();
    EXPECT_EQ(values::rtrim(t->text("name")), "Año") << int(c.byte);
    EXPECT_EQ(t->text("note"), "Año en la nota") << int(c.byte);
  }
}

TEST_F(TablesTest, ACharacterTheCodePageLacksIsAnErrorNamingTheField) {
  make_table(dir, "dos.dbf", 0x02);
  auto t = Table::open("dos.dbf");
  std::string message;
  EXPECT_EQ(error_of([&] { t->append({{"name", "5 €"}}); }, &message), 9);
  EXPECT_NE(message.find("\"NAME\""), std::string::npos) << message;
  EXPECT_NE(message.find("850"), std::string::npos) << message;
  EXPECT_EQ(error_of([&] { t->append({{"note", "€"}}); }, &message), 9);
  EXPECT_NE(message.find("\"NOTE\""), std::string::npos) << message;
}

TEST_F(TablesTest, AnotherCodePageIsRefusedNamingIt) {
  make_table(dir, "greek.dbf", 0x65);  // DOS 866
  std::string message;
  EXPECT_EQ(error_of([] { Table::open("greek.dbf"); }, &message), 1429);
  EXPECT_NE(message.find("0x65"), std::string::npos) << message;
  EXPECT_NE(message.find("greek.dbf"), std::string::npos) << message;
}

// A dBase III table keeps its memos in a ".dbt" file: the error names that file.
TEST_F(TablesTest, ADbaseMemoTableNamesItsDbtFile) {
  Table::create("dbase.dbf", {text_field("name", 10), memo_field("note")})->close();
  std::string bytes = dir.read("dbase.dbf");
  bytes[0] = static_cast<char>(0x83);
  dir.write("dbase.dbf", bytes);
  std::remove("dbase.fpt");
  std::string message;
  EXPECT_EQ(error_of([] { Table::open("dbase.dbf"); }, &message), 1);
  EXPECT_EQ(message, "Memo file \"dbase.dbt\" does not exist.");
  dir.write("dbase.dbt", std::string(512, '\0'));
  EXPECT_EQ(error_of([] { Table::open("dbase.dbf"); }, &message), 1429);
  EXPECT_EQ(message, "Memo file \"dbase.dbt\" is a dBase memo file, which this program does not read.");
}
