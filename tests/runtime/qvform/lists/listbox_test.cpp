// The list control: items by key, the field value, sorting, icons, and the drag and drop
// of keys.
#include "runtime/qvform/lists/cqvlistbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>
#include <memory>

#include "platform/desktop/dialogs.h"
#include "runtime/qvform/form/qvform.h"
#include "platform/tables/tables.h"
#include "runtime/qvform/lists/qvimagelist.h"
#include "tests/support/work_dir.h"

namespace {

using Keys = std::vector<names::Value>;

// A list whose Drop records what arrived.
class CustomerList : public CQvListBox {
 public:
  using CQvListBox::CQvListBox;
  // One entry for each Drop, in order of arrival: the number of the item dropped on, counted from
  // one (0 for empty space), and the text that was dragged.
  std::vector<std::pair<int, std::string>> drops;
  void Drop() override { drops.emplace_back(dropitem, dropdata); }
};

// The form is the parent of the list, so `list` is a plain pointer that dies with the form and is
// never deleted here.
class ListBox : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(forms::create<QVForm>());
    form->resize(400, 300);
    list = new CustomerList(form.get());
    list->setGeometry(10, 10, 380, 200);
    list->addColumn(1, "Name", 150, 1);
    list->addColumn(2, "City", 100, 0);
    list->addColumn(3, "Balance", 80, 1);
  }
  // The image list is shared by the whole program; left in place, it would give icons to the lists
  // of later tests.
  void TearDown() override { qvimagelist().reset(); }

  // Three customers, keyed by text.
  void fill() {
    // The order of adding is neither that of the keys nor of the names, and one name begins in
    // lower case, so a sort has something to change. The last argument is the icon number, counted
    // from one.
    list->AddData(std::string("C003"), "Zapata", 1);
    list->AddData(std::string("C001"), "alvarez", 2);
    list->AddData(std::string("C002"), "Moreno", 1);
    // Items are counted from one, but column 1 here is the second one, City. The numbers hold
    // because no sort is active yet; on a sorted list the item has to be looked up with find.
    list->subItem(1, 1, "Salto");
    list->subItem(2, 1, "Rivera");
    list->subItem(3, 1, "Minas");
  }

  // Reads the names by item number, so the result is the current order of the list, not the order
  // of adding.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (int i = 1; i <= list->listcount; ++i) out.push_back(list->GetText(i));
    return out;
  }

  // `scoped` holds on to `dialogs` and so is declared after it. Members are destroyed in reverse:
  // first the form, then the scope, and last the dialogs it refers to.
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  std::unique_ptr<QVForm> form;
  CustomerList* list = nullptr;
};

TEST_F(ListBox, AddDataNumbersItemsAndAPositionPastTheEndAppends) {
  EXPECT_EQ(list->AddData(std::string("a"), "A"), 1);
  EXPECT_EQ(list->AddData(std::string("b"), "B"), 2);
  EXPECT_EQ(list->AddData(std::string("c"), "C"), 3);
  // Position 9 in a list of three means the end, hence number 4. Position 2 is inside the list: E
  // takes it and B moves on to 3.
  EXPECT_EQ(list->AddData(std::string("d"), "D", 0, 9), 4);
  EXPECT_EQ(list->AddData(std::string("e"), "E", 0, 2), 2);
  EXPECT_EQ(list->listcount, 5);
  EXPECT_EQ(texts(), (std::vector<std::string>{"A", "E", "B", "C", "D"}));
  list->RemoveData(std::string("b"));
  // An unknown key is passed over without an error: five items less "b" leaves four.
  list->RemoveData(std::string("nosuch"));
  EXPECT_EQ(list->listcount, 4);
  list->Clear();
  EXPECT_EQ(list->listcount, 0);
}

TEST_F(ListBox, FindComparesKeysOfTheSameTypeExactly) {
  list->AddData(std::string(""), "");  // the empty item of a list that allows nulls
  // Trailing blanks do not count, on either side: "C001" and "C001 " both find this item. A mere
  // beginning such as "C00" finds nothing, and "C0011" is a key of its own.
  list->AddData(std::string("C001  "), "Alvarez");
  list->AddData(std::string("C0011"), "Moreno");
  // The number 7 and the text "7" are different keys, found at 4 and 5 although they read the
  // same.
  list->AddData(7.0, "Seven");
  list->AddData(std::string("7"), "Seven as text");
  struct Case {
    names::Value key;
    int found;
  } cases[] = {{std::string("C001"), 2},  {std::string("C001 "), 2}, {std::string("C00"), 0},
               {std::string("C0011"), 3}, {7.0, 4},                   {std::string("7"), 5},
               {8.0, 0},                  {std::string(""), 1}};
  for (const Case& c : cases) EXPECT_EQ(list->find(c.key), c.found) << names::to_text(c.key);
}

