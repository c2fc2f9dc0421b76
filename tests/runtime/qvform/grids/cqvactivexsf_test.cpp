// The ActiveX subfile: every row loaded at once, the hosted grid bound to the temporary
// table after the load and unbound before its files go, its sort, operations and
// connection text.
#include "runtime/qvform/grids/cqvactivexsf.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <map>

#include "platform/registry/registry.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "runtime/qvform/form/qvform.h"
#include "tests/platform/registry/registry_testing.h"
#include "tests/support/work_dir.h"

namespace {

// A source of rows 1 to size, NAME a text of 120 characters that differ only after the
// 100th when the test sets tails.
class Rows : public CQvActiveXSf {
 public:
  Rows(forms::Container* parent, std::filesystem::path dir) : CQvActiveXSf(parent), dir_(std::move(dir)) {}

  int size = 5;
  int failing_status = 0;  // a status other than 1 after the rows, as a failing source gives
  std::vector<std::string> tails;
  std::map<int, int> calls;  // loadrec by kind
  int clearoutctrls_calls = 0;
  int ado = 0, unbound = 0;

  // Opens the table in a free work area and then selects the former area again, so creating it
  // does not move the caller's selection.
  void createtemp() override {
    // The base path carries no extension: ".dbf" is added here for the table, and the sort index
    // is expected under the same base with ".qvx".
    qv_sfname = (dir_ / "axsf").string();
    qv_sfalias = "AXSF";
    const int area = tables::selected();
    tables::select_free();
    tables::use(
        tables::Table::create(qv_sfname + ".dbf", {tables::number_field("ID", 6), tables::text_field("NAME", 120),
                                                   tables::memo_field("NOTE")}),
        qv_sfalias);
    tables::select(area);
  }
  // Kind 1 rewinds the source and also delivers the first row; other kinds continue from there.
  // Status 0 means a row was appended, 1 the end of the rows, and another value a failure. With
  // size 40, one call of kind 1 brings row 1, 39 of kind 2 bring rows 2 to 40, and one more finds
  // the end.
  void loadrec(int kind, int& status) override {
    ++calls[kind];
    if (kind == 1) next_ = 0;
    if (next_ >= size) {
      status = failing_status != 0 ? failing_status : 1;
      return;
    }
    ++next_;
    // next_ has already been advanced, so it is the row's number counted from 1 and its tail sits
    // at next_ - 1. Rows beyond the given tails get the 100 equal characters alone.
    const std::string tail = next_ <= static_cast<int>(tails.size()) ? tails[next_ - 1] : "";
    tables::get(qv_sfalias).append({{"ID", double(next_)}, {"NAME", std::string(100, 'x') + tail}});
    ++qv_rec_loaded;
    status = 0;
  }
  void clearoutctrls() override { ++clearoutctrls_calls; }
  // Counts the call and still runs the real binding, so the tests can check both how often it
  // happened and the model it produced.
  void SetADO() override {
    ++ado;
    CQvActiveXSf::SetADO();
  }
  void ResetADO() override {
    ++unbound;
    CQvActiveXSf::ResetADO();
  }

 private:
  std::filesystem::path dir_;
  int next_ = 0;
};

class ActiveXSubfile : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(forms::create<QVForm>());
    form->resize(400, 300);
    grid = new Rows(form.get(), dir.path());
    grid->setGeometry(10, 10, 300, 200);
    grid->AddColumn("ID", "Id", 50);
    grid->AddColumn("NAME", "Name", 200);
    grid->Init();
  }
  void TearDown() override {
    // The form goes before the tables are closed, so its destruction still finds the temporary
    // table open.
    form.reset();
    tables::close_all();
  }
  // Walks the table in its current order, so after a Sort() the result shows the sorted sequence.
  // The walk leaves the table at its end; the former record is not restored.
  std::vector<int> ids() {
    std::vector<int> out;
    tables::Table& t = tables::get(grid->qv_sfalias);
    for (t.go_top(); !t.eof(); t.skip(1))
      if (!t.deleted()) out.push_back(static_cast<int>(t.number("ID")));
    return out;
  }
  testing_support::WorkDir dir;
  std::unique_ptr<QVForm> form;
  Rows* grid = nullptr;
};

TEST_F(ActiveXSubfile, AFullLoadFetchesEveryRowThenBindsTheGridToTheSharedTable) {
  grid->size = 40;
  grid->LoadObj(3);
  EXPECT_EQ(grid->calls[1], 1);
  EXPECT_EQ(grid->calls[2], 40) << "every row, and the call that found the end";
  EXPECT_TRUE(grid->qv_all_loaded);
  EXPECT_EQ(grid->clearoutctrls_calls, 1);
  EXPECT_EQ(tables::get("AXSF").mode(), tables::Mode::shared);
  // One binding for the whole load, not one for each row.
  EXPECT_EQ(grid->ado, 1);
  ASSERT_NE(grid->Object().model(), nullptr);
  EXPECT_EQ(grid->Object().model()->rowCount(), 40);
  // The model counts from 0, so index (2, 0) is the third row's ID. The text is trimmed because a
  // number field of width 6 can come padded.
  EXPECT_EQ(grid->Object().model()->data(grid->Object().model()->index(2, 0)).toString().trimmed(), "3");

  grid->size = 3;
  grid->LoadObj(4);
  EXPECT_EQ(grid->Object().model()->rowCount(), 3) << "a reload empties the table first";
  EXPECT_EQ(grid->ado, 2);
}

