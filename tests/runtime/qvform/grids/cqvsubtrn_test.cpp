// The transaction grid: every row and the insertion row, the form's mode by the active
// row, leaving a row in each mode, the discard question, an empty grid, its files.
#include "runtime/qvform/grids/cqvsubtrn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "platform/desktop/dialogs.h"
#include "platform/values/text.h"
#include "runtime/qvform/grids/grid_rows.h"
#include "runtime/qvform/grids/qvheader.h"
#include "startup/ground/shared.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"
#include "tests/support/work_dir.h"

namespace {

// The lines of an order: ITEM and QTY, fetched from a list of items; clearrow blanks the
// row being left and counts its calls.
class LinesGrid : public CQvSubTrn {
 public:
  LinesGrid(forms::Container* parent, std::filesystem::path dir) : CQvSubTrn(parent), dir_(std::move(dir)) {}

  // Read afresh by loadrec, so a test can replace the items and load again to get a grid of
  // another size.
  std::vector<std::string> source{"bolts", "nuts", "washers"};
  int clearrow_calls = 0;
  int appended = 0;

  void createtemp() override {
    qv_sfname = (dir_ / "lines").string();
    qv_sfalias = "LINES";
    grid_rows::RememberCurrent remember;
    tables::select_free();
    tables::use(tables::Table::create(qv_sfname + ".dbf", {tables::text_field("ITEM", 20),
                                                           tables::number_field("QTY", 6), tables::memo_field("NOTE")}),
                qv_sfalias);
  }
  // Kind 1 rewinds and also delivers the first item. QTY is the item's place counted from 1, so
  // "nuts" gets 2. At the end nothing is appended and the status is 1.
  void loadrec(int kind, int& status) override {
    if (kind == 1) next_ = 0;
    if (next_ >= source.size()) {
      status = 1;
      return;
    }
    tables::get(qv_sfalias).append({{"ITEM", source[next_]}, {"QTY", double(next_ + 1)}});
    ++next_;
    ++qv_rec_loaded;
    status = 0;
  }
  void clearrow() override {
    ++clearrow_calls;
    tables::Table& t = tables::get(qv_sfalias);
    // At the end of the table there is no record to blank, so only the call is counted.
    if (!t.eof()) t.replace({{"ITEM", std::string()}, {"QTY", 0.0}});
  }
  // Notes the form's mode at the moment a load clears the output controls. The mode is given back
  // afterwards, so this is the only trace of a reload that ran in another mode.
  void clearoutctrls() override {
    const auto* f = dynamic_cast<QVForm*>(form());
    mode_at_clearoutctrls = f != nullptr ? f->qv_mode : "?";
  }
  std::string mode_at_clearoutctrls;
  // The base class adds the blank insertion row; the override only counts it.
  void AppendRow() override {
    ++appended;
    CQvSubTrn::AppendRow();
  }

