/*
 * Checks the list data procedures on a list without a window, where qv_data holds the values
 * beside the items and qv_data_items counts the pairs. The list tests fill a FakeList through
 * AddData, run one procedure on it, and compare the items, the values and the selection. Item
 * numbers start at 1, and an index of 0 means that nothing is selected. Two further tests cover
 * turning values into text and the empty value of a named variable. The date order is global, so
 * the test that changes it sets it again before it ends.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/desktop/dialogs.h"
#include "platform/names/variables.h"
#include "platform/values/values.h"
#include "runtime/qvform/entry/empty_value.h"
#include "runtime/qvform/entry/list_data.h"
#include "tests/runtime/qvform/entry/fake_list.h"

namespace {

using names::Value;

FakeList colours(bool val_desc = false) {
  FakeList list;
  list.qv_val_desc = val_desc;
  list.AddData(1.0, std::string("Red"));
  list.AddData(2.0, std::string("Green"));
  list.AddData(3.0, std::string("Blue"));
  return list;
}

// Cuts qv_data at qv_data_items, because a list without items still holds one element there; the
// vector's size alone would count a pair that does not exist.
std::vector<Value> stored(const FakeList& list) {
  return {list.qv_data.begin(), list.qv_data.begin() + list.qv_data_items};
}

// An index from 1 to the count inserts before that item: 2 puts Pink between Red and Green, and
// 9.0 between 1.0 and 2.0. No index or one past the end appends. Only 0 adds nothing, neither item
// nor value.
TEST(ListData, AddingKeepsTheValuesBesideTheirItems) {
  struct Case {
    std::optional<int> index;
    std::vector<std::string> items;
    std::vector<Value> values;
  } cases[] = {
      {std::nullopt, {"Red", "Green", "Blue", "Pink"}, {1.0, 2.0, 3.0, 9.0}},
      {0, {"Red", "Green", "Blue"}, {1.0, 2.0, 3.0}},
      {99, {"Red", "Green", "Blue", "Pink"}, {1.0, 2.0, 3.0, 9.0}},
      {4, {"Red", "Green", "Blue", "Pink"}, {1.0, 2.0, 3.0, 9.0}},
      {2, {"Red", "Pink", "Green", "Blue"}, {1.0, 9.0, 2.0, 3.0}},
      {1, {"Pink", "Red", "Green", "Blue"}, {9.0, 1.0, 2.0, 3.0}},
      // A negative index appends, values and items together.
      {-1, {"Red", "Green", "Blue", "Pink"}, {1.0, 2.0, 3.0, 9.0}},
      {-7, {"Red", "Green", "Blue", "Pink"}, {1.0, 2.0, 3.0, 9.0}},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, since the indexes are chosen for exactly three items.
    FakeList list = colours();
    list.AddData(9.0, std::string("Pink"), c.index);
    const std::string at = c.index ? std::to_string(*c.index) : "none";
    EXPECT_EQ(list.items, c.items) << "index " << at;
    EXPECT_EQ(stored(list), c.values) << "index " << at;
    EXPECT_EQ(list.qv_data_items, list.ListCount()) << "index " << at;
  }
}

TEST(ListData, AnEmptyListKeepsOneEmptyElementAndGrowsFromIt) {
  FakeList list;
  EXPECT_EQ(list.qv_data, std::vector<Value>{std::string()});
  // The first pair takes over the empty element instead of following it, and the index 5, far past
  // the end, does no harm to that.
  list.AddData(std::string("A"), std::string("first"), 5);
  EXPECT_EQ(list.qv_data, std::vector<Value>{std::string("A")});
  IRemoveData(std::string("A"), list);
  EXPECT_EQ(list.qv_data_items, 0);
  EXPECT_TRUE(list.items.empty());
  // The count falls to 0 but the element stays, so code that needs the number of pairs must read
  // qv_data_items.
  EXPECT_EQ(list.qv_data.size(), 1u);
}

TEST(ListData, RemovingTakesTheFirstPairOfTheSameTypeAndValue) {
  FakeList list;
  list.AddData(std::string("5"), std::string("text five"));
  list.AddData(5.0, std::string("five"));
  list.AddData(5.0, std::string("five again"));
  // The text "5" comes first but is of another type, so it is passed over. Of the two numeric
  // fives only the earlier goes, and "five again" stays.
  IRemoveData(5.0, list);
  EXPECT_EQ(list.items, (std::vector<std::string>{"text five", "five again"}));
  EXPECT_EQ(stored(list), (std::vector<Value>{std::string("5"), 5.0}));
  // One trailing blank is enough to miss the stored "5", whereas ISetValue ignores trailing
  // blanks.
  IRemoveData(std::string("5 "), list);
  EXPECT_EQ(list.ListCount(), 2) << "removal compares exactly";
  IRemoveData(7.0, list);
  EXPECT_EQ(list.ListCount(), 2);
}

// Trailing blanks do not count on either side: "AB " finds "AB", and "CD" finds "CD   ". Types do
// count, so 1.0 misses the text "1". Without select the answer is still true but the index stays
// 0. qv_selected takes the value in each case, even one that was not found, and texts lose their
// trailing blanks there.
TEST(ListData, SettingAValueSelectsTheItemOfTheSameTypeAndValue) {
  struct Case {
    Value value;
    bool select;
    bool found;
    int index;
    Value selected;
  } cases[] = {
      {std::string("AB "), true, true, 2, std::string("AB")},
      {std::string("AB"), false, true, 0, std::string("AB")},
      {std::string("CD"), true, true, 3, std::string("CD")},
      {1.0, true, false, 0, 1.0},
      {std::string("1"), true, true, 1, std::string("1")},
      {std::string("ZZ"), true, false, 0, std::string("ZZ")},
  };
  for (const Case& c : cases) {
    FakeList list;
    list.AddData(std::string("1"), std::string("one"));
    list.AddData(std::string("AB"), std::string("ab"));
    list.AddData(std::string("CD   "), std::string("cd"));
    const std::string what = names::to_text(c.value) + (c.select ? " select" : " test");
    EXPECT_EQ(ISetValue(c.value, list, c.select), c.found) << what;
    EXPECT_EQ(list.index, c.index) << what;
    EXPECT_EQ(list.qv_selected, c.selected) << what;
  }
}

// Halves round away from zero: 3.5 gives "4" and -2.5 gives "-3". Texts keep their blanks, and a
// logical value comes back as it is, not as text.
TEST(ListData, ValuesTurnIntoTextsWithoutDecimals) {
  values::set_date_order(values::DateOrder::british);
  struct Case {
    Value value;
    Value text;
  } cases[] = {
      {12.7, std::string("13")},
      {3.5, std::string("4")},
      {-2.5, std::string("-3")},
      {7.0, std::string("7")},
      {values::Date{2026, 12, 26}, std::string("26/12/2026")},
      {values::DateTime{{2026, 12, 26}, 9, 5, 0}, std::string("26/12/2026 09:05:00")},
      {std::string(" Red "), std::string(" Red ")},
      {true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IAnyToString(c.value), c.text) << names::to_text(c.value);
  // The order outlives this test, so later ones in the same process would otherwise read and write
  // British dates.
  values::set_date_order(values::DateOrder::american);
}

// With qv_val_desc on, an item is the value's text, a hyphen and the description. The value is
// rounded first, so 3.5 with "Red" shows as "4-Red", and getting the description back must allow
// for the rounded form.
TEST(ListData, ItemTextsShowTheValueAndTheDescriptionWhenAsked) {
  struct Case {
    bool val_desc;
    Value value;
    std::string item;
    std::string description;
  } cases[] = {
      {true, 3.0, "3-Red", "Red"},
      {true, 3.5, "4-Red", "Red"},
      {true, 12.7, "13-Blue", "Blue"},
      {true, std::string("ÑA"), "ÑA-Año", "Año"},
      {true, std::string(""), "-Empty", "Empty"},
      {false, 3.0, "Red", "Red"},
  };
  for (const Case& c : cases) {
    FakeList list;
    list.qv_val_desc = c.val_desc;
    list.AddData(c.value, std::string(c.description));
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(1), c.item);
    EXPECT_EQ(IGetText(1, list), c.description) << c.item;
    EXPECT_EQ(IValAndDescToText(c.value, c.item, list), c.description) << c.item;
  }
  FakeList list = colours(true);
  list.text = "typed";
  // Neither 0 nor 4 names one of the three items, so the typed text is the answer; FakeList gives
  // it from Text() while its index is 0.
  EXPECT_EQ(IGetText(0, list), "typed");
  EXPECT_EQ(IGetText(4, list), "typed");
}

TEST(ListData, AValidValueIsKeptAndAnyOtherFallsBackToTheFirstItem) {
  desktop::ScriptedDialogs boxes;
  // Declared after boxes, so it is destroyed first, while the dialogs it refers to still exist.
  desktop::ScopedDialogs scoped(boxes);
  FakeList list = colours();
  EXPECT_EQ(ISetValidValue(2.0, "Not in the list", list), Value(2.0));
  EXPECT_EQ(list.index, 2);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(ISetValidValue(8.0, "", list), Value(1.0));
  EXPECT_EQ(list.index, 1);
  EXPECT_TRUE(boxes.shown().empty()) << "no message given, none shown";
  // Moves off the first item, so that index 1 below can only come from the fallback.
  list.index = 3;
  EXPECT_EQ(ISetValidValue(std::string("x"), "Not in the list", list), Value(1.0));
  EXPECT_EQ(list.index, 1);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Not in the list");
  FakeList empty;
  EXPECT_EQ(ISetValidValue(8.0, "Not in the list", empty), Value(8.0));
  EXPECT_EQ(boxes.shown().size(), 1u) << "an empty list takes any value";
}

TEST(ListData, GettingTheValueWithNothingSelected) {
  FakeList list = colours();
  list.select_on_init = true;
  EXPECT_EQ(IGetValue(list), Value(1.0)) << "InitControl chose the first";
  EXPECT_EQ(list.qv_selected, Value(1.0));
  list.index = 3;
  EXPECT_EQ(IGetValue(list), Value(3.0));
  // Still 1 after two calls: with item 3 selected, IGetValue had no need of InitControl.
  EXPECT_EQ(list.init_controls, 1);

  FakeList none = colours();
  EXPECT_EQ(IGetValue(none), Value(std::string())) << "the type of the displayed text";
  EXPECT_EQ(none.init_controls, 1);
  // A list without items that knows an old value. Its type decides which empty value IGetValue
  // returns: 5.0 leads to 0.0, a date to an empty date. A logical one gives 0.0 as well.
  struct WithOld : FakeList {
    Value old;
    std::optional<Value> OldValue() const override { return old; }
  };
  struct Case {
    Value old;
    Value empty;
  } cases[] = {{5.0, 0.0},
               {std::string("x"), std::string()},
               {values::Date{2026, 1, 2}, values::Date{}},
               {values::DateTime{{2026, 1, 2}, 3, 4, 5}, values::DateTime{}},
               {true, 0.0}};
  for (const Case& c : cases) {
    WithOld list;
    list.old = c.old;
    EXPECT_EQ(IGetValue(list), c.empty) << names::to_text(c.old);
  }
}

TEST(ListData, ReloadEmptiesTheListAndFillsItAgain) {
  struct Refilled : FakeList {
    int inits = 0;
    // Refilling goes through AddData, so unless IReload cleared the items and values first, "old"
    // would still stand before "new".
    void Init() override {
      ++inits;
      AddData(std::string("N"), std::string("new"));
    }
  } list;
  list.AddData(std::string("O"), std::string("old"));
  list.index = 1;
  IReload(list);
  EXPECT_EQ(list.items, std::vector<std::string>{"new"});
  EXPECT_EQ(stored(list), std::vector<Value>{std::string("N")});
  EXPECT_EQ(list.index, 0);
  EXPECT_EQ(list.inits, 1);
}

// Only numbers and dates get an empty value of their own type here. Date-times, logicals and
// unknown names give empty text, unlike IGetValue, which answers an old date-time with an empty
// date-time. The prefix "m." is accepted before a name.
TEST(ListData, TheEmptyValueOfANameFollowsItsType) {
  names::Scope scope;
  scope.declare("m_count", 4.0);
  scope.declare("m_when", values::Date{2026, 12, 26});
  scope.declare("m_stamp", values::DateTime{{2026, 12, 26}, 1, 2, 3});
  scope.declare("m_done", true);
  scope.declare("m_name", std::string("abc"));
  struct Case {
    const char* name;
    Value empty;
  } cases[] = {{"m_count", 0.0},         {"m.m_when", values::Date{}},   {"m_stamp", std::string()},
               {"m_done", std::string()}, {"m_name", std::string()},     {"no_such_name", std::string()},
               {"", std::string()}};
  for (const Case& c : cases) EXPECT_EQ(IEmptyValue(c.name), c.empty) << c.name;
}

}  // namespace
