// Journals and staged files that someone else planted beside a table touch nothing but
// the table's own files.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/dialogs.h"
#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

namespace fs = std::filesystem;
using namespace tables;
using tables_testing::TablesTest;

namespace {

// Puts files under the names that the table code uses for its journal and staged copies, then
// opens, packs or recreates the table and checks that nothing else changed. The fixture closes a
// one-record table in the working directory, with a database file beside it and a second file in a
// directory of its own outside. Because the table is closed, the next open is the step that meets
// what a test has planted. The tests compare both bystander files with their first contents and
// count the messages that the scripted dialogs collected.
class PlantedFiles : public TablesTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv-outside-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer.
    outside_ = mkdtemp(pattern.data());
    victim_ = outside_ / "victim.txt";
    std::ofstream(victim_) << "not the table's";
    auto t = Table::create("t.dbf", {text_field("name", 10), memo_field("note")});
    t->append({{"name", "kept"}, {"note", "memo"}});
    t->close();
    dir.write("ulksql.db", "the database");
  }
  void TearDown() override {
    TablesTest::TearDown();
    fs::remove_all(outside_);
  }
  // A missing file reads as an empty string, so a comparison with the expected text also fails
  // when the file was moved or erased.
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path outside_;
  fs::path victim_;
  desktop::ScriptedDialogs dialogs_;
  // Has to stay below dialogs_: members are built in order of declaration and destroyed in
  // reverse, so the dialogs outlive the scope that refers to them.
  desktop::ScopedDialogs scoped_{dialogs_};
};

}  // namespace

TEST_F(PlantedFiles, AJournalNamingOtherFilesIsIgnoredWithAMessage) {
  // Journals were once replayed as they stood: a planted one erased or moved any file.
  const std::string victim = victim_.string();
  // A journal is pairs of lines, source then target, closed by "end of moves"; an empty source
  // line asks for the target to be erased. In the case that goes up and out, the path is taken
  // relative to the parent directory and "../" is put back in front, which gives something like
  // ../qv-outside-AB/victim.txt.
  struct Case {
    const char* what;
    std::string journal;
  } cases[] = {
      {"an absolute path erased", "\n" + victim + "\nend of moves\n"},
      {"an outside file moved onto the table", victim + "\nt.dbf\nend of moves\n"},
      {"the table moved outside", "t.dbf\n" + victim + "\nend of moves\n"},
      {"a path up and out", "\n../" + fs::relative(victim_, fs::path("..")).string() + "\nend of moves\n"},
      {"another file beside the table erased", "\nulksql.db\nend of moves\n"},
      {"another file moved onto the table", "ulksql.db\nt.dbf\nend of moves\n"},
  };
  for (const Case& c : cases) {
    // The count of one message below is per case, so messages of the case before have to go first.
    dialogs_.clear();
    dir.write("t.dbf.qvj", c.journal);
    auto t = Table::open("t.dbf");
    EXPECT_EQ(values::rtrim(t->text("name")), "kept") << c.what;
    t->close();
    EXPECT_EQ(read(victim_), "not the table's") << c.what;
    EXPECT_EQ(dir.read("ulksql.db"), "the database") << c.what;
    EXPECT_FALSE(dir.exists("t.dbf.qvj")) << c.what;
    ASSERT_EQ(dialogs_.shown().size(), 1u) << c.what;
    EXPECT_NE(dialogs_.shown()[0].text.find("t.dbf.qvj"), std::string::npos) << dialogs_.shown()[0].text;
  }
}

TEST_F(PlantedFiles, AJournalThatIsALinkIsNotFollowed) {
  // The content is a complete journal, so a reader that followed the link would find moves to
  // make.
  std::ofstream(outside_ / "journal") << "\nulksql.db\nend of moves\n";
  fs::create_symlink(outside_ / "journal", dir / "t.dbf.qvj");
  auto t = Table::open("t.dbf");
  EXPECT_EQ(dir.read("ulksql.db"), "the database");
  EXPECT_EQ(dialogs_.shown().size(), 1u);
  // symlink_status asks about the link itself, so a link left dangling would count as still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "t.dbf.qvj")));
  EXPECT_TRUE(fs::exists(outside_ / "journal"));
}

TEST_F(PlantedFiles, StagedFilesReplaceALinkInsteadOfWritingThroughIt) {
  // The staged copies were opened with O_TRUNC through whatever stood at their names.
  for (const char* staged : {"t.dbf.qvnew", "t.fpt.qvnew"}) fs::create_symlink(victim_, dir / staged);
  {
    // The block ends this open before the create below, which is refused while the table is open.
    auto t = Table::open("t.dbf", {.mode = Mode::exclusive});
    t->pack();
    EXPECT_EQ(t->text("note"), "memo");
  }
  Table::create("t.dbf", {text_field("name", 10), memo_field("note")})->close();
  EXPECT_EQ(read(victim_), "not the table's");
  for (const char* staged : {"t.dbf.qvnew", "t.fpt.qvnew"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / staged))) << staged;
  // Replacing a link at a staged name is silent, unlike a refused journal, which brings up a
  // message.
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(TablesTest, ALineBreakInTheTablesDirectoryIsNoHindrance) {
  // The journal held whole paths and refused one with a line break in it.
  const fs::path odd = dir / "line\nbreak";
  fs::create_directory(odd);
  const std::string path = (odd / "t.dbf").string();
  auto t = Table::create(path, {text_field("name", 10)});
  t->append({{"name", "one"}});
  t->close();
  t = Table::open(path, {.mode = Mode::exclusive});
  t->pack();
  EXPECT_EQ(values::rtrim(t->text("name")), "one");
}
