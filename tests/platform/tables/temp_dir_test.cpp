// The private directory of temporary tables: private, fresh names only, nothing written
// through a planted link, and gone with its contents when the process ends.
#include "platform/tables/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"
#include "tests/support/command.h"

namespace fs = std::filesystem;
using namespace tables;
using tables_testing::TablesTest;

namespace {

// The number new_temp_name() put between stem and extension.
unsigned long number_in(const fs::path& name, const std::string& stem) {
  return std::stoul(name.stem().string().substr(stem.size()));
}

}  // namespace

TEST_F(TablesTest, TheTemporaryDirectoryIsThisUsersAlone) {
  const fs::path& dir = private_temp_dir();
  EXPECT_EQ(&dir, &private_temp_dir());
  struct stat st {};
  ASSERT_EQ(lstat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
}

TEST_F(TablesTest, TemporaryNamesAreFreshForTheTableAndItsMemoAndIndexFiles) {
  const fs::path first = new_temp_name("sf", ".dbf");
  EXPECT_EQ(first.parent_path(), private_temp_dir());
  EXPECT_EQ(first.extension(), ".dbf");
  const unsigned long n = number_in(first, "sf");
  // The next two names are taken: one by a memo file, one by a table in capitals.
  std::ofstream(private_temp_dir() / ("SF" + std::to_string(n + 1) + ".FPT")).put('x');
  std::ofstream(private_temp_dir() / ("sf" + std::to_string(n + 2) + ".DBF")).put('x');
  const fs::path next = new_temp_name("sf", ".dbf");
  EXPECT_EQ(number_in(next, "sf"), n + 3);
  EXPECT_FALSE(fs::exists(next));
  // Nothing in a stem or an extension leaves the directory.
  for (const auto& [stem, ext] :
       std::vector<std::pair<std::string, std::string>>{{"../../etc/x", ".dbf"}, {"/abs", "dbf"}, {"ok", "./../x"}}) {
    const fs::path p = new_temp_name(stem, ext);
    EXPECT_EQ(p.parent_path(), private_temp_dir()) << stem << ext;
    EXPECT_EQ(p.filename().string().find('/'), std::string::npos);
  }
}

TEST_F(TablesTest, ATableCreatedOverAPlantedLinkWritesNothingThroughIt) {
  const fs::path name = new_temp_name("lnk", ".dbf");
  const fs::path outside = dir / "victim.txt";
  dir.write("victim.txt", "untouched");
  fs::create_symlink(outside, name);
  fs::path staged = name;
  staged += ".qvnew";
  fs::create_symlink(outside, staged);
  auto t = Table::create(name.string(), {text_field("name", 8)});
  t->append({{"name", std::string("row")}});
  t->close();
  EXPECT_EQ(dir.read("victim.txt"), "untouched");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
  erase_table(name.string());
}

// Run by the next test in a process of its own: makes a table in the directory, says where,
// and ends the process.
TEST(TemporaryDirectoryChild, DISABLED_MakesATableAndExits) {
  const fs::path name = new_temp_name("child", ".dbf");
  Table::create(name.string(), {text_field("name", 8)})->close();
  std::cout << "\nTEMPDIR=" << private_temp_dir().string() << "\n" << std::flush;
  std::exit(0);
}

TEST_F(TablesTest, TheTemporaryDirectoryGoesWithItsTablesWhenTheProcessEnds) {
  const fs::path tmp = dir / "tmp";
  fs::create_directory(tmp);
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  const auto result =
      testing_support::run_command({fs::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
                                    "--gtest_filter=TemporaryDirectoryChild.DISABLED_MakesATableAndExits"});
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_EQ(result.status, 0) << result.output;
  const auto at = result.output.find("TEMPDIR=");
  ASSERT_NE(at, std::string::npos) << result.output;
  const fs::path made = result.output.substr(at + 8, result.output.find('\n', at) - at - 8);
  EXPECT_EQ(made.parent_path(), tmp);
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_empty(tmp));
}
