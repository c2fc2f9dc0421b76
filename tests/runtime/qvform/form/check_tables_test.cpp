/*
 * Exercises the form's check for changes that another program has made to a shared table. The
 * fixture opens a small buffered table and a form with one field that passes the form-wide check
 * on to the check of that single table. The tests edit records in the buffer, let a child process
 * rewrite the file, and compare the answer, the remaining locks, the buffered input and the
 * selected work area.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <memory>

#include "platform/tables/tables.h"
#include "tests/runtime/qvform/form/probe.h"
#include "tests/support/work_dir.h"

namespace {

// Another process writes a text field of one record straight into the table's file.
void other_process_writes(const std::string& path, int recno, const std::string& text) {
  // The little-endian 16-bit numbers at bytes 8 and 10 are the header and record lengths; the
  // extra 1 skips the deletion flag that begins a dbf record. The text of record 3 thus starts at
  // header + 2 * record length + 1.
  const char* script = R"(
import struct, sys
path, recno, text = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(path, 'r+b') as f:
    head = f.read(32)
    header_len, record_len = struct.unpack('<HH', head[8:12])
    f.seek(header_len + (recno - 1) * record_len + 1)
    f.write(text.ljust(10).encode('latin-1'))
)";
  QProcess p;
  p.start("python3",
          {"-c", script, QString::fromStdString(path), QString::number(recno), QString::fromStdString(text)});
  // A failed ASSERT leaves just this helper; the calling test would go on.
  ASSERT_TRUE(p.waitForFinished(10000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// A field of the order's lines whose CheckTables is the form's check of its table.
class LinesField : public Probe {
 public:
  using Probe::Probe;
  bool CheckTables() override { return thisform()->Check1Tbl("LINES") == 0; }
};

class CheckTables : public testing::Test {
 protected:
  void SetUp() override {
    path = (dir / "lines.dbf").string();
    {
      auto made = tables::Table::create(path, {{"ITEM", tables::FieldType::text, 10, 0}});
      for (const char* item : {"bolts", "nuts", "washers"}) made->append({{"ITEM", std::string(item)}});
      made->close();
    }
    // Opened shared, as a form's tables are, so that another program may write it.
    tables::use(path, "LINES").set_buffering(true);
    // Another area is selected, so the checks have to find their way back to it from LINES.
    tables::select(tables::select_free());
    form.reset(forms::create<QVForm>());
    // The form's widget is the parent and deletes the field.
    new LinesField(form.get(), "item");
  }
  void TearDown() override { tables::close_all(); }

  testing_support::WorkDir dir;
  std::string path;
  std::unique_ptr<QVForm> form;
};

TEST_F(CheckTables, AChangeByAnotherProcessIsFoundAndItsLocksGo) {
  tables::Table& lines = tables::get("LINES");
  const int area = tables::selected();
  lines.go_to(2);
  lines.replace("ITEM", std::string("screws"));
  lines.go_to(3);
  lines.replace("ITEM", std::string("pins"));
  EXPECT_EQ(form->Check1Tbl("LINES"), 0);
  EXPECT_EQ(lines.locked_records(), (std::vector<std::uint32_t>{2, 3})) << "the locks stay until the write";
  EXPECT_TRUE(form->CheckTables());
  EXPECT_EQ(tables::selected(), area);

  // Dropping the first check's locks lets the empty list below speak for the second check.
  lines.unlock_records();
  other_process_writes(path, 3, "rivets");
  EXPECT_EQ(form->Check1Tbl("LINES"), 3);
  EXPECT_FALSE(form->CheckTables());
  EXPECT_TRUE(lines.locked_records().empty()) << "the locks taken by the check are released";
  EXPECT_EQ(tables::selected(), area);
  lines.go_to(3);
  EXPECT_EQ(std::get<std::string>(lines.value("ITEM")), "pins      ") << "the user's input is still there";
}

TEST_F(CheckTables, RFlushSelectsTheTableMeanwhileAndComesBack) {
  const int area = tables::selected();
  form->RFlush("LINES");
  EXPECT_EQ(tables::selected(), area);
}

}  // namespace
