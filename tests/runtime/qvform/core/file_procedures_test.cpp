/*
 * Checks file lookup and deletion by a name in any letter case, and plain text replacement. The
 * file procedures answer 1 or 0, and relative names resolve inside the test's work directory.
 */
#include "runtime/qvform/core/file_procedures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/work_dir.h"

namespace {

TEST(FileProcedures, ExistAndDeleteFindTheFileInAnyCase) {
  testing_support::WorkDir dir;
  dir.write("Report.TXT", "x");
  std::filesystem::create_directory(dir / "folder");
  EXPECT_EQ(QVFileExist("Report.TXT"), 1);
  EXPECT_EQ(QVFileExist("report.txt"), 1);
  EXPECT_EQ(QVFileExist((dir / "REPORT.txt").string()), 1);
  EXPECT_EQ(QVFileExist("missing.txt"), 0);
  // A directory does not count as a file, so it is neither found nor, further down, deleted.
  EXPECT_EQ(QVFileExist("folder"), 0);

  EXPECT_EQ(QVDeleteFile("report.txt"), 1);
  EXPECT_FALSE(dir.exists("Report.TXT"));
  // The first call removed Report.TXT through its lower-case name, so a second one finds nothing
  // and answers 0.
  EXPECT_EQ(QVDeleteFile("report.txt"), 0);
  EXPECT_EQ(QVDeleteFile("folder"), 0);
}

TEST(StrReplace, ReplacesEveryOccurrenceWithCaseCounting) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  };
  // Matching runs from the left without overlap: in "aaa" the first "aa" becomes "b" and the last
  // "a" stays, giving "ba". An empty search text changes nothing.
  const Case cases[] = {
      {"aXbX", "X", "YY", "aYYbYY"}, {"aXbx", "X", "", "abx"}, {"aaa", "aa", "b", "ba"},
      {"abc", "", "z", "abc"},       {"", "a", "b", ""},       {"ñandú", "ú", "u", "ñandu"},
  };
  for (const Case& c : cases) EXPECT_EQ(StrReplace(c.text, c.from, c.to), c.result) << c.text;
}

}  // namespace
