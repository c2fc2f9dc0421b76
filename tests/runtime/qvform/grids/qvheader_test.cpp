// The column header that sorts the grid on a click, and the grid's context menu.
#include "runtime/qvform/grids/qvheader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/names/names.h"
#include "runtime/qvform/grids/gridmenu.h"
#include "tests/runtime/qvform/grids/grid_fixture.h"
#include "tests/support/work_dir.h"

namespace {

// Clicks on the column headers of a small grid sort it, and a right-click on the header opens a
// menu whose chosen bar hands a mode to the text procedure named xsubfile. A fresh, shown form is
// built per test, with a QVHeader installed on three columns counted from 1. The four names are
// out of alphabetical order, so load order, ascending and descending each give a different
// sequence of ids. The sort direction and the restore flag live in the grid, and the tests read
// them there after a click.
class Header : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(forms::create<GridForm>());
    grid = form->grid;
    grid->AddColumn("NOTES", "Notes", 60);
    grid->source_size = 4;
    grid->names = {"cherry", "apple", "date", "banana"};
    grid->LoadSf(0);
    id = &QVHeader::Install(*grid->Columns(1), "ID");
    name = &QVHeader::Install(*grid->Columns(2), "NAME");
    notes = &QVHeader::Install(*grid->Columns(3), "NOTES");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  void TearDown() override {
    // The form goes first, so the grid is gone before the tables it shows are closed.
    form.reset();
    tables::close_all();
    // The procedure that right_click registers holds a reference to a local vector of that
    // function, so it must not stay registered for a later test.
    names::text_procedures().remove("xsubfile");
  }

 public:
  // These fields are public because the tests form member pointers such as &Header::name, which
  // C++ refuses for a protected member named through the base class.
  testing_support::WorkDir dir;
  std::unique_ptr<GridForm> form;
  CountingGrid* grid = nullptr;
  QVHeader* id = nullptr;
  QVHeader* name = nullptr;
  QVHeader* notes = nullptr;
};

TEST_F(Header, ClicksSortAlternatelyAndTheOrderBelongsToTheGrid) {
  struct Step {
    QVHeader* Header::*header;
    const char* order;
    std::vector<int> ids;
  };
  // The steps build on one another: the last direction used is kept in the grid, so ID, clicked
  // for the first time after an A on NAME, starts with D and gives 4, 3, 2, 1.
  const Step steps[] = {
      {&Header::name, "A", {2, 4, 1, 3}},  // apple banana cherry date
      {&Header::name, "D", {3, 1, 4, 2}},
      {&Header::name, "A", {2, 4, 1, 3}},
      {&Header::id, "D", {4, 3, 2, 1}},  // another column reverses the previous click
  };
  for (const Step& s : steps) {
    // Set before each click, so that false afterwards proves this click cleared it.
    grid->qv_restore_after_load = true;
    (this->*s.header)->Click();
    EXPECT_EQ(grid->qv_clicksortorder, s.order);
    EXPECT_EQ(shown_ids(*grid), s.ids) << s.order;
    EXPECT_FALSE(grid->qv_restore_after_load);
  }
}

TEST_F(Header, ClicksThatDoNotSort) {
  struct Case {
    const char* what;
    std::function<void(Header&)> set_up;
    QVHeader* Header::*header;
  };
  const Case cases[] = {
      {"an empty attribute", [](Header& t) { t.name->qv_attname = "  "; }, &Header::name},
      {"a memo column", [](Header&) {}, &Header::notes},
      {"a grid that does not sort on clicks", [](Header& t) { t.grid->qv_allowclicksort = false; }, &Header::name},
  };
  for (const Case& c : cases) {
    c.set_up(*this);
    grid->qv_restore_after_load = true;
    (this->*c.header)->Click();
    EXPECT_EQ(shown_ids(*grid), (std::vector<int>{1, 2, 3, 4})) << c.what;
    EXPECT_TRUE(grid->qv_clicksortorder.empty()) << c.what;
    // The flag still being true shows that the click ended before the step that clears it when a
    // sort runs.
    EXPECT_TRUE(grid->qv_restore_after_load) << c.what;
    EXPECT_TRUE(grid->qv_sort_ix.empty()) << c.what << ": no index was built";
  }
}

TEST_F(Header, AClickOnTheHeaderSectionSortsTheGrid) {
  QHeaderView* header = grid->horizontalHeader();
  // Qt counts sections from 0, so section 1 is the NAME column; the 10 pixels keep the click off
  // the section's edge, where a press would begin a resize.
  const QPoint at(header->sectionViewportPosition(1) + 10, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(shown_ids(*grid), (std::vector<int>{2, 4, 1, 3}));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(shown_ids(*grid), (std::vector<int>{3, 1, 4, 2}));
}

// Opens the context menu by a right-click on the header of column 2 and does `act` with
// the popup once it shows; answers what xsubfile received.
std::vector<std::string> right_click(QHeaderView& header, const std::function<void(QMenu&)>& act) {
  std::vector<std::string> received;
  names::text_procedures().add("xsubfile", [&received](const std::string& mode) { received.push_back(mode); });
  const QPoint at(header.sectionViewportPosition(1) + 10, header.height() / 2);
  QCursor::setPos(header.viewport()->mapToGlobal(at));
  // Queued before the event is sent, because sendEvent returns only after the menu has closed; the
  // timer fires while the menu is open and lets act close it.
  QTimer::singleShot(0, [&act] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (popup == nullptr) return ADD_FAILURE() << "no popup";
    act(*popup);
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, header.viewport()->mapToGlobal(at));
  QApplication::sendEvent(header.viewport(), &event);
  return received;
}

TEST_F(Header, ARightClickOpensTheThreeBarsAtTheMouseAndRunsTheOneChosen) {
  QHeaderView& header = *grid->horizontalHeader();
  for (int bar = 0; bar < 3; ++bar) {
    const auto received = right_click(header, [bar](QMenu& popup) {
      EXPECT_EQ(popup.objectName(), "shortcut");
      ASSERT_EQ(popup.actions().size(), 3);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(popup.actions()[i]->text().toStdString(), kGridMenuBars[i].prompt);
      EXPECT_LE((popup.pos() - QCursor::pos()).manhattanLength(), 2) << "at the mouse";
      popup.setActiveAction(popup.actions()[bar]);
      QTest::keyClick(&popup, Qt::Key_Return);
    });
    EXPECT_EQ(received, std::vector<std::string>{kGridMenuBars[bar].mode}) << "bar " << bar + 1;
  }
  // The loop compares the popup with kGridMenuBars itself and would follow a changed table; these
  // literals pin the texts.
  EXPECT_EQ(std::string(kGridMenuBars[0].prompt), "Listar por impresora");
  EXPECT_EQ(std::string(kGridMenuBars[1].prompt), "Exportar a un archivo");
  EXPECT_EQ(std::string(kGridMenuBars[2].prompt), "Abrir en Microsoft Excel");
}

TEST_F(Header, DismissingTheContextMenuRunsNothing) {
  const auto received =
      right_click(*grid->horizontalHeader(), [](QMenu& popup) { QTest::keyClick(&popup, Qt::Key_Escape); });
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