TEST_F(ListBox, TheValueIsTheSelectedKey) {
  // With nothing selected the value is an empty text, not a number, and adding items does not
  // select one.
  EXPECT_EQ(list->GetValue(), names::Value(std::string()));
  EXPECT_EQ(list->GetSelText(), "");
  fill();
  EXPECT_EQ(list->GetValue(), names::Value(std::string()));
  list->select(2);
  EXPECT_EQ(list->GetValue(), names::Value(std::string("C001")));
  EXPECT_EQ(list->qv_selected, names::Value(std::string("C001")));
  EXPECT_EQ(list->GetSelText(), "alvarez");
  EXPECT_TRUE(list->selected(2));
  EXPECT_FALSE(list->selected(9));
  EXPECT_TRUE(list->SetValue(std::string("C003")));
  EXPECT_EQ(list->GetValue(), names::Value(std::string("C001")));  // SetValue does not select
  // Column 0 is the key and column 1 the first sub-item, here the city. An item past the end gives
  // the number 0, not an empty text.
  EXPECT_EQ(list->GetNValue(2, 0), names::Value(std::string("C001")));
  EXPECT_EQ(list->GetNValue(2, 1), names::Value(std::string("Rivera")));
  EXPECT_EQ(list->GetNValue(5, 1), names::Value(0.0));
  EXPECT_EQ(list->GetText(0), "");
  // Changes the key of the item in place. The item stays selected, so the field value follows from
  // C001 to C009.
  list->newValue(std::string("C001"), std::string("C009"));
  EXPECT_EQ(list->GetValue(), names::Value(std::string("C009")));
}

TEST_F(ListBox, SetValidValueFallsBackToTheSelectionWithItsMessage) {
  EXPECT_EQ(list->SetValidValue(std::string("X"), "No such customer"), names::Value(std::string("X")));
  EXPECT_TRUE(dialogs.shown().empty());  // an empty list takes any key
  fill();
  list->select(3);
  EXPECT_EQ(list->SetValidValue(std::string("C003"), "No such customer"), names::Value(std::string("C003")));
  // X is not in the list, so the key of the selected third item, C002, comes back and the message
  // is shown once.
  EXPECT_EQ(list->SetValidValue(std::string("X"), "No such customer"), names::Value(std::string("C002")));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "No such customer");
  // Without a message the fallback is the same but silent, so the count of dialogs stays at one.
  EXPECT_EQ(list->SetValidValue(std::string("X"), ""), names::Value(std::string("C002")));
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(ListBox, SortingByAColumnKeepsTheItemsInItsOrder) {
  fill();
  // Case is ignored: compared byte by byte, "alvarez" would come after "Zapata".
  list->sort(1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"alvarez", "Moreno", "Zapata"}));
  // The cities in order are Minas, Rivera and Salto, which belong to Moreno, alvarez and Zapata.
  list->columnclick(2);  // City
  EXPECT_EQ(texts(), (std::vector<std::string>{"Moreno", "alvarez", "Zapata"}));
  list->AddData(std::string("C004"), "Blanco");
  // The sort by city is still active, so the place of the new item is not known beforehand and its
  // number comes from find. Artigas sorts before Minas, which makes Blanco the first.
  list->subItem(list->find(std::string("C004")), 1, "Artigas");
  EXPECT_EQ(texts(), (std::vector<std::string>{"Blanco", "Moreno", "alvarez", "Zapata"}));
  // A click on a column header sorts by it too.
  QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                    QPoint(list->header()->sectionViewportPosition(0) + 5, 5));
  // The click lands five pixels inside the first section, so the order is by name again, with
  // Blanco in its place.
  EXPECT_EQ(texts(), (std::vector<std::string>{"alvarez", "Blanco", "Moreno", "Zapata"}));
}