TEST_F(ActiveXSubfile, AFailingSourceLeavesTheRowsIncomplete) {
  grid->size = 4;
  // The fifth call reports 2 where a source at its end would report 1. The four rows already
  // fetched stay, but the list must not pass for complete.
  grid->failing_status = 2;
  grid->LoadSf(0);
  EXPECT_FALSE(grid->qv_all_loaded);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ActiveXSubfile, LoadKindOneAndOtherLoadKindsOfLoadObjChangeNothing) {
  grid->LoadSf(0);
  // Only the hook counts are cleared; ado keeps the 1 from the first load, so the check below also
  // shows that neither call bound the grid again.
  grid->calls.clear();
  const int area = tables::selected();
  grid->LoadSf(1);
  grid->LoadObj(2);
  EXPECT_TRUE(grid->calls.empty());
  EXPECT_EQ(tables::selected(), area);
  EXPECT_EQ(grid->ado, 1);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ActiveXSubfile, ASortOnATextOrdersByTheWholeText) {
  grid->size = 3;
  // Rows 1, 2 and 3 end in b, c and a, so descending order is 2, 1, 3 and ascending 3, 1, 2. A key
  // cut to 100 characters, as the plain subfile in loading_test.cpp uses, would find the three
  // names equal.
  grid->tails = {"b", "c", "a"};  // the first 100 characters alike
  grid->LoadSf(0);
  grid->Sort("NAME", names::Value(std::string("d")));
  EXPECT_EQ(ids(), (std::vector<int>{2, 1, 3}));
  grid->Sort("NAME");
  EXPECT_EQ(ids(), (std::vector<int>{3, 1, 2}));
  // A numeric order of 1 means descending, like the text "d" above.
  grid->Sort("ID", names::Value(1.0));
  EXPECT_EQ(ids(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(grid->qv_sort_ix, grid->qv_sfname + ".qvx");
}

TEST_F(ActiveXSubfile, NoColumnTakesTheFocus) {
  // Covers the two real columns, 1 and 2, and positions on both sides of them, in both directions.
  // The grid as a whole can still be activated.
  for (int column : {-1, 0, 1, 2, 3})
    for (int step : {1, -1}) EXPECT_EQ(grid->ToSetFocusEnabled(column, step), -1);
  EXPECT_TRUE(grid->CanActivate());
  EXPECT_TRUE(grid->ValidObj());
}

TEST_F(ActiveXSubfile, RowChangesAreTheMouseOffTheRowAndTheMovingKeys) {
  grid->size = 5;
  grid->LoadSf(0);
  struct Case {
    bool can_change;
    bool mouse_down, same_row;
    int key, row;
    bool change;
  };
  // qv_can_changerow set to false overrides everything else. With the mouse down only qv_same_row
  // decides. Otherwise the key does: key 5 changes the row from row 3 but not from row 1, key 24
  // counts even on the last row, and key 9 never does here.
  const Case cases[] = {
      {false, true, false, 24, 3, false}, {true, true, false, 0, 3, true},  {true, true, true, 0, 3, false},
      {true, false, false, 5, 1, false},  {true, false, false, 5, 3, true}, {true, false, false, 18, 2, true},
      {true, false, false, 24, 5, true},  {true, false, false, 3, 1, true}, {true, false, false, 9, 3, false},
  };
  for (const Case& c : cases) {
    grid->qv_can_changerow = c.can_change;
    grid->qv_same_row = c.same_row;
    grid->SetLastKey(c.key);
    // The hosted grid counts rows from 0, the cases from 1.
    grid->Object().activate_cell(c.row - 1, 0);
    EXPECT_EQ(grid->QV_isRowChange(c.mouse_down), c.change) << "key " << c.key << " on row " << c.row;
  }
}

TEST_F(ActiveXSubfile, DeleteTempUnbindsTheGridAndLeavesNoFileBehind) {
  grid->LoadSf(0);
  grid->Sort("ID", names::Value(std::string("D")));
  // Writes pending data to disk, so that the check for the index file looks at real files and the
  // search after Destroy() proves that they were removed.
  tables::get("AXSF").flush();
  ASSERT_TRUE(std::filesystem::exists(grid->qv_sort_ix));
  grid->Destroy();
  EXPECT_EQ(grid->unbound, 1);
  EXPECT_EQ(grid->Object().model(), nullptr);
  EXPECT_FALSE(tables::used("AXSF"));
  // Comparing the stem in lower case catches the table, its memo file and its index alike,
  // whatever their extension.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(values::lower(entry.path().stem().string()), "axsf") << entry.path();
}

TEST_F(ActiveXSubfile, TheConnectionTextTakesTheInstallationsSettings) {
  registry_testing::ScopedConfigDirs config(dir.path());
  const std::string folder = std::filesystem::path(grid->qv_sfname).parent_path().string();
  // With no settings stored, DSN, UID and PWD stay in the text with empty values, and SourceDB
  // falls back to the folder of the temporary table.
  EXPECT_EQ(grid->GetConnStr(),
            "DSN=;UID=;PWD=;SourceDB=" + folder + ";SourceType=DBF;Exclusive=No;BackgroundFetch=No;Collate=Machine;");
  const char* key = "Software\\Qavoren\\TempTables";
  ASSERT_TRUE(
      registry::write_value(registry::Root::local_machine, key, "DSN", {registry::Type::string, "Local tables"}));
  ASSERT_TRUE(
      registry::write_value(registry::Root::local_machine, key, "SourceDB", {registry::Type::string, "/srv/tmp"}));
  // The settings are read again at this call: a stored SourceDB replaces the folder, while the
  // values not stored stay empty.
  EXPECT_EQ(
      grid->GetConnStr(),
      "DSN=Local tables;UID=;PWD=;SourceDB=/srv/tmp;SourceType=DBF;Exclusive=No;BackgroundFetch=No;Collate=Machine;");
}

}  // namespace
