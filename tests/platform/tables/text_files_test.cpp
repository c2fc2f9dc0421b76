// Delimited text appended to a table, and tables written out as fixed-width text.
#include "platform/tables/delimited.h"
#include "platform/tables/table.h"
#include "tests/platform/tables/tables_testing.h"

using namespace tables;
using tables_testing::error_of;
using tables_testing::menu_fields;
using tables_testing::TablesTest;

// Five physical lines give three records: the blank line and the last line, which holds just the
// byte 0x1A, add none. Values go to fields by position, so a short line fills the first fields and
// a long one does not fail.
TEST_F(TablesTest, MenuTextIsAppended) {
  auto t = Table::create("MREODB.DBM", menu_fields());
  dir.write("MREODB.QFM",
            "\"ALL\",\"MREODB\",\"QV_UPGRW\",\"  \",2,2,80,10,T,F,T,\"Reorganizar \"base\"\",1\r\n"
            "\"ALL\",\"MREODB\",\"QV_EXPOW\"\r\n"
            "\r\n"
            "\"ALL\",\"MREODB\",\"X\",\"MN\",1,2,3,4,F,T,F,\"" +
                std::string(40, 'L') +
                "\",99,\"extra\"\r\n"
                "\x1A");
  t->append_from_text("mreodb.qfm");  // any case
  ASSERT_EQ(t->record_count(), 3u);
  // Record 1 is the full line. Its title holds bare inner quotes: the quote before base is
  // followed by a letter and the one after it by another quote, so neither ends the value. The
  // last quote is followed by a comma, and that one closes it.
  t->go_to(1);
  EXPECT_EQ(values::rtrim(t->text("qv_gr_mmbr")), "QV_UPGRW");
  EXPECT_EQ(t->number("qv_gr_w"), 80);
  EXPECT_TRUE(t->logical("qv_gr_vis"));
  EXPECT_FALSE(t->logical("qv_gr_ico"));
  EXPECT_EQ(values::rtrim(t->text("qv_title")), "Reorganizar \"base\"");  // a quote inside the text
  EXPECT_EQ(t->number("qv_opt_ord"), 1);
  t->go_to(2);  // too few values: the rest stays empty
  EXPECT_EQ(values::rtrim(t->text("qv_gr_type")), "");
  EXPECT_EQ(t->number("qv_gr_x"), 0);
  EXPECT_FALSE(t->logical("qv_gr_vis"));
  // This line carries a fourteenth value, "extra", after the 99, and is still appended. The 40
  // letters of the title are cut without an error, unlike a number that is too wide, which is
  // refused in the next test.
  t->go_to(3);
  EXPECT_EQ(t->text("qv_title"), std::string(30, 'L'));  // cut to the width
  EXPECT_EQ(t->number("qv_opt_ord"), 99);
  EXPECT_EQ(t->recno(), 3u);
}

