// Index tags: keys, seeks and ordered walks kept right across writes, and index files that
// are rebuilt when they cannot be trusted.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::menu_fields;
using tables_testing::menu_tags;
using tables_testing::TablesTest;

namespace {

void add_row(Table& t, const std::string& group, const std::string& member, const std::string& type, double order) {
  t.append(
      {{"qv_user", "ALL"}, {"qv_gr_name", group}, {"qv_gr_mmbr", member}, {"qv_gr_type", type}, {"qv_opt_ord", order}});
}

std::unique_ptr<Table> menu_table() {
  auto t = Table::create("MREODB.DBM", menu_fields());
  t->close();
  t = Table::open("MREODB.DBM", {.mode = Mode::exclusive, .index = "MREODB.CDM"});
  for (const auto& tag : menu_tags()) t->build_tag(tag);
  add_row(*t, "MREODB", "QV_UPGRW", "  ", 2);
  add_row(*t, "_MAIN", "MREODB", "MN", 0);
  add_row(*t, "MREODB", "SUB", "MN", 1);
  add_row(*t, "SUB", "QV_EXPOW", "  ", 1);
  add_row(*t, "MREODB", "INDICES", "  ", 3);
  return t;
}

// Members in the current order, from the current record to the end.
std::vector<std::string> walk(Table& t, const std::string& field = "qv_gr_mmbr") {
  std::vector<std::string> out;
  for (; !t.eof(); t.skip()) out.push_back(values::rtrim(t.text(field)));
  return out;
}

std::vector<std::string> walk_from_top(Table& t) {
  t.go_top();
  return walk(t);
}

}  // namespace

TEST_F(TablesTest, TheMenuTagsOrderAndSeekPaddedKeys) {
  auto t = menu_table();
  t->set_order("GR_NAME");  // any case
  EXPECT_EQ(walk_from_top(*t), (std::vector<std::string>{"INDICES", "QV_UPGRW", "SUB", "QV_EXPOW", "MREODB"}));
  // "MN" sorts after the blank type: INDICES and QV_UPGRW (type blank) come before SUB.
  ASSERT_TRUE(t->seek(values::pad_right("MREODB", 50)));
  EXPECT_EQ(values::rtrim(t->text("qv_gr_mmbr")), "INDICES");
  ASSERT_TRUE(t->seek(values::pad_right("_MAIN", 50) + "MN" + values::pad_right("MREODB", 50)));
  EXPECT_FALSE(t->seek(values::pad_right("NOSUCH", 50)));
  EXPECT_TRUE(t->eof());
  t->set_order("gr_usrord");
  ASSERT_TRUE(t->seek(values::pad_right("MREODB", 50)));
  EXPECT_EQ(walk(*t), (std::vector<std::string>{"SUB", "QV_UPGRW", "INDICES", "QV_EXPOW", "MREODB"}));
  t->set_order("gr_usrord", true);
  EXPECT_EQ(t->order(), "gr_usrord");
  EXPECT_TRUE(t->descending());
  ASSERT_TRUE(t->seek(values::pad_right("MREODB", 50)));
  EXPECT_EQ(values::rtrim(t->text("qv_gr_mmbr")), "INDICES");  // the last of the group, walking down
  t->set_order("");
  EXPECT_EQ(walk_from_top(*t), (std::vector<std::string>{"QV_UPGRW", "MREODB", "SUB", "QV_EXPOW", "INDICES"}));
  EXPECT_EQ(error_of([&] { t->set_order("nosuch"); }), desktop::error::kTagNotFound);
  EXPECT_EQ(error_of([&] { t->seek("x"); }), desktop::error::kTagNotFound);
  EXPECT_EQ(error_of([&] { t->build_tag({"bad", {{"nofield"}}}); }), desktop::error::kVariableNotFound);
}