TEST_F(ListBox, IconsComeFromTheSharedImageListOnlyWhenItExists) {
  fill();
  // The setting is kept even though there is no image list to draw from; the items just stay
  // without an icon.
  list->set_showicons(1);
  EXPECT_EQ(list->showicons(), 1);
  EXPECT_TRUE(list->topLevelItem(0)->icon(0).isNull());
  qvimagelist() = std::make_unique<QvImageList>();
  QPixmap red(16, 16), blue(16, 16);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  qvimagelist()->smallicons = {QIcon(red), QIcon(blue)};
  // Set again now that the image list exists, which gives the items added earlier their icons.
  list->set_showicons(1);
  EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
  // The second item was added with icon 2, which is the blue one at index 1 of the vector. The
  // pixel read is in the middle of the 16 by 16 picture.
  EXPECT_EQ(list->topLevelItem(1)->icon(0).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

TEST_F(ListBox, ADragOffersTheSelectedTagsEachWithALineFeed) {
  fill();
  // A text as first argument makes the list a source, a text as second makes it a target; an empty
  // one turns that role off.
  list->setDragDrop(std::string("source"), std::string(""));
  EXPECT_TRUE(list->dndsource);
  EXPECT_FALSE(list->dnddest);
  list->select(1);
  // Adds the third item to the selection without dropping the first, so the drag has two keys to
  // offer and has to leave out the one between them.
  list->topLevelItem(2)->setSelected(true);
  EXPECT_EQ(list->OLEStartDrag(), "C003\nC002\n");
}

TEST_F(ListBox, ADropSaysOnWhichItemAndAnEmptySpaceGivesItemZero) {
  fill();
  // Shown first, because the drop points below are taken from the item rectangles and the viewport
  // height of the laid-out list.
  form->Show();
  list->setDragDrop(std::string(""), std::string("target"));
  const QRect second = list->visualItemRect(list->topLevelItem(1));
  // Dragging over an item only highlights it; the drop then clears the highlight back to 0.
  list->OLEDragOver("C009\n", second.center());
  EXPECT_EQ(list->drop_highlight(), 2);
  list->OLEDragDrop("C009\n", second.center());
  EXPECT_EQ(list->drop_highlight(), 0);
  // Five pixels above the bottom of the viewport is below the three rows, so no item is hit.
  // Several keys still arrive as one drop.
  list->OLEDragDrop("C010\nC011\n", QPoint(20, list->viewport()->height() - 5));
  EXPECT_EQ(list->drops, (std::vector<std::pair<int, std::string>>{{2, "C009\n"}, {0, "C010\nC011\n"}}));
  EXPECT_EQ(list->dropitem, 0);
  // Without dnddest, nothing is dropped.
  list->setDragDrop(std::string(""), std::string(""));
  list->OLEDragDrop("C012\n", second.center());
  EXPECT_EQ(list->drops.size(), 2u);
}

TEST_F(ListBox, AUserChoiceMarksTheFieldModifiedOnlyWhenTheKeyChanged) {
  // The generated control brings qv_selected up to date before the comparison.
  class Tracking : public CQvListBox {
   public:
    using CQvListBox::CQvListBox;
    void LoadLocalVar() override { SelectedKey(); }
  };
  auto* tracked = new Tracking(form.get());
  tracked->AddData(std::string("A"), "a");
  tracked->AddData(std::string("B"), "b");
  tracked->select(1);
  // Takes the current key, A, as the old value that InteractiveChange compares with.
  tracked->LoadObj(1);
  EXPECT_EQ(tracked->qv_oldvalue(), names::Value(std::string("A")));
  // The selection is still A, equal to the old value, so a choice that changes nothing leaves the
  // field unmodified.
  tracked->InteractiveChange();
  EXPECT_FALSE(tracked->qv_ctrl_modif);
  tracked->select(2);
  // B differs from A: the field becomes modified and unsaved, and the form is marked as updated
  // along with it.
  tracked->InteractiveChange();
  EXPECT_TRUE(tracked->qv_ctrl_modif);
  EXPECT_FALSE(tracked->qv_field_saved);
  EXPECT_TRUE(form->qv_is_updated);
}

TEST_F(ListBox, AddDynDataFillsFromATableInDescriptionOrderAfterTheEmptyItem) {
  testing_support::WorkDir dir;
  {
    auto table = tables::Table::create("custs.dbf", {tables::text_field("code", 4), tables::text_field("name", 12)});
    for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{
             {"C003", "Zapata"}, {"C001", "Alvarez"}, {"C002", "Moreno"}}) {
      table->append_blank();
      table->replace("code", code);
      table->replace("name", name);
    }
    // Closed before the list reads the same file by its name.
    table->close();
  }
  list->AddDynData("code", "name", "custs.dbf", "sort", true);
  // Three rows and the empty item make four. By name the rows are Alvarez, Moreno and Zapata, so
  // C001, C002 and C003 get the numbers 2, 3 and 4.
  EXPECT_EQ(list->listcount, 4);
  EXPECT_EQ(list->GetNValue(1, 0), names::Value(std::string("")));
  EXPECT_EQ(list->GetNValue(2, 0), names::Value(std::string("C001")));
  EXPECT_EQ(list->GetText(4), "Zapata      ");  // the field as the table holds it
  EXPECT_EQ(list->find(std::string("C002")), 3);  // the empty first item catches no look-up
  list->qv_val_desc = true;
  // Key and description are joined by a dash, and ValAndDescToText takes the key and the dash off
  // again.
  EXPECT_EQ(list->ValAndDesc(std::string("C002"), std::string("Moreno")), "C002-Moreno");
  EXPECT_EQ(list->ValAndDescToText(std::string("C002"), "C002-Moreno"), "Moreno");
  tables::close_all();
}

// Going to twips and back must give the same pixel count, whichever value the second argument has;
// a rounding loss would show at odd sizes such as 17.
TEST_F(ListBox, PixelsAndTwipsConvertBothWays) {
  for (int px : {0, 1, 17, 240}) {
    EXPECT_EQ(converttwipstopixels(convertpixelstotwips(px, 0), 0), px);
    EXPECT_EQ(converttwipstopixels(convertpixelstotwips(px, 1), 1), px);
  }
}

}  // namespace
