// Work areas and aliases.
#include "platform/tables/tables.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::menu_fields;
using tables_testing::menu_tags;
using tables_testing::TablesTest;

// The tables are created and closed first, so that use() opens them from their files. Aliases are
// matched in any case, and without a given alias the file name serves: other.dbf becomes OTHER.
TEST_F(TablesTest, WorkAreasHoldTablesUnderAliases) {
  Table::create("MREODB.DBM", menu_fields())->close();
  Table::create("other.dbf", {text_field("name", 5)})->close();
  EXPECT_EQ(selected(), 1);
  use("other.dbf");
  EXPECT_EQ(alias(), "OTHER");
  // An area number can be kept and selected again later, whatever was selected in between.
  const int remembered = selected();
  EXPECT_EQ(select_free(), 2);
  Table& menu = use("MREODB.DBM", "menu", {.mode = Mode::exclusive, .index = "MREODB.CDM", .tags = menu_tags()});
  menu.set_order("gr_name");
  EXPECT_EQ(&get("MENU"), &menu);
  EXPECT_EQ(current(), &menu);
  EXPECT_EQ(area_of("menu"), 2);
  EXPECT_TRUE(used("Menu"));
  select_free();
  // Areas 1 and 2 are taken, so a third one is selected here. An alias held by another area is
  // refused; further down the same alias is accepted, because there the selected area is the one
  // that holds it.
  EXPECT_EQ(error_of([] { use("other.dbf", "menu"); }), desktop::error::kAliasInUse);
  select(remembered);
  EXPECT_EQ(alias(), "OTHER");
  select("menu");
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(error_of([] { select("nosuch"); }), desktop::error::kAliasNotFound);
  EXPECT_EQ(error_of([] { get("nosuch"); }), desktop::error::kAliasNotFound);
  // find() answers an unknown alias with null, where get() and select() raise an error.
  EXPECT_EQ(find("nosuch"), nullptr);

  use(Table::create("new.dbf", {text_field("x", 1)}), "menu");  // replaces what area 2 held
  EXPECT_EQ(values::upper(get("menu").path().filename().string()), "NEW.DBF");
  close("menu");
  EXPECT_FALSE(used("menu"));
  EXPECT_TRUE(dir.exists("MREODB.CDM"));  // written when it closed
  // Area 1 still holds OTHER, so the area just emptied is the first free one.
  EXPECT_EQ(select_free(), 2);
  close_all();
  EXPECT_FALSE(used("other"));
  EXPECT_EQ(selected(), 1);
}

TEST_F(TablesTest, EachWorkspaceKeepsItsOwnAreasAndSelection) {
  Table::create("orders.dbf", {text_field("name", 5)})->close();
  Table::create("lines.dbf", {text_field("x", 1)})->close();
  use("orders.dbf");
  // Leaves area 2 selected in workspace 1, so that the check after the return can tell a kept
  // selection from the starting value 1.
  select_free();
  EXPECT_EQ(workspace(), 1);

  const int second = new_workspace();
  EXPECT_GT(second, 1);
  EXPECT_EQ(workspace(), 1);  // a new workspace is not made current
  set_workspace(second);
  EXPECT_EQ(selected(), 1);
  EXPECT_FALSE(used("orders"));
  use("orders.dbf");  // the same alias in another workspace is no clash
  // No free area was selected in between, so this replaces orders in area 1 of the second
  // workspace. Area 1 of the first one keeps ORDERS, as the checks below show.
  use(Table::create("more.dbf", {text_field("y", 1)}), "lines");
  EXPECT_EQ(alias(1), "LINES");

  set_workspace(1);
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(alias(1), "ORDERS");
  EXPECT_FALSE(used("lines"));

  // Closing a workspace that is not current leaves the current one and its tables alone.
  close_workspace(second);
  EXPECT_FALSE(workspace_open(second));
  EXPECT_EQ(error_of([&] { set_workspace(second); }), desktop::error::kFileNotFound);
  EXPECT_TRUE(used("orders"));
  EXPECT_NE(new_workspace(), second);  // a number is never given twice
}

TEST_F(TablesTest, ClosingTheCurrentWorkspaceGoesBackToTheFirst) {
  const int other = new_workspace();
  set_workspace(other);
  use(Table::create("t.dbf", {text_field("x", 1)}));
  close_workspace(other);
  EXPECT_EQ(workspace(), 1);
  EXPECT_FALSE(used("t"));
  close_workspace(1);  // the first stays, emptied
  EXPECT_TRUE(workspace_open(1));
}
