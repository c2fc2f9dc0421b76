// The file-type filter of the file questions: what the dialog offers for the texts the
// application's programs write.
#include "platform/desktop/file_filter.h"

#include <gtest/gtest.h>

using desktop::file_filter_lines;

TEST(FileFilter, EachEntryIsOneLineAndAllFilesComesLast) {
  struct Case {
    std::string filter;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {"All files (*)"}},
      {"txt", {"TXT (*.txt)", "All files (*)"}},
      {"TXT;.prg;*.Dbf", {"TXT (*.txt)", "PRG (*.prg)", "DBF (*.dbf)", "All files (*)"}},
      {"Text files:txt,prg", {"Text files (*.txt *.prg)", "All files (*)"}},
      {"Tables:dbf; Pictures: png , JPG ;xlsx",
       {"Tables (*.dbf)", "Pictures (*.png *.jpg)", "XLSX (*.xlsx)", "All files (*)"}},
      {"txt,prg", {"TXT, PRG (*.txt *.prg)", "All files (*)"}},
      {" ; ;", {"All files (*)"}},     // empty entries offer nothing
      {"*;*.*", {"All files (*)"}},     // every file is offered anyway
      {"Anything:*", {"Anything (*)", "All files (*)"}},
      {"Empty:", {"All files (*)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(file_filter_lines(c.filter), c.lines) << '"' << c.filter << '"';
}
