// Work areas and aliases.
#include "platform/tables/tables.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::menu_fields;
using tables_testing::menu_tags;
using tables_testing::TablesTest;

TEST_F(TablesTest, WorkAreasHoldTablesUnderAliases) {
  Table::create("MREODB.DBM", menu_fields())->close();
  Table::create("other.dbf", {text_field("name", 5)})->close();
  EXPECT_EQ(selected(), 1);
  use("other.dbf");
  EXPECT_EQ(alias(), "OTHER");
  const int remembered = selected();
  EXPECT_EQ(select_free(), 2);
  Table& menu = use("MREODB.DBM", "menu", {.mode = Mode::exclusive, .index = "MREODB.CDM", .tags = menu_tags()});
  menu.set_order("gr_name");
  EXPECT_EQ(&get("MENU"), &menu);
  EXPECT_EQ(current(), &menu);
  EXPECT_EQ(area_of("menu"), 2);
  EXPECT_TRUE(used("Menu"));
  select_free();
  EXPECT_EQ(error_of([] { use("other.dbf", "menu"); }), desktop::error::kAliasInUse);
  select(remembered);
  EXPECT_EQ(alias(), "OTHER");
  select("menu");
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(error_of([] { select("nosuch"); }), desktop::error::kAliasNotFound);
  EXPECT_EQ(error_of([] { get("nosuch"); }), desktop::error::kAliasNotFound);
  EXPECT_EQ(find("nosuch"), nullptr);

  use(Table::create("new.dbf", {text_field("x", 1)}), "menu");  // replaces what area 2 held
  EXPECT_EQ(values::upper(get("menu").path().filename().string()), "NEW.DBF");
  close("menu");
  EXPECT_FALSE(used("menu"));
  EXPECT_TRUE(dir.exists("MREODB.CDM"));  // written when it closed
  EXPECT_EQ(select_free(), 2);
  close_all();
  EXPECT_FALSE(used("other"));
  EXPECT_EQ(selected(), 1);
}