TEST_F(TablesTest, TagsStayRightAcrossAppendReplaceDeleteAndPack) {
  auto t = menu_table();
  t->set_order("gr_mmbr");
  ASSERT_TRUE(t->seek("SUB"));
  t->replace("qv_gr_mmbr", std::string("AAA"));  // moves to the front of the order
  EXPECT_EQ(walk_from_top(*t), (std::vector<std::string>{"AAA", "INDICES", "MREODB", "QV_EXPOW", "QV_UPGRW"}));
  EXPECT_FALSE(t->seek("SUB"));
  add_row(*t, "MREODB", "ZED", "  ", 9);
  add_row(*t, "MREODB", "BEE", "  ", 8);
  ASSERT_TRUE(t->seek("QV_"));
  EXPECT_EQ(walk(*t), (std::vector<std::string>{"QV_EXPOW", "QV_UPGRW", "ZED"}));
  ASSERT_TRUE(t->seek("INDICES"));
  t->mark_deleted();
  ASSERT_TRUE(t->seek("QV_EXPOW"));
  t->mark_deleted();
  set_hide_deleted(true);
  EXPECT_FALSE(t->seek("INDICES"));
  ASSERT_TRUE(t->seek("QV"));  // passes over the deleted QV_EXPOW
  EXPECT_EQ(values::rtrim(t->text("qv_gr_mmbr")), "QV_UPGRW");
  set_hide_deleted(false);
  t->pack();
  EXPECT_EQ(t->record_count(), 5u);
  EXPECT_EQ(walk_from_top(*t), (std::vector<std::string>{"AAA", "BEE", "MREODB", "QV_UPGRW", "ZED"}));
  t->set_order("gr_name");
  ASSERT_TRUE(t->seek(values::pad_right("MREODB", 50)));
  EXPECT_EQ(walk(*t), (std::vector<std::string>{"BEE", "QV_UPGRW", "ZED", "AAA", "MREODB"}));
  t->close();

  // The index file written at close is taken as it is at the next open.
  auto again = Table::open("MREODB.DBM", {.index = "MREODB.CDM"});
  EXPECT_EQ(again->tag_names(), (std::vector<std::string>{"gr_name", "gr_mmbr", "gr_usrord"}));
  again->set_order("gr_mmbr");
  EXPECT_EQ(walk_from_top(*again), (std::vector<std::string>{"AAA", "BEE", "MREODB", "QV_UPGRW", "ZED"}));
}

TEST_F(TablesTest, AnIndexFileOfAChangedTableIsRebuilt) {
  menu_table()->close();
  // Another program changes a key in place and appends a record; the index file knows
  // nothing of it.
  {
    auto other = Table::open("MREODB.DBM", {.mode = Mode::exclusive});  // without its index
    other->go_to(1);
    other->replace("qv_gr_mmbr", std::string("ZZZ"));
    add_row(*other, "X", "AAB", "  ", 1);
  }
  auto t = Table::open("MREODB.DBM", {.index = "MREODB.CDM"});
  t->set_order("gr_mmbr");
  EXPECT_EQ(walk_from_top(*t), (std::vector<std::string>{"AAB", "INDICES", "MREODB", "QV_EXPOW", "SUB", "ZZZ"}));
}

TEST_F(TablesTest, AnIndexFileOfATableRewrittenInPlaceIsRebuilt) {
  menu_table()->close();
  // Another program rewrites a key in place: the same size, header and record count; only
  // the file's modification time tells.
  const std::filesystem::path file = dir / "MREODB.DBM";
  const auto written = std::filesystem::last_write_time(file);
  std::string bytes = dir.read("MREODB.DBM");
  const std::size_t at = bytes.find("QV_EXPOW");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find("QV_EXPOW", at + 1), std::string::npos);
  bytes.replace(at, 8, "AAAAAAAA");
  dir.write("MREODB.DBM", bytes);
  std::filesystem::last_write_time(file, written + std::chrono::seconds(2));
  auto t = Table::open("MREODB.DBM", {.index = "MREODB.CDM"});
  t->set_order("gr_mmbr");
  EXPECT_EQ(walk_from_top(*t), (std::vector<std::string>{"AAAAAAAA", "INDICES", "MREODB", "QV_UPGRW", "SUB"}));
}

