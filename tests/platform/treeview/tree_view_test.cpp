// The tree-view control: nodes under their parents, the arrow keys, choosing a node with
// Enter or a double click, the key codes it raises, its images and its measures.
#include "platform/treeview/tree_view.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <set>

#include "platform/treeview/key_codes.h"
#include "platform/treeview/node_images.h"

using namespace treeview;

namespace {

using Keys = std::vector<std::string>;

// A menu of two levels of sub-menus:
//   WFORM, MSUB (SUBA, MDEEP (DEEP1), SUBB), RREP
class TreeViewTest : public testing::Test {
 protected:
  // For each node come its key, its text, the image while closed, the image while open, a number
  // that is -1 on the sub-menus and 0 on the leaves, and the key of its parent, empty for the
  // first level. A parent is added before its children, and load() comes last because it turns the
  // nodes into rows.
  void SetUp() override {
    view.resize(300, 334);
    view.settitle("Menu Principal");
    view.addnode("WFORM", "Form", 3, 3, 0, "");
    view.addnode("MSUB", "Sub-menu", 6, 5, -1, "");
    view.addnode("SUBA", "Option A", 8, 8, 0, "MSUB");
    view.addnode("MDEEP", "Deeper", 6, 5, -1, "MSUB");
    view.addnode("DEEP1", "Deep option", 2, 2, 0, "MDEEP");
    view.addnode("SUBB", "Option B", 8, 8, 0, "MSUB");
    view.addnode("RREP", "Report", 1, 1, 0, "");
    view.load();
  }

  // The key goes straight to the inner tree widget and not to the control around it, so these
  // tests exercise the way the control handles the keys of its tree.
  void key(Qt::Key k) { QTest::keyClick(view.tree(), k); }