 private:
  std::filesystem::path dir_;
  std::size_t next_ = 0;
};

class TrnForm : public QVForm {
 public:
  explicit TrnForm(const std::filesystem::path& dir) {
    SetName("frmlines");
    resize(400, 320);
    // First in the tab order, so that showing the form does not enter the grid.
    outside = new CellProbe(this);
    outside->setGeometry(20, 240, 100, 22);
    grid = new LinesGrid(this, dir);
    grid->SetName("grdLines");
    grid->setGeometry(20, 20, 300, 200);
    // 200 pixels less the header's 20 give 180 / 22, about 8 lines, so the three items and the
    // insertion row fit without scrolling.
    grid->SetRowHeight(22);
    grid->SetHeaderHeight(20);
    item = new CellProbe(&grid->AddColumn("ITEM", "Item", 150));
    qty = new CellProbe(&grid->AddColumn("QTY", "Quantity", 80));
  }
  LinesGrid* grid;
  CellProbe* item;
  CellProbe* qty;
  CellProbe* outside;
};

class Transaction : public testing::Test {
 protected:
  void SetUp() override {
    desktop::set_dialogs(&dialogs);
    form.reset(forms::create<TrnForm>(dir.path()));
    grid = form->grid;
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    // The form goes while the tables are open and the scripted dialogs still installed, so a
    // question raised during its destruction would not reach a real dialog. The message language
    // is shared state that one test changes, and others expect the Spanish text, hence the reset.
    form.reset();
    tables::close_all();
    desktop::set_dialogs(nullptr);
    shared().qv_msgl = "spa";
  }
  // Loads the rows as the form does and enters the grid on the first row.
  void load() {
    // Zeroed here so that the count covers this load alone.
    grid->appended = 0;
    grid->LoadObj(3);
    grid->SetFocus();
    grid->ActivateCell(1, 1);
    // Runs the row-entry handling for row 1, the step that sets the form's mode and the old row
    // the later moves are compared with.
    grid->AfterRowColChange(1);
  }
  void key(Qt::Key k) {
    // The key goes to whichever widget has the focus at this moment, since a move between rows can
    // shift it. Keys sent to a fixed editor could miss the grid's handling.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k);
  }
  // Moves down (or up) until the active row is row.
  void go_to_row(int row) {
    while (grid->ActiveRow() < row) key(Qt::Key_Down);
    while (grid->ActiveRow() > row) key(Qt::Key_Up);
  }
  // Both editors count, so validating one row adds 2.
  int validated() const { return form->item->validated + form->qty->validated; }
  std::vector<std::string> items() {
    std::vector<std::string> out;
    tables::Table& t = tables::get(grid->qv_sfalias);
    // Record numbers start at 1, so 0 can stand for "at the end", where there is no record to
    // return to. Otherwise the walk would leave the grid's table on another record and disturb the
    // moves that follow.
    const std::uint32_t was = t.eof() ? 0 : t.recno();
    for (std::size_t r = 0; r < t.live_count(); ++r) {
      t.go_to(t.record_at(r));
      out.push_back(values::rtrim(t.text("ITEM")));
    }
    if (was != 0) t.go_to(was);
    return out;
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  std::unique_ptr<TrnForm> form;
  LinesGrid* grid = nullptr;
};

TEST_F(Transaction, EveryRowIsLoadedThenTheInsertionRowAndTheActiveRowSetsTheMode) {
  load();
  EXPECT_EQ(items(), (std::vector<std::string>{"bolts", "nuts", "washers", ""}));
  EXPECT_EQ(grid->appended, 1);
  EXPECT_TRUE(grid->qv_all_loaded);
  EXPECT_EQ(form->qv_mode, "UPD");
  // go_to_row() presses keys until the row is reached, so it suits only moves that will be
  // allowed; a refused one would make it loop without end.
  go_to_row(4);
  EXPECT_EQ(form->qv_mode, "INS");
  EXPECT_TRUE(grid->qv_in_last_row);
  EXPECT_EQ(grid->qv_activerow, 4);
  go_to_row(2);
  EXPECT_EQ(form->qv_mode, "UPD");
  EXPECT_FALSE(grid->qv_in_last_row);
  EXPECT_EQ(grid->clearrow_calls, 1) << "the insertion row was left once";
}

TEST_F(Transaction, LeavingTheInsertionRowClearsItOrAsksWhenACellWasChanged) {
  struct Case {
    const char* what;
    bool typed;
    int answer;   // to the discard question
    bool forced;  // the form's qv_force_grid_vld
    bool asked;
    int row_after;
    int clearrow_calls;
    int validated;
  };
  // An answer of 0 means that no dialog is scripted, because none may appear. An untouched row or
  // a Yes clears the row and moves to row 3; No stays on row 4 with nothing cleared. With forced
  // validation both cells are validated, hence 2, and the row is kept as typed.
  const Case cases[] = {
      {"an untouched row goes unasked", false, 0, false, false, 3, 1, 0},
      {"No keeps the row", true, desktop::box::kAnswerNo, false, true, 4, 0, 0},
      {"Yes clears it", true, desktop::box::kAnswerYes, false, true, 3, 1, 0},
      {"forced validation validates it instead", true, 0, true, false, 3, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case answered No ends on row 4 with text in the cell, so each case starts from a fresh
    // load.
    load();
    go_to_row(4);
    ASSERT_EQ(form->qv_mode, "INS");
    grid->clearrow_calls = 0;
    // The way down to row 4 leaves rows 1 to 3, and leaving an update row validates its cells. The
    // counts are zeroed after that, so they show only what leaving the insertion row does.
    form->item->validated = form->qty->validated = 0;
    form->qv_force_grid_vld = c.forced;
    dialogs.clear();
    if (c.answer != 0) dialogs.answer(c.answer);
    if (c.typed) {
      ASSERT_EQ(QApplication::focusWidget(), form->item);
      form->item->clear();
      QTest::keyClicks(form->item, "gears");
    }
    key(Qt::Key_Up);
    EXPECT_EQ(dialogs.shown().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(dialogs.shown()[0].text, "¿Descarta la línea nueva?");
      EXPECT_EQ(dialogs.shown()[0].style, desktop::box::kYesNo | desktop::box::kQuestion);
    }
    EXPECT_EQ(grid->ActiveRow(), c.row_after);
    EXPECT_EQ(grid->clearrow_calls, c.clearrow_calls);
    EXPECT_EQ(validated(), c.validated);
    if (c.row_after == 4) {
      EXPECT_EQ(form->qv_mode, "INS");
      EXPECT_EQ(QApplication::focusWidget(), form->item) << "the focus stays in the row";
      EXPECT_EQ(values::rtrim(form->item->text().toStdString()), "gears");
    } else {
      // Once the row is left its change marks must be gone, or the next row would be taken for a
      // changed one.
      EXPECT_FALSE(grid->qv_key_modif);
      EXPECT_FALSE(grid->qv_rec_modif);
      EXPECT_FALSE(grid->qv_ctrl_modif);
    }
    // The flag belongs to the form, which the cases share; left set, it would change how the next
    // case leaves its rows.
    form->qv_force_grid_vld = false;
  }
}

TEST_F(Transaction, LeavingTheGridFromTheInsertionRowIsLeavingTheRow) {
  load();
  go_to_row(4);
  form->item->validated = form->qty->validated = 0;
  grid->clearrow_calls = 0;
  form->item->clear();
  QTest::keyClicks(form->item, "gears");
  dialogs.answer(desktop::box::kAnswerNo);
  // A move of the focus out of the grid, with no change of row, has to raise the same question as
  // the Up key.
  form->outside->SetFocus();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(form->ActiveControl(), form->item) << "No keeps the focus in the row";
  EXPECT_EQ(grid->clearrow_calls, 0);
  dialogs.answer(desktop::box::kAnswerYes);
  form->outside->SetFocus();
  EXPECT_EQ(form->ActiveControl(), form->outside);
  EXPECT_EQ(grid->clearrow_calls, 1);
  EXPECT_EQ(validated(), 0) << "the insertion row is never validated blank";
  // Yes blanks the insertion row but does not remove it: the last live row is still there and
  // empty.
  EXPECT_EQ(items().back(), "");
}

TEST_F(Transaction, TheDiscardQuestionSpeaksTheMessageLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"spa", "¿Descarta la línea nueva?"},
      {"por", "Descarta a linha nova?"},
      {"ita", "Scarta la riga nuova?"},
      {"eng", "Discard the new line?"},
  };
  for (const auto& [language, text] : cases) {
    // The text is chosen at the call, so changing the shared language is enough; no form or grid
    // has to be made again.
    shared().qv_msgl = language;
    EXPECT_EQ(CQvSubTrn::DiscardQuestion(), text) << language;
  }
}

TEST_F(Transaction, LeavingAnUpdateRowValidatesItUnlessItsKeyChanged) {
  load();
  go_to_row(2);
  form->item->validated = form->qty->validated = 0;
  // Set by hand to stand for an edited key. The move to row 3 must skip validation and clear both
  // marks, so that row 3 starts as unchanged.
  grid->qv_key_modif = true;
  grid->qv_rec_modif = true;
  key(Qt::Key_Down);
  EXPECT_EQ(grid->ActiveRow(), 3);
  EXPECT_EQ(validated(), 0) << "a row whose key changed is not validated";
  EXPECT_FALSE(grid->qv_key_modif);
  EXPECT_FALSE(grid->qv_rec_modif);

  // ITEM passes and QTY fails, so the count rises from 0 to 2 although the move is refused. The
  // attempt also sets qv_ins_row back to 0, and clearrow is not called, since this is not the
  // insertion row.
  form->qty->valid = false;
  grid->qv_ins_row = 5;
  key(Qt::Key_Down);
  EXPECT_EQ(grid->ActiveRow(), 3) << "the refused move keeps the row";
  EXPECT_EQ(validated(), 2);
  EXPECT_EQ(grid->qv_ins_row, 0);
  EXPECT_EQ(grid->clearrow_calls, 0);
  form->qty->valid = true;
  key(Qt::Key_Down);
  EXPECT_EQ(grid->ActiveRow(), 4);
  EXPECT_EQ(form->qv_mode, "INS");
}

TEST_F(Transaction, ADeletedRowLeavesTheInsertionRowLastAmongTheLiveRows) {
  load();
  go_to_row(2);
  // Deletes the active row, "nuts". Only live rows count from here on, so the insertion row
  // becomes row 3 instead of 4.
  grid->SF(10);
  EXPECT_EQ(items(), (std::vector<std::string>{"bolts", "washers", ""}));
  EXPECT_EQ(grid->qv_del_rec, 1);
  grid->AfterRowColChange(1);
  EXPECT_EQ(form->qv_mode, "UPD") << "a deleted row makes the next move a row entry";
  go_to_row(3);
  EXPECT_EQ(form->qv_mode, "INS");
  EXPECT_TRUE(grid->qv_in_last_row);
}

TEST_F(Transaction, EmptyGridIsTrueForNoRowsOrTheInsertionRowAlone) {
  EXPECT_TRUE(grid->EmptyGrid()) << "no rows";
  grid->source.clear();
  grid->LoadObj(3);
  // The mode is set by hand: the same single row counts as empty in insert mode and as a real row
  // in update mode.
  form->qv_mode = "INS";
  EXPECT_TRUE(grid->EmptyGrid()) << "the insertion row alone, in insert mode";
  form->qv_mode = "UPD";
  EXPECT_FALSE(grid->EmptyGrid()) << "one row in update mode";
  grid->source = {"bolts"};
  grid->LoadObj(3);
  form->qv_mode = "INS";
  EXPECT_FALSE(grid->EmptyGrid()) << "two rows";
  // The question may be asked at any point, so it must leave the selected work area as it found
  // it.
  const int area = tables::selected();
  grid->EmptyGrid();
  EXPECT_EQ(tables::selected(), area);
}

TEST_F(Transaction, EnteringAnEmptyGridLoadsItInInsertModeAndGivesTheModeBack) {
  form->qv_mode = "UPD";
  // Puts the focus outside the grid first, so that When() below is a real entry.
  form->outside->SetFocus();
  ASSERT_EQ(form->ActiveControl(), form->outside);
  ASSERT_TRUE(grid->EmptyGrid());
  EXPECT_TRUE(grid->When());
  EXPECT_EQ(grid->mode_at_clearoutctrls, "INS") << "the reload ran in insert mode";
  EXPECT_EQ(items(), (std::vector<std::string>{"bolts", "nuts", "washers", ""}));
  EXPECT_EQ(form->qv_mode, "UPD") << "the mode it had before";
  EXPECT_TRUE(grid->qv_focusingrid);
  EXPECT_TRUE(form->qv_setfocus_allowed);
  // Emptied so that a second reload would show: it would write the mode here again. The grid now
  // has four rows and is no longer empty.
  grid->mode_at_clearoutctrls.clear();
  EXPECT_TRUE(grid->When());
  EXPECT_TRUE(grid->mode_at_clearoutctrls.empty()) << "a grid with rows is not reloaded";
}

TEST_F(Transaction, AMoveWhileTheGridHasNotTheFocusIsNotHandled) {
  load();
  // Row 4 is the insertion row and would switch the form to INS. Without the focus mark the call
  // must return before that, leaving the old row at 1 and the mode at UPD.
  grid->qv_focusingrid = false;
  grid->ActivateCell(4, 1);
  grid->AfterRowColChange(1);
  EXPECT_EQ(grid->qv_old_row, 1);
  EXPECT_EQ(form->qv_mode, "UPD");
}

TEST_F(Transaction, AHeaderClickDoesNotSortIt) {
  load();
  QVHeader& header = QVHeader::Install(*grid->Columns(1), "ITEM");
  // Either direction would show: ascending would bring the blank insertion row to the front,
  // descending would start with "washers".
  header.Click();
  header.Click();
  EXPECT_EQ(items(), (std::vector<std::string>{"bolts", "nuts", "washers", ""}));
  EXPECT_TRUE(grid->qv_clicksortorder.empty());
}

TEST_F(Transaction, DeleteTempLeavesNoFileBehind) {
  load();
  // Sort() called directly still works on this grid, unlike a header click, and creates the index
  // file that Destroy() must remove as well.
  grid->Sort("ITEM", names::Value(std::string("D")));
  ASSERT_FALSE(grid->qv_sort_ix.empty());
  tables::get(grid->qv_sfalias).flush();
  EXPECT_TRUE(std::filesystem::exists(grid->qv_sort_ix));
  // A copy taken before Destroy(), so the check on the table's file does not depend on the grid's
  // state.
  const std::string base = grid->qv_sfname;
  EXPECT_TRUE(std::filesystem::exists(base + ".dbf"));
  grid->Destroy();
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().stem().string(), "lines") << entry.path();
  EXPECT_FALSE(tables::used("LINES"));
}

}  // namespace