TEST_F(TablesTest, AMissingOrDamagedIndexFile) {
  menu_table()->close();
  std::filesystem::remove("MREODB.CDM");
  // Without tag definitions there is nothing to rebuild from: the table has no tags.
  {
    auto bare = Table::open("MREODB.DBM", {.index = "MREODB.CDM"});
    EXPECT_TRUE(bare->tag_names().empty());
    EXPECT_EQ(error_of([&] { bare->set_order("gr_name"); }), desktop::error::kTagNotFound);
  }
  // With them, the tags are built again.
  auto t = Table::open("MREODB.DBM", {.mode = Mode::exclusive, .index = "MREODB.CDM", .tags = menu_tags()});
  t->set_order("gr_mmbr");
  ASSERT_TRUE(t->seek("QV_UPGRW"));
  t->close();
  EXPECT_TRUE(dir.exists("MREODB.CDM"));

  std::string bytes = dir.read("MREODB.CDM");
  bytes[bytes.size() / 2] ^= 0x55;
  dir.write("MREODB.CDM", bytes);
  std::string message;
  EXPECT_EQ(error_of([] { Table::open("MREODB.DBM", {.index = "MREODB.CDM"}); }, &message),
            desktop::error::kInvalidData);
  EXPECT_NE(message.find("MREODB.CDM"), std::string::npos);
  t = Table::open("MREODB.DBM", {.index = "MREODB.CDM", .tags = menu_tags()});
  t->set_order("gr_mmbr");
  EXPECT_TRUE(t->seek("SUB"));
}

