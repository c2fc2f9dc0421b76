// Loading the grid subfile: the hook calls of a reload, a page, all rows and DoLast from
// the row and header heights; the statuses of the load hook; sorting; positions; the
// frame; qvsubf; the temporary files.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/desktop/dialogs.h"
#include "platform/names/variables.h"
#include "platform/tables/temp_dir.h"
#include "runtime/qvform/controls/cqvlabel.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"

namespace {

class Loading : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(forms::create<GridForm>());
    grid = form->grid;
  }
  // Heights that make (height - header) / row the given visible lines.
  void set_heights(int height, int header, int row) {
    grid->SetHeight(height);
    grid->SetHeaderHeight(header);
    grid->SetRowHeight(row);
  }
  std::unique_ptr<GridForm> form;
  CountingGrid* grid = nullptr;
};

TEST_F(Loading, HookCallsFollowFromTheVisibleLines) {
  struct Case {
    const char* what;
    int height, header, row;  // the grid's measures
    int source;               // rows the source holds
    bool loadall;
    int keeppos;       // qv_refreshkeeppos
    int kind1, kind2;  // loadrec calls by kind
    bool all_loaded;
  };
  const Case cases[] = {
      // 230 / 22 = 10.45 lines: one row, then ceil(9.45) = 10 more.
      {"a full reload of 10.45 lines", 250, 20, 22, 100, false, -1, 1, 10, false},
      // 10 lines exactly: one row, then 9.
      {"a full reload of 10 lines", 220, 20, 20, 100, false, -1, 1, 9, false},
      // A kept position of 25 fetches it and the row before: one and 25 more.
      {"a reload that keeps row 25", 220, 20, 20, 100, false, 25, 1, 25, false},
      // A source shorter than the page: its 5 rows and the call that finds no sixth.
      {"a source of 5 rows", 250, 20, 22, 5, false, -1, 1, 5, true},
      // Every row: 40 rows and the call that finds no 41st.
      {"qv_loadall over 40 rows", 250, 20, 22, 40, true, -1, 1, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_heights(c.height, c.header, c.row);
    grid->source_size = c.source;
    grid->qv_loadall = c.loadall;
    grid->qv_refreshkeeppos = c.keeppos;
    grid->reset_counts();
    grid->LoadSf(0);
    EXPECT_EQ(grid->loadrec_calls[1], c.kind1);
    EXPECT_EQ(grid->loadrec_calls[2], c.kind2);
    EXPECT_EQ(grid->qv_all_loaded, c.all_loaded);
    EXPECT_EQ(grid->appendrow_calls, c.all_loaded ? 1 : 0);
    EXPECT_EQ(grid->loadvar_calls, 1);
    EXPECT_EQ(static_cast<int>(shown_ids(*grid).size()), std::min(c.source, c.kind1 + c.kind2));
  }
}

TEST_F(Loading, APageLoadFetchesTheCeilingOfTheLinesOnlyWhenDueAndMovingDown) {
  set_heights(250, 20, 22);  // 10.45 lines
  grid->source_size = 100;
  grid->LoadSf(0);
  ASSERT_EQ(shown_ids(*grid).size(), 11u);

  // Row 5 of 11: 5 + 10.45 > 11 is due, and 5 is below the last row entered (0).
  grid->ActivateCell(5, 1);
  grid->reset_counts();
  grid->LoadSf(1);
  EXPECT_EQ(grid->loadrec_calls[2], 11);  // ceil(10.45)
  EXPECT_EQ(grid->loadrec_calls[1], 0);
  EXPECT_EQ(shown_ids(*grid).size(), 22u);
  EXPECT_EQ(grid->loadvar_calls, 1);

  // Moving up (the active row not below qv_old_row) fetches nothing, but still loads the
  // row's values.
  grid->ActivateCell(20, 1);
  grid->qv_old_row = 21;
  grid->reset_counts();
  grid->LoadSf(1);
  EXPECT_EQ(grid->total_loadrec(), 0);
  EXPECT_EQ(grid->loadvar_calls, 1);
  // qv_need_load asks for the page all the same, once.
  grid->qv_need_load = true;
  grid->LoadSf(1);
  EXPECT_EQ(grid->loadrec_calls[2], 11);
  EXPECT_FALSE(grid->qv_need_load);

  // Row 2 of 33 is not due: a screenful of rows lies below it.
  grid->ActivateCell(2, 1);
  grid->qv_old_row = 0;
  grid->reset_counts();
  grid->LoadSf(1);
  EXPECT_EQ(grid->total_loadrec(), 0);
}

TEST_F(Loading, DoLastFetchesEveryRemainingRowAndStandsOnTheLast) {
  set_heights(250, 20, 22);
  grid->source_size = 50;
  grid->LoadSf(0);
  grid->reset_counts();
  grid->DoLast();
  // The 39 rows not yet loaded, and the call that finds no 51st.
  EXPECT_EQ(grid->loadrec_calls[2], 39 + 1);
  EXPECT_EQ(grid->loadrec_calls[1], 0);
  EXPECT_TRUE(grid->qv_all_loaded);
  EXPECT_FALSE(grid->qv_loadall);
  EXPECT_EQ(tables::get(grid->qv_sfalias).number("ID"), 50);
  EXPECT_EQ(grid->qv_old_row, 0);
  EXPECT_TRUE(grid->qv_can_changerow);

  // A hook that does not count its rows makes DoLast a full reload.
  grid->qv_rec_loaded = 0;
  grid->reset_counts();
  grid->DoLast();
  EXPECT_EQ(grid->loadrec_calls[1], 1);
  EXPECT_EQ(grid->loadrec_calls[2], 50);
}

TEST_F(Loading, TheEndOfTheRowsCompletesTheListAndAFailureLeavesItIncomplete) {
  set_heights(250, 20, 22);
  grid->source_size = 3;
  grid->LoadSf(0);
  EXPECT_TRUE(grid->qv_all_loaded);
  EXPECT_EQ(grid->appendrow_calls, 1);
  // Once complete, page requests call no hook at all.
  grid->reset_counts();
  grid->qv_need_load = true;
  grid->LoadSf(1);
  grid->Scrolled(3);
  EXPECT_EQ(grid->total_loadrec(), 0);
  EXPECT_EQ(grid->loadvar_calls, 0);
  EXPECT_EQ(grid->appendrow_calls, 0);

  // A failing source (status 2): loading stops, the list is not complete and no row is
  // appended under it; the next page request asks the hook again.
  grid->end_status = 2;
  grid->reset_counts();
  grid->LoadSf(0);
  EXPECT_EQ(grid->total_loadrec(), 4);
  EXPECT_FALSE(grid->qv_all_loaded);
  EXPECT_EQ(grid->appendrow_calls, 0);
  grid->reset_counts();
  grid->qv_need_load = true;
  grid->LoadSf(1);
  EXPECT_EQ(grid->loadrec_calls[2], 1);
  EXPECT_EQ(grid->appendrow_calls, 0);
}

TEST_F(Loading, SortOrdersByTheColumnBothWaysOnATagThatIsReplaced) {
  set_heights(250, 20, 22);
  grid->source_size = 5;
  grid->names = {"cherry", "apple", "elder", "banana", "damson"};
  grid->LoadSf(0);
  struct Case {
    const char* field;
    names::Value order;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"NAME", names::Value{}, {2, 4, 1, 5, 3}},
      {"NAME", std::string("D"), {3, 5, 1, 4, 2}},
      {"NAME", std::string("desc"), {3, 5, 1, 4, 2}},
      {"ID", std::string("A"), {1, 2, 3, 4, 5}},
      {"ID", 1.0, {5, 4, 3, 2, 1}},
      {"ID", 2.0, {1, 2, 3, 4, 5}},
      {"ID", true, {1, 2, 3, 4, 5}},
      {"ID", std::string("x"), {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + names::to_text(c.order));
    grid->reset_counts();
    grid->Sort(c.field, c.order);
    EXPECT_EQ(shown_ids(*grid), c.ids);
    tables::Table& temp = tables::get(grid->qv_sfalias);
    EXPECT_EQ(temp.tag_names(), std::vector<std::string>{"ITMPSORT"});
    // The first row in the new order, its values in the form.
    EXPECT_EQ(static_cast<int>(temp.number("ID")), c.ids.front());
    EXPECT_EQ(grid->loadvar_calls, 1);
  }
  EXPECT_EQ(grid->qv_sort_ix, grid->qv_sfname + ".qvx");
}

TEST_F(Loading, ATextKeyIsCutToItsFirst100Characters) {
  set_heights(250, 20, 22);
  grid->source_size = 3;
  // Rows 1 and 2 differ only after the 100th character; equal keys keep record order.
  grid->names = {std::string(100, 'm') + "z", std::string(100, 'm') + "a", std::string(100, 'b')};
  grid->LoadSf(0);
  grid->Sort("NAME", std::string("A"));
  EXPECT_EQ(shown_ids(*grid), (std::vector<int>{3, 1, 2}));
}

TEST_F(Loading, APartlyLoadedGridLoadsTheRestBeforeItSortsAndPagesInDisplayOrderAfterwards) {
  set_heights(250, 20, 22);
  grid->source_size = 30;
  grid->LoadSf(0);
  ASSERT_EQ(shown_ids(*grid).size(), 11u);
  grid->Sort("ID", std::string("D"));
  EXPECT_TRUE(grid->qv_all_loaded);
  ASSERT_EQ(shown_ids(*grid).size(), 30u);
  EXPECT_EQ(shown_ids(*grid).front(), 30);

  // A reload keeps the order: the rows come page by page in descending order, and a page
  // is due by the row's place on the screen, not by its record number.
  grid->LoadSf(0);
  grid->ActivateCell(5, 1);
  grid->LoadSf(1);
  ASSERT_EQ(shown_ids(*grid).size(), 22u);
  EXPECT_EQ(shown_ids(*grid).front(), 22);
  // Row 2 shows record 21: a screenful lies below it, so nothing is due.
  grid->ActivateCell(2, 1);
  grid->qv_old_row = 0;
  grid->reset_counts();
  grid->LoadSf(1);
  EXPECT_EQ(grid->total_loadrec(), 0);
  // Row 12 is due.
  grid->ActivateCell(12, 1);
  grid->LoadSf(1);
  EXPECT_EQ(grid->loadrec_calls[2], 8 + 1);  // the 8 rows left and the end
}

TEST_F(Loading, SavedPositionsAreRestoredOnlyWhenTheyAreRecords) {
  set_heights(250, 20, 22);
  grid->source_size = 8;
  grid->LoadSf(0);
  tables::Table& temp = tables::get(grid->qv_sfalias);
  temp.go_to(6);
  grid->SaveGridPos();
  EXPECT_EQ(grid->qv_savedpos, 6);
  temp.go_to(2);
  grid->RestoreGridPos();
  EXPECT_EQ(temp.recno(), 6u);
  grid->qv_savedpos = 99;  // above the row count
  grid->RestoreGridPos();
  EXPECT_EQ(temp.recno(), 6u);
  grid->ResetSavedGridPos();
  temp.go_to(3);
  grid->RestoreGridPos();
  EXPECT_EQ(temp.recno(), 3u);
}

TEST_F(Loading, ARefreshThatKeepsTheRowFetchesUpToItAndStandsOnIt) {
  set_heights(220, 20, 20);  // 10 lines
  grid->source_size = 100;
  grid->LoadSf(0);
  grid->qv_need_load = true;
  grid->ActivateCell(8, 1);
  grid->LoadSf(1);
  grid->ActivateCell(17, 1);
  ASSERT_EQ(tables::get(grid->qv_sfalias).recno(), 17u);
  grid->reset_counts();
  grid->QVRefreshKeep();
  EXPECT_EQ(grid->loadrec_calls[1], 1);
  EXPECT_EQ(grid->loadrec_calls[2], 17);
  EXPECT_EQ(tables::get(grid->qv_sfalias).recno(), 17u);
  EXPECT_EQ(grid->qv_refreshkeeppos, -1);
  EXPECT_FALSE(form->qv_refkeep);
}

TEST_F(Loading, TheFrameFollowsTheGridAndQvsubfNamesTheLastGrid) {
  // QVForm's Init drew the frame when the form was made.
  auto* outer = dynamic_cast<CQVRect*>(form->member("grd1QVSfRct"));
  auto* inner = dynamic_cast<CQVRect*>(form->member("grd1QVSfRct2"));
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(outer->geometry(), QRect(20 - 9, 20, 10, 250));
  EXPECT_EQ(inner->geometry(), QRect(20 - 8, 21, 9, 249));
  grid->Visible_ASSIGN(false);
  EXPECT_FALSE(outer->Visible());
  EXPECT_FALSE(inner->Visible());
  grid->set_property("Visible", true);
  EXPECT_TRUE(outer->Visible());
  EXPECT_TRUE(inner->Visible());

  names::Scope scope;
  names::Variable& qvsubf = scope.declare("qvsubf", std::string());
  grid->RefreshFix();
  EXPECT_EQ(qvsubf.value, names::Value(grid->qv_sfalias));
  qvsubf.value = std::string("other");
  grid->GotFocus();
  EXPECT_EQ(qvsubf.value, names::Value(grid->qv_sfalias));
}

TEST_F(Loading, TheTemporaryTableLivesInThePrivateDirectoryAndDeleteTempLeavesNoFileBehind) {
  set_heights(250, 20, 22);
  grid->source_size = 4;
  grid->LoadSf(0);
  grid->Sort("NAME", std::string("A"));
  const std::filesystem::path base(grid->qv_sfname);
  EXPECT_EQ(base.parent_path(), tables::private_temp_dir());
  const auto files = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(tables::private_temp_dir()))
      if (entry.path().stem() == base.filename()) found.push_back(entry.path().extension().string());
    std::sort(found.begin(), found.end());
    return found;
  };
  tables::flush_all();
  EXPECT_EQ(files(), (std::vector<std::string>{".dbf", ".fpt", ".qvx"}));
  grid->Destroy();
  EXPECT_FALSE(tables::used(grid->qv_sfalias));
  EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(Loading, SizeLastColWidensTheLastColumnByFiveWhenTheColumnsAreNarrower) {
  grid->setFixedWidth(300);
  grid->Columns(1)->SetWidth(60);
  grid->Columns(2)->SetWidth(230);  // 290 of 300
  grid->SizeLastCol();
  EXPECT_EQ(grid->Columns(2)->Width(), 235);
  grid->Columns(2)->SetWidth(240);  // 300 of 300
  grid->SizeLastCol();
  EXPECT_EQ(grid->Columns(2)->Width(), 240);
}

}  // namespace