TEST_F(TablesTest, AMalformedLineNamesFileAndLineAndAppendsNothing) {
  struct Case {
    const char* text;
    // A part of the expected message, searched for anywhere in it, so a case may leave out the
    // line number as the last one does.
    const char* says;
  } cases[] = {
      {"\"ALL\",\"G\",\"M\"\n\"ALL\",\"unterminated\n", "line 2: the quoted text has no closing quote"},
      {"\"ALL\",\"G\",\"M\",\"MN\",12a\n", "line 1: \"12a\" is not a number for field \"QV_GR_X\""},
      {"\n\n\"ALL\",\"G\",\"M\",\"MN\",1,2,3,4,X\n", "line 3: \"X\" is not T or F for field \"QV_GR_VIS\""},
      {"\"ALL\",\"G\",\"M\",\"MN\",12345\n", "line 1: \"12345\" does not fit for field \"QV_GR_X\""},
      {"\"ALL\",\"G\",\"M\",\"MN\",-\n", "is not a number"},
  };
  for (const auto& c : cases) {
    // Creating m.dbm again starts from an empty table, whatever the round before left in the file;
    // the count of 1 below depends on that.
    auto t = Table::create("m.dbm", menu_fields());
    // One record present beforehand tells "nothing appended" apart from "table emptied".
    t->append({{"qv_user", "KEEP"}});
    dir.write("menu.qfm", c.text);
    std::string message;
    EXPECT_EQ(error_of([&] { t->append_from_text("menu.qfm"); }, &message), desktop::error::kInvalidData) << c.text;
    EXPECT_NE(message.find("\"menu.qfm\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(t->record_count(), 1u);
    // Closed first, so that the count on the next line comes from the file and not from the open
    // table.
    t->close();
    EXPECT_EQ(Table::open("m.dbm")->record_count(), 1u);
  }
  auto t = Table::create("m.dbm", menu_fields());
  EXPECT_EQ(error_of([&] { t->append_from_text("missing.qfm"); }), desktop::error::kFileNotFound);
}

TEST_F(TablesTest, DelimitedValuesOfEveryKind) {
  auto t = Table::create("k.dbf", {text_field("c", 5), number_field("n", 7, 2), logical_field("l"), date_field("d"),
                                   memo_field("m"), text_field("after", 3)});
  // Blanks around a value are dropped, y and N work as logicals, and a date is eight digits, year
  // first. The table has six fields but each line five values: the memo field is passed over, so
  // "xyz" lands in the field behind it.
  dir.write("k.txt", "  \"ab\" , -1.5 , y , 20240229, \"xyz\"\n\"q\",.25,N,,\"k\"\n");
  t->append_from_text("k.txt");
  t->go_to(1);
  EXPECT_EQ(t->text("c"), "ab   ");
  EXPECT_EQ(t->number("n"), -1.5);
  EXPECT_TRUE(t->logical("l"));
  EXPECT_EQ(t->date("d"), (values::Date{2024, 2, 29}));
  EXPECT_EQ(t->text("after"), "xyz");  // memo fields take no value
  t->go_to(2);
  EXPECT_EQ(t->number("n"), 0.25);
  EXPECT_TRUE(t->date("d").empty());
  // An empty date value is accepted above, but 2023 has no 29 February, so this one is an error
  // and is not stored as an empty date.
  dir.write("bad.txt", "\"a\",1,T,20230229\n");
  EXPECT_EQ(error_of([&] { t->append_from_text("bad.txt"); }), desktop::error::kInvalidData);
}

TEST_F(TablesTest, CopyModelRequestAsFixedWidthText) {
  {
    auto t = Table::create("QV_CMDL.DBF", {number_field("model_num", 10)});
    // This record must be gone after zap(); if it stayed, a line with 7 would come first in the
    // text.
    t->append({{"model_num", 7.0}});
  }
  // The file already exists, and the exact comparison below shows that its old content is
  // replaced, not added to.
  dir.write("CPYMDL.DAT", "old content");
  auto t = Table::open("QV_CMDL.DBF", {.mode = Mode::exclusive});
  t->zap();
  t->append({{"model_num", 1.0}});
  t->append({{"model_num", 4.0}});
  t->copy_to_text("CPYMDL.DAT");
  EXPECT_EQ(dir.read("CPYMDL.DAT"), "         1\r\n         4\r\n");
  // Copying walks the table to its end and leaves it there, so a caller that needs a record
  // afterwards must move to it.
  EXPECT_TRUE(t->eof());
}

// Columns stand side by side with no separator: 4 + 6 + 1 + 8 = 19 characters, then CR LF. The é
// takes one byte, 0xE9, so three blanks fill its column. The memo field has no column.
TEST_F(TablesTest, FixedWidthTextShowsEveryFieldAtItsWidth) {
  auto t = Table::create(
      "w.dbf", {text_field("c", 4), number_field("n", 6, 2), logical_field("l"), date_field("d"), memo_field("m")});
  t->append({{"c", "é"}, {"n", 3.5}, {"l", true}, {"d", values::Date{2026, 12, 21}}, {"m", "left out"}});
  t->append_blank();
  // Marks the blank record just appended. With deleted records hidden it gives no line, so the
  // text has one line for two records.
  t->mark_deleted();
  set_hide_deleted(true);
  t->copy_to_text("w.txt");
  EXPECT_EQ(dir.read("w.txt"),
            "\xE9   "
            "  3.50T20261221\r\n");
}

TEST(SplitDelimited, ValuesAndQuotes) {
  // Commas separate, so the two commas of the fifth case make three values, and an empty line
  // still makes one empty value. Blanks between a closing quote and the comma are dropped.
  struct Case {
    const char* line;
    std::vector<std::string> values;
  } cases[] = {
      {"", {""}},
      {"a,b", {"a", "b"}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"say \"hi\" now\" , 2", {"say \"hi\" now", "2"}},
      {"\"\",,", {"", "", ""}},
      {"\"end\"", {"end"}},
  };
  for (const auto& c : cases) {
    std::vector<DelimitedValue> values;
    std::string why;
    ASSERT_TRUE(split_delimited(c.line, values, why)) << c.line;
    std::vector<std::string> texts;
    for (const auto& v : values) texts.push_back(v.text);
    EXPECT_EQ(texts, c.values) << c.line;
  }
  std::vector<DelimitedValue> values;
  std::string why;
  // The quote after the second open is followed by a blank and then x, not by a comma or the line
  // end, so it is taken as text and the value never closes.
  EXPECT_FALSE(split_delimited("\"open, \"still open\" x", values, why));
}