namespace {

// The flags byte of a table's header (28): 0x01 announces a compound ".cdx" index.
unsigned char header_flags(const std::string& table) {
  std::ifstream in(table, std::ios::binary);
  in.seekg(28);
  return static_cast<unsigned char>(in.get());
}
void set_header_flags(const std::string& table, unsigned char flags) {
  std::fstream io(table, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(28);
  io.put(static_cast<char>(flags));
}

// A compound index file of another dBase-format program, as far as its header goes: the
// root node, the free list, the key length, the options (compact, compound) and the
// signature, then nodes; nothing of it is this program's format.
std::string other_programs_cdx() {
  std::string bytes(1536, '\0');
  const auto u32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  u32(0, 0x400);         // root node
  u32(4, 0xFFFFFFFF);    // no free node
  u32(8, 1);             // version
  bytes[12] = 10;        // key length
  bytes[14] = 0x60;      // compact, compound
  bytes[15] = 1;         // signature
  for (std::size_t i = 1024; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

}  // namespace

TEST_F(TablesTest, OurIndexIsTheTablesQvxAndNoCdxNorTheStructuralFlagIsWritten) {
  // Our tags were once written as "<table>.cdx" with the header's structural flag, which
  // tell another dBase-format program that a compound index of its kind is there.
  {
    auto t = Table::create("grid.dbf", {text_field("name", 10)});
    t->append({{"name", "b"}});
    t->append({{"name", "a"}});
    t->build_tag({"ITMPSORT", {{"name", 100}}});
  }
  EXPECT_TRUE(dir.exists("grid.qvx"));
  EXPECT_FALSE(dir.exists("grid.cdx"));
  EXPECT_EQ(header_flags("grid.dbf") & 0x01, 0);
  {
    auto t = Table::open("grid.dbf");  // the table's own index comes by itself
    t->set_order("itmpsort");
    t->go_top();
    EXPECT_EQ(values::rtrim(t->text("name")), "a");
  }
  std::filesystem::remove("grid.qvx");  // built again from the definitions the opener gives
  auto t = Table::open("grid.dbf", {.tags = {{"ITMPSORT", {{"name", 100}}}}});
  t->set_order("ITMPSORT", true);
  t->go_top();
  EXPECT_EQ(values::rtrim(t->text("name")), "b");
}

TEST_F(TablesTest, AnotherProgramsCdxIsNeverReadNorWrittenAndOurTagsGoBesideIt) {
  {
    auto t = Table::create("shared.dbf", {text_field("name", 10)});
    for (const char* name : {"c", "a", "b"}) t->append({{"name", std::string(name)}});
  }
  set_header_flags("shared.dbf", 0x01);  // as the other program leaves it
  const std::string theirs = other_programs_cdx();
  dir.write("shared.cdx", theirs);
  for (const Mode mode : {Mode::shared, Mode::exclusive}) {
    auto t = Table::open("shared.dbf", {.mode = mode, .tags = {{"byname", {{"name", 10}}}}});
    t->set_order("byname");
    t->go_top();
    EXPECT_EQ(values::rtrim(t->text("name")), mode == Mode::shared ? "a" : "0");  // "0" added by the first open
    if (mode == Mode::shared) t->append({{"name", std::string("0")}});
    t->close();
    EXPECT_EQ(dir.read("shared.cdx"), theirs);
    EXPECT_EQ(header_flags("shared.dbf") & 0x01, 0x01) << "their index is still announced";
  }
  auto t = Table::open("shared.dbf");  // our tags, from our own file
  t->set_order("byname");
  t->go_top();
  EXPECT_EQ(values::rtrim(t->text("name")), "0");
  t->close();
  EXPECT_EQ(dir.read("shared.cdx"), theirs);
}

TEST_F(TablesTest, AMissingCdxThatTheHeaderAnnouncesIsError1707) {
  { Table::create("grid.dbf", {text_field("name", 10)})->append({{"name", std::string("a")}}); }
  set_header_flags("grid.dbf", 0x01);
  std::string message;
  EXPECT_EQ(error_of([] { Table::open("grid.dbf"); }, &message), desktop::error::kStructuralIndexMissing);
  EXPECT_NE(message.find("grid.cdx"), std::string::npos) << message;
}

TEST_F(TablesTest, ACdxOfOursFromAnEarlierVersionGivesWayToTheQvx) {
  {
    auto t = Table::create("old.dbf", {text_field("name", 10)});
    for (const char* name : {"b", "a"}) t->append({{"name", std::string(name)}});
    t->build_tag({"byname", {{"name", 10}}});
  }
  std::filesystem::rename("old.qvx", "old.cdx");  // where an earlier version kept it
  set_header_flags("old.dbf", 0x01);
  {
    auto t = Table::open("old.dbf");
    t->set_order("byname");
    t->go_top();
    EXPECT_EQ(values::rtrim(t->text("name")), "a");
    t->append({{"name", std::string("c")}});
  }
  EXPECT_FALSE(dir.exists("old.cdx"));
  EXPECT_TRUE(dir.exists("old.qvx"));
  EXPECT_EQ(header_flags("old.dbf") & 0x01, 0);
  auto t = Table::open("old.dbf");
  t->set_order("byname");
  t->go_bottom();
  EXPECT_EQ(values::rtrim(t->text("name")), "c");
}

TEST_F(TablesTest, NumbersInKeys) {
  auto t = Table::create("n.dbf", {number_field("n", 6, 1), text_field("s", 3)});
  for (double v : {5.0, -20.0, 100.5, -3.0, 0.0}) t->append({{"n", v}});
  t->build_tag({"astext", {{"n"}}});
  t->build_tag({"byvalue", {{"n", 0, true}}});
  t->build_tag({"padded", {{"s", 3}, {"n", 4}}});
  const auto numbers = [&] {
    std::vector<double> out;
    for (t->go_top(); !t->eof(); t->skip()) out.push_back(t->number("n"));
    return out;
  };
  t->set_order("byvalue");
  EXPECT_EQ(numbers(), (std::vector<double>{-20, -3, 0, 5, 100.5}));
  t->set_order("astext");  // as right-aligned text, where a blank sorts before a minus
  EXPECT_EQ(numbers(), (std::vector<double>{0, 5, -3, -20, 100.5}));
  t->set_order("padded");
  EXPECT_TRUE(t->seek("    5"));  // a blank text and " 5.0"
  EXPECT_EQ(t->number("n"), 5);
}