  TreeView view;
};

TEST_F(TreeViewTest, LoadShowsTheFirstLevelWithEverySubMenuClosed) {
  EXPECT_EQ(view.title(), "Menu Principal");
  EXPECT_EQ(view.findChild<QLabel*>("title")->text().toStdString(), "Menu Principal");
  EXPECT_EQ(view.shown_keys(), (Keys{"WFORM", "MSUB", "RREP"}));
  EXPECT_EQ(view.current_key(), "WFORM");
  EXPECT_FALSE(view.is_open("MSUB"));
  // The items of a closed sub-menu exist from load() on; shown_keys() lists just the rows that can
  // be seen. Item 1 is MSUB, and its child 1 is MDEEP with DEEP1 below it.
  EXPECT_EQ(view.tree()->topLevelItem(1)->childCount(), 3);
  EXPECT_EQ(view.tree()->topLevelItem(1)->child(1)->childCount(), 1);
}

// A parent is looked up among the nodes added before. CHILD names AFTER, which is added one call
// later, so CHILD becomes a first-level node and is not moved when AFTER arrives. The second
// load() shows the nodes of SetUp once, followed by the new ones.
TEST_F(TreeViewTest, AParentKeyThatNamesNoEarlierNodeMakesAFirstLevelNode) {
  view.addnode("LATE", "Late", 8, 8, 0, "NOBODY");
  view.addnode("CHILD", "Child", 8, 8, 0, "AFTER");  // its parent comes after it
  view.addnode("AFTER", "After", 6, 5, -1, "");
  view.load();
  EXPECT_EQ(view.shown_keys(), (Keys{"WFORM", "MSUB", "RREP", "LATE", "CHILD", "AFTER"}));
}

// Right on a closed sub-menu opens it and stays, and a second Right goes to its first child. Left
// does the reverse: from a leaf to its parent, and on an open sub-menu it closes it.
TEST_F(TreeViewTest, TheArrowKeysMoveThroughTheRowsAndOpenAndCloseSubMenus) {
  key(Qt::Key_Down);
  EXPECT_EQ(view.current_key(), "MSUB");
  EXPECT_EQ(view.shown_image("MSUB"), 6);
  key(Qt::Key_Right);  // opens
  EXPECT_TRUE(view.is_open("MSUB"));
  EXPECT_EQ(view.shown_image("MSUB"), 5);
  EXPECT_EQ(view.current_key(), "MSUB");
  key(Qt::Key_Right);  // goes in
  EXPECT_EQ(view.current_key(), "SUBA");
  // From SUBA, Down reaches MDEEP, the first Right opens it and the second enters DEEP1.
  key(Qt::Key_Down);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(view.current_key(), "DEEP1");
  EXPECT_EQ(view.shown_keys(), (Keys{"WFORM", "MSUB", "SUBA", "MDEEP", "DEEP1", "SUBB", "RREP"}));
  key(Qt::Key_Left);  // to the parent
  EXPECT_EQ(view.current_key(), "MDEEP");
  key(Qt::Key_Left);  // closes it
  EXPECT_FALSE(view.is_open("MDEEP"));
  // MDEEP is closed again, so DEEP1 is skipped: the two steps lead to SUBB and then RREP.
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  EXPECT_EQ(view.current_key(), "RREP");
  key(Qt::Key_Down);  // the last row stays
  EXPECT_EQ(view.current_key(), "RREP");
  // Six rows are visible, so five steps reach the top; the other five show that the first row
  // stays current.
  for (int i = 0; i < 10; ++i) key(Qt::Key_Up);
  EXPECT_EQ(view.current_key(), "WFORM");
}

TEST_F(TreeViewTest, TheArrowMethodsDoWhatTheKeysDo) {
  view.arrowdown();
  view.arrowright();
  view.arrowright();
  EXPECT_EQ(view.current_key(), "SUBA");
  // The first call goes from SUBA to its parent MSUB, the second closes MSUB and leaves it
  // current.
  view.arrowleft();
  view.arrowleft();
  EXPECT_EQ(view.current_key(), "MSUB");
  EXPECT_FALSE(view.is_open("MSUB"));
  view.arrowup();
  EXPECT_EQ(view.current_key(), "WFORM");
}

TEST_F(TreeViewTest, EnterChoosesALeafAndOpensOrClosesASubMenu) {
  QSignalSpy selected(&view, &TreeView::OptionSelected);
  QSignalSpy pressed(&view, &TreeView::KeyPressed);
  key(Qt::Key_Return);
  ASSERT_EQ(selected.count(), 1);
  // takeFirst() also removes the signal from the spy, so the count of 0 further down proves that
  // opening and closing MSUB raised none.
  EXPECT_EQ(selected.takeFirst().at(0).toString().toStdString(), "WFORM");
  key(Qt::Key_Down);
  key(Qt::Key_Enter);
  EXPECT_TRUE(view.is_open("MSUB"));
  key(Qt::Key_Return);
  EXPECT_FALSE(view.is_open("MSUB"));
  EXPECT_EQ(selected.count(), 0);
  EXPECT_EQ(pressed.count(), 0) << "Enter and the arrows are the tree's own keys";
}

TEST_F(TreeViewTest, ADoubleClickChoosesALeafAndOpensOrClosesASubMenu) {
  // Shown first, because the clicks below are aimed at the places where the rows are laid out.
  view.show();
  QSignalSpy selected(&view, &TreeView::OptionSelected);
  QTreeWidget* tree = view.tree();
  const auto double_click = [&](QTreeWidgetItem* item) {
    // visualItemRect() gives viewport coordinates, so the mouse events must go to the viewport and
    // not to the tree itself.
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  };
  double_click(tree->topLevelItem(2));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.takeFirst().at(0).toString().toStdString(), "RREP");
  double_click(tree->topLevelItem(1));
  EXPECT_TRUE(view.is_open("MSUB"));
  // SUBA has a place on screen just because the double click before opened MSUB; the order of
  // these steps matters. The count of 1 after it also shows that opening MSUB chose nothing.
  double_click(tree->topLevelItem(1)->child(0));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.takeFirst().at(0).toString().toStdString(), "SUBA");
  double_click(tree->topLevelItem(1));
  EXPECT_FALSE(view.is_open("MSUB"));
}

