/*
 * Saves a workbook as delimited text and reads such text back, choosing the format by the file
 * name's extension. The first test compares the exact bytes written and then reopens the file, so
 * quoting and parsing are checked against each other; the second starts from handwritten text to
 * pin down how quotes decide a cell's kind.
 */
#include <gtest/gtest.h>

#include "platform/office/files.h"
#include "tests/support/work_dir.h"

namespace {

using office::Cell;
using office::CellKind;

TEST(TextFiles, WriteTheActiveSheetWithTheDelimiterAndQuoteWhatNeedsIt) {
  testing_support::WorkDir dir;
  office::Workbook wb;
  wb.sheets.emplace_back("uno");
  wb.sheets.emplace_back("dos");
  // The index counts from zero, so "dos" is written and the empty first sheet is left out.
  wb.active = 1;
  auto& s = wb.sheets[1];
  s.set(1, 1, {CellKind::Text, "Nombre; apellido", 0, false, {}});
  s.set(1, 3, {CellKind::Text, "dice \"sí\"", 0, false, {}});
  s.set(2, 1, {CellKind::Number, "", 12.75, false, {}});
  s.set(2, 2, {CellKind::Date, "", office::date_number(2026, 3, 5), false, {}});
  s.set(3, 2, {CellKind::Logical, "", 0, true, {}});
  s.set(3, 3, {CellKind::Text, "dos\nlíneas", 0, false, {}});
  std::string error;
  for (const char* name : {"out.csv", "out.TXT"}) {
    ASSERT_TRUE(office::save_workbook(wb, (dir / name).string(), ';', error)) << error;
    // Rows are filled up to the widest one: row 2 ends in an empty third field and row 3 starts
    // with one.
    EXPECT_EQ(dir.read(name),
              "\"Nombre; apellido\";;\"dice \"\"sí\"\"\"\r\n"
              "12.75;05/03/2026;\r\n"
              ";TRUE;\"dos\nlíneas\"\r\n")
        << name;
  }

  office::Workbook back;
  ASSERT_TRUE(office::open_workbook((dir / "out.csv").string(), ';', back, error)) << error;
  ASSERT_EQ(back.sheets.size(), 1u);
  const auto& r = back.sheets[0];
  // Three rows of three fields, less the three empty ones, which make no cells.
  ASSERT_EQ(r.cells().size(), 6u);
  EXPECT_EQ(r.find(1, 1)->text, "Nombre; apellido");
  EXPECT_EQ(r.find(1, 3)->text, "dice \"sí\"");
  EXPECT_EQ(r.find(2, 1)->kind, CellKind::Number);
  EXPECT_EQ(r.find(2, 1)->number, 12.75);
  EXPECT_EQ(r.find(2, 2)->text, "05/03/2026");
  EXPECT_EQ(r.find(3, 3)->text, "dos\nlíneas");
}

TEST(TextFiles, AQuotedNumberStaysText) {
  testing_support::WorkDir dir;
  // Unquoted, 007 would read as the number 7 and lose its zeros.
  dir.write("in.txt", "\"007\"\t8\r\n");
  office::Workbook wb;
  std::string error;
  ASSERT_TRUE(office::open_workbook((dir / "in.txt").string(), '\t', wb, error)) << error;
  EXPECT_EQ(wb.sheets[0].find(1, 1)->kind, CellKind::Text);
  EXPECT_EQ(wb.sheets[0].find(1, 1)->text, "007");
  EXPECT_EQ(wb.sheets[0].find(1, 2)->number, 8);
}

}  // namespace