// Keys the tree has no use for come out as a signal whose argument is the code from key_code(): 27
// for Escape, and the character itself for a letter.
TEST_F(TreeViewTest, OtherKeysRaiseKeyPressedWithTheirCode) {
  QSignalSpy pressed(&view, &TreeView::KeyPressed);
  QTest::keyClick(view.tree(), Qt::Key_Escape);
  QTest::keyClick(view.tree(), 'a');
  ASSERT_EQ(pressed.count(), 2);
  EXPECT_EQ(pressed.at(0).at(0).toInt(), 27);
  EXPECT_EQ(pressed.at(1).at(0).toInt(), 'a');
}

// The text decides for letters: the same Qt::Key_A gives 97 for "a" and 65 for "A". Special keys
// go by the key instead: Backspace carries the text "\b", which is 8, yet its code is 127. A key
// without a code gives 0, and so does the euro sign, although it has a text.
TEST(KeyCodes, FollowTheRuntimesNumbers) {
  struct Case {
    Qt::Key key;
    QString text;
    int code;
  } cases[] = {{Qt::Key_Up, "", 5},
               {Qt::Key_Down, "", 24},
               {Qt::Key_Right, "", 4},
               {Qt::Key_Left, "", 19},
               {Qt::Key_Escape, "\x1b", 27},
               {Qt::Key_Return, "\r", 13},
               {Qt::Key_Enter, "\r", 13},
               {Qt::Key_A, "a", 'a'},
               {Qt::Key_A, "A", 'A'},
               {Qt::Key_Home, "", 1},
               {Qt::Key_End, "", 6},
               {Qt::Key_PageUp, "", 18},
               {Qt::Key_PageDown, "", 3},
               {Qt::Key_Backspace, "\b", 127},
               {Qt::Key_F1, "", 0},
               {Qt::Key_Shift, "", 0},
               {Qt::Key_unknown, QString(QChar(0x20AC)), 0}};
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
    EXPECT_EQ(key_code(event), c.code) << c.key;
  }
}

TEST(NodeImages, NineImagesEachOfItsOwn) {
  // Equal pictures collapse into one entry, so the set reaches kImageCount only if no two images
  // have the same pixels.
  std::set<QByteArray> distinct;
  for (int n = 0; n < kImageCount; ++n) {
    const QPixmap image = node_image(n, 16);
    ASSERT_FALSE(image.isNull()) << n;
    EXPECT_EQ(image.size(), QSize(16, 16));
    const QImage pixels = image.toImage();
    // QByteArray copies the bytes here, which is needed because pixels is gone at the end of the
    // round.
    distinct.insert(QByteArray(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes()));
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kImageCount));
  // Valid numbers run from 0 to kImageCount - 1; outside them the result is a null pixmap.
  EXPECT_TRUE(node_image(-1).isNull());
  EXPECT_TRUE(node_image(kImageCount).isNull());
}

TEST_F(TreeViewTest, TheMeasuresShapeTheTitleAndTheRows) {
  // The measures are plain fields, so setting them is followed by refresh(), which applies them.
  // The heights are read after show(), once the widgets are laid out.
  view.measures.heighttitle = 40;
  view.measures.heightoption = 30;
  view.measures.offsetoption = 24;
  view.measures.backcolor = QColor(10, 20, 30);
  view.setfont("Arial", 12);
  view.refresh();
  view.show();
  EXPECT_EQ(view.findChild<QLabel*>("title")->height(), 40);
  EXPECT_EQ(view.tree()->indentation(), 24);
  EXPECT_EQ(view.tree()->visualItemRect(view.tree()->topLevelItem(0)).height(), 30);
  EXPECT_EQ(view.tree()->palette().color(QPalette::Base), QColor(10, 20, 30));
  // setfont() was given just a name and a size; the title is bold without being asked.
  EXPECT_TRUE(view.findChild<QLabel*>("title")->font().bold());
  EXPECT_EQ(view.tree()->font().pointSize(), 12);
}

}  // namespace
