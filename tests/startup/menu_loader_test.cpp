// The menu table loader: the table and its index from the menu text files, depth first;
// the root text retired; the busy window; cycles; bad files that keep the old table.
#include "startup/menu_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/desktop/char_window.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/wait_message.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "startup/error_handler.h"
#include "startup/ground/shared.h"
#include "startup/menu_table.h"
#include "tests/startup/menu_testing.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using menu_testing::MenuRow;
using menu_testing::option;
using menu_testing::read_menu_table;
using menu_testing::sub_menu;

// Each test gets its own scratch directory and scripted dialogs. It writes menu texts there, calls
// qv_ldmnu, then checks the files, the table rows read back from disk and the recorded errors.
class MenuLoader : public testing::Test {
 protected:
  // Windows, the wait message and open tables outlive a single test, so they are cleared here.
  // This runs before the members are destroyed, so the tables are closed while the test's
  // directory object still exists.
  void TearDown() override {
    desktop::release_all_windows();
    desktop::clear_wait_message();
    tables::close_all();
  }

  // Catches run-time errors, noting what the busy window showed then, and lets the
  // failing statement go.
  void catch_errors() {
    // The two vectors grow together: busy_then[i] is what the busy window showed when errors[i]
    // was raised. The window has to be looked up inside the hook, because a failed load releases
    // it before qv_ldmnu returns.
    desktop::set_error_hook([this](const desktop::RuntimeError& e, int) {
      errors.push_back(e);
      const desktop::CharWindow* busy = desktop::find_window("_wqvutil");
      // Three results are kept apart: an empty string for no window, "(empty)" for a window
      // without text, and otherwise the last text drawn.
      busy_then.push_back(busy ? busy->surface().texts().empty() ? std::string("(empty)")
                                                                 : busy->surface().texts().back().text
                               : std::string());
      return desktop::OnError::resume_next;
    });
  }

  // A menu of two levels of sub-menus, its options in a deliberate order.
  void write_two_levels() {
    // The order numbers run 3, 2, 1 against the order of the lines, so a test can tell record
    // order from option order.
    dir.write("MREODB.QFM", option("MREODB", "WFORM", "Form", 3) + sub_menu("MREODB", "MSUB", "Sub-menu", 2) +
                                option("MREODB", "RREP", "Report", 1));
    dir.write("MSUB.QFM", option("MSUB", "TTAB", "Table", 1) + sub_menu("MSUB", "MLONGSUBMENUNAME", "Deeper", 2));
    // The deepest text has the extension QFO, unlike the other two, so the load also has to find a
    // sub-menu's text under that name.
    dir.write("MLONGSUBMENUNAME.QFO",
              option("MLONGSUBMENUNAME", "QV_UPGRW", "Reorganise", 1) + option("MLONGSUBMENUNAME", "hlow", "Low", 2));
  }

  // The loader builds the new table under names that hold "qvnew", so an empty result means that
  // no half-built files remain. It looks only in dir, not in a directory that a test makes for
  // itself.
  std::vector<std::string> staging_files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().find("qvnew") != std::string::npos)
        names.push_back(entry.path().filename().string());
    return names;
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  // Built from dialogs and declared after it, so it is destroyed first.
  desktop::ScopedDialogs scoped{dialogs};
  std::vector<desktop::RuntimeError> errors;
  std::vector<std::string> busy_then;
};

TEST_F(MenuLoader, BuildsTheTableAndItsIndexDepthFirstAndRetiresTheRootText) {
  write_two_levels();
  // Read before the load, because the load renames the file and the test then compares the
  // contents under the new name.
  const std::string root_text = dir.read("MREODB.QFM");
  qv_ldmnu("MREODB");

  EXPECT_FALSE(dir.exists("MREODB.QFM"));
  EXPECT_EQ(dir.read("MREODB.QFO"), root_text);
  EXPECT_TRUE(dir.exists("MSUB.QFM")) << "sub-menu texts keep their names";
  EXPECT_TRUE(dir.exists("MREODB.CDM"));
  EXPECT_TRUE(staging_files().empty());

  // In record order: the root row, the root text, then the sub-menus as the walk met them.
  const std::vector<MenuRow> rows = read_menu_table("MREODB");
  // The row for _MAIN comes from no text file; the loader adds it. MSUB's rows follow all three
  // root rows, and the rows of MLONGSUBMENUNAME follow those of MSUB: a text is appended whole
  // before the sub-menus it names are entered.
  const std::vector<std::string> expected = {"ALL|_MAIN|MREODB|MN|MENU MANAGER",
                                             "ALL|MREODB|WFORM||Form",
                                             "ALL|MREODB|MSUB|MN|Sub-menu",
                                             "ALL|MREODB|RREP||Report",
                                             "ALL|MSUB|TTAB||Table",
                                             "ALL|MSUB|MLONGSUBMENUNAME|MN|Deeper",
                                             "ALL|MLONGSUBMENUNAME|QV_UPGRW||Reorganise",
                                             "ALL|MLONGSUBMENUNAME|hlow||Low"};
  // An assertion that stops the test, since the loop below uses the same index for both vectors.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].summary(), expected[i]) << i;
  EXPECT_EQ(rows[0].x, 2);
  EXPECT_EQ(rows[0].w, 80);
  EXPECT_EQ(rows[0].h, 10);

  auto table = tables::Table::open("MREODB.DBM", {.index = "MREODB.CDM"});
  ASSERT_EQ(table->fields().size(), menu_fields().size());
  for (std::size_t i = 0; i < menu_fields().size(); ++i) {
    const tables::Field &have = table->fields()[i], &want = menu_fields()[i];
    // Names are compared without regard to case; type and width have to match exactly.
    EXPECT_TRUE(values::iequals(have.name, want.name)) << have.name;
    EXPECT_EQ(have.type, want.type) << have.name;
    EXPECT_EQ(have.width, want.width) << have.name;
  }
  EXPECT_EQ(table->tag_names(), (std::vector<std::string>{"gr_name", "gr_mmbr", "gr_usrord"}));
  table->set_order("gr_usrord");
  // The group name is padded to 50 characters to form the search key. The root rows were appended
  // as WFORM, MSUB, RREP with orders 3, 2, 1, so landing on RREP shows that the tag sorts by order
  // number and not by record.
  table->seek(values::pad_right("MREODB", 50));
  EXPECT_EQ(values::alltrim(table->text("qv_gr_mmbr")), "RREP") << "option order 1 first";
  table->close();
  EXPECT_TRUE(errors.empty());
}

TEST_F(MenuLoader, ASecondStartWithoutANewRootTextChangesNothing) {
  write_two_levels();
  qv_ldmnu("MREODB");
  const std::string table = dir.read("MREODB.DBM"), index = dir.read("MREODB.CDM");
  // Equal bytes alone would not reveal a table rewritten with the same contents, so the write time
  // is kept as well.
  const auto written = fs::last_write_time(dir / "MREODB.DBM");
  // The first load renamed MREODB.QFM to MREODB.QFO, so no new root text is present when the
  // second load runs. The changed sub-menu text must not start a reload by itself.
  dir.write("MSUB.QFM", option("MSUB", "PNEW", "New", 1));  // only a new root text counts

  qv_ldmnu("MREODB");
  EXPECT_EQ(dir.read("MREODB.DBM"), table);
  EXPECT_EQ(dir.read("MREODB.CDM"), index);
  EXPECT_EQ(fs::last_write_time(dir / "MREODB.DBM"), written);
  EXPECT_EQ(desktop::window_on_top(), "");
  EXPECT_FALSE(desktop::wait_message());
}

TEST_F(MenuLoader, ANewRootTextReplacesTheTableAndReloadsTheSubMenus) {
  write_two_levels();
  qv_ldmnu("MREODB");
  // At this point MREODB.QFO from the first load is still there, and the new QFM has to win over
  // it. The result holds three rows: WFORM, RREP and everything under MLONGSUBMENUNAME are gone,
  // so the table is replaced and not added to.
  dir.write("MREODB.QFM", sub_menu("MREODB", "MSUB", "Sub-menu", 1));
  dir.write("MSUB.QFM", option("MSUB", "PNEW", "New", 1));
  qv_ldmnu("MREODB");
  std::vector<std::string> rows;
  for (const MenuRow& row : read_menu_table("MREODB")) rows.push_back(row.summary());
  EXPECT_EQ(rows, (std::vector<std::string>{"ALL|_MAIN|MREODB|MN|MENU MANAGER", "ALL|MREODB|MSUB|MN|Sub-menu",
                                            "ALL|MSUB|PNEW||New"}));
}

TEST_F(MenuLoader, ARowOfAnotherUserEndsTheWalkOfItsGroup) {
  // In the order of the tag gr_name: MA, MB (another user's), MC.
  dir.write("MREODB.QFM", sub_menu("MREODB", "MC", "C", 1) + sub_menu("MREODB", "MB", "B", 2, "XYZ") +
                              sub_menu("MREODB", "MA", "A", 3));
  for (const char* group : {"MA", "MB", "MC"})
    dir.write(std::string(group) + ".QFM", option(group, std::string("P") + group, group, 1));
  qv_ldmnu("MREODB");
  std::vector<std::string> groups;
  for (const MenuRow& row : read_menu_table("MREODB")) groups.push_back(row.group);
  EXPECT_EQ(groups, (std::vector<std::string>{"_MAIN", "MREODB", "MREODB", "MREODB", "MA"}));
}

TEST_F(MenuLoader, AMenuThatNamesItselfOrAnAncestorEnds) {
  dir.write("MREODB.QFM", sub_menu("MREODB", "MSUB", "Sub", 1) + sub_menu("MREODB", "MSHARED", "Shared", 2));
  // MSUB names itself in two spellings, its parent, and MSHARED, which names MSUB again. The load
  // ends only if a group already loaded is not entered again, and the lower-case entry shows that
  // the comparison has to ignore case. The counts prove it: a second visit to MSUB would give 8
  // rows and not 4.
  dir.write("MSUB.QFM", sub_menu("MSUB", "MSUB", "Itself", 1) + sub_menu("MSUB", "msub", "Itself in lower case", 2) +
                            sub_menu("MSUB", "MREODB", "The root", 3) + sub_menu("MSUB", "MSHARED", "Shared", 4));
  dir.write("MSHARED.QFM", sub_menu("MSHARED", "MSUB", "Back up", 1) + option("MSHARED", "PONE", "One", 2));
  qv_ldmnu("MREODB");
  std::map<std::string, int> rows_of;
  for (const MenuRow& row : read_menu_table("MREODB")) ++rows_of[row.group];
  EXPECT_EQ(rows_of["MREODB"], 2);
  EXPECT_EQ(rows_of["MSUB"], 4);
  EXPECT_EQ(rows_of["MSHARED"], 2) << "a sub-menu under two parents holds its rows once";
  EXPECT_TRUE(errors.empty());
}

TEST_F(MenuLoader, AGroupThatIsNoPlainFileNameHasNoRows) {
  fs::create_directory(dir / "elsewhere");
  // This text exists and is well formed, so its missing row shows that the group was refused for
  // the path in its name. MNONE is the other case, a plain name without a file. Neither raises an
  // error that stops the load.
  dir.write("elsewhere/MOUT.QFM", option("elsewhere/MOUT", "POUT", "Out", 1));
  dir.write("MREODB.QFM", sub_menu("MREODB", "elsewhere/MOUT", "Out", 1) + sub_menu("MREODB", "MNONE", "None", 2));
  qv_ldmnu("MREODB");
  EXPECT_EQ(read_menu_table("MREODB").size(), 3u) << "the root row and the two sub-menu rows only";
}

TEST_F(MenuLoader, ElevenMenuTextsShowTheBusyWindowInTheLanguageTenDoNot) {
  // The number of files counts the menu texts in the directory, not the ones the menu reaches: the
  // extra files are named by no menu. The last two cases use longer language names, which have to
  // give the same words as "spa" and "por".
  struct Case {
    int files;
    std::string language;
    std::string shown;  // empty: no busy window
  } cases[] = {{10, "spa", ""},
               {11, "spa", "Cargando menu..."},
               {11, "por", "Carregando o menu..."},
               {11, "ita", "Loading menu..."},
               {11, "eng", "Loading menu..."},
               {11, "spanish", "Cargando menu..."},
               {11, "portugues", "Carregando o menu..."}};
  for (const Case& c : cases) {
    // A new directory for each case keeps the count exact, since extra files from an earlier case
    // would push the 10-file case over the limit.
    testing_support::WorkDir case_dir;
    shared().qv_msgl = c.language;
    catch_errors();
    errors.clear();
    busy_then.clear();
    // The sub-menu's text is malformed, so the load stops while the busy window shows.
    case_dir.write("MREODB.QFM", sub_menu("MREODB", "MBAD", "Bad", 1));
    case_dir.write("MBAD.QFM", "\"ALL\",\"MBAD\",\"PX\n");
    // MREODB and MBAD are the first two files, so counting from 2 gives c.files in all: for 11,
    // the extras are 2 to 10, nine of them. Their extension is in lower case, so the loader's
    // count has to ignore case.
    for (int i = 2; i < c.files; ++i) case_dir.write("extra" + std::to_string(i) + ".qfm", "");
    qv_ldmnu("MREODB");
    // Exactly one error has to be noted before the first entries of busy_then and errors can be
    // read.
    ASSERT_EQ(busy_then.size(), 1u) << c.files << " " << c.language;
    EXPECT_EQ(busy_then[0], c.shown) << c.files << " " << c.language << errors[0].message();
    EXPECT_FALSE(desktop::window_exists("_wqvutil")) << "released with the failed load";
  }
}

TEST_F(MenuLoader, TheBusyWindowDefinedAlreadyShowsAWaitMessageAndIsReleased) {
  // The name is taken before the load starts. The loader then leaves a wait message, goes on with
  // the load, and releases the window even though it did not define it.
  desktop::define_window({.name = "_wqvutil", .row = 3, .column = 3, .height = 2, .width = 20});
  dir.write("MREODB.QFM", option("MREODB", "PONE", "One", 1));
  // Ten empty texts and the root make 11, enough for the loader to want its busy window.
  for (int i = 0; i < 10; ++i) dir.write("extra" + std::to_string(i) + ".QFM", "");
  qv_ldmnu("MREODB");
  EXPECT_EQ(desktop::wait_message(), "Window already exist( qvutil )");
  EXPECT_FALSE(desktop::window_exists("_wqvutil"));
  EXPECT_EQ(read_menu_table("MREODB").size(), 2u);
}

TEST_F(MenuLoader, ABadMenuFileReachesTheErrorHookNamingTheFileAndLineAndKeepsTheOldTable) {
  struct Case {
    std::string name;
    std::string sub_menu_text;
    int number;
    std::string message_part;
  } cases[] = {
      {"malformed line", option("MSUB", "PONE", "One", 1) + "\"ALL\",\"MSUB\",\"PTWO\n", desktop::error::kInvalidData,
       "File \"MSUB.QFM\", line 2"},
      {"value of the wrong kind", option("MSUB", "PONE", "One", 1) + "\"ALL\",\"MSUB\",\"PTWO\",\"  \",abc\n",
       desktop::error::kInvalidData, "File \"MSUB.QFM\", line 2"},
      {"logical of the wrong kind", "\"ALL\",\"MSUB\",\"PTWO\",\"  \",0,0,0,0,maybe\n", desktop::error::kInvalidData,
       "File \"MSUB.QFM\", line 1"},
      // These were once taken silently as rows with blank or strange fields.
      {"too few values", option("MSUB", "PONE", "One", 1) + "\"ALL\",\"MSUB\",\"PTWO\",\"  \",1,1,20,1,T,F,F,\"Two\"\n",
       desktop::error::kInvalidData, "File \"MSUB.QFM\", line 2: it has 12 values, not 13."},
      {"too many values", "\r\n" + option("MSUB", "PONE", "One", 1).insert(47, ",7"), desktop::error::kInvalidData,
       "File \"MSUB.QFM\", line 2: it has 14 values, not 13."},
      {"an unbalanced quote", "\"ALL\",\"MSUB\",\"PT\"WO\",\"  \",1,1,20,1,T,F,F,\"Two\",2\n",
       desktop::error::kInvalidData, "File \"MSUB.QFM\", line 1: a double quote has no pair."},
      {"a quote in an unquoted value", "\"ALL\",\"MSUB\",\"PTWO\",\"  \",1,1,20,1,T,F,F,Two\",2\n",
       desktop::error::kInvalidData, "File \"MSUB.QFM\", line 1: a double quote has no pair."},
      {"a binary byte", option("MSUB", "PONE", "One", 1) + option("MSUB", std::string("P\x01TWO"), "Two", 2),
       desktop::error::kInvalidData, "File \"MSUB.QFM\", line 2: it holds the control character 1."},
      {"a zero byte", option("MSUB", std::string("PO\0NE", 5), "One", 1), desktop::error::kInvalidData,
       "File \"MSUB.QFM\", line 1: it holds the control character 0."},
  };
  for (const Case& c : cases) {
    testing_support::WorkDir case_dir;
    case_dir.write("MREODB.QFM", option("MREODB", "POLD", "Old", 1));
    // A good load first, so that there is an old table and index to compare with after the bad
    // one.
    qv_ldmnu("MREODB");
    const std::string old_table = case_dir.read("MREODB.DBM"), old_index = case_dir.read("MREODB.CDM");

    catch_errors();
    errors.clear();
    case_dir.write("MREODB.QFM", sub_menu("MREODB", "MSUB", "Sub", 1));
    case_dir.write("MSUB.QFM", c.sub_menu_text);
    // The root text is valid and its rows are read before MSUB fails, so the old table survives
    // only because the new one is built apart and put in place at the end.
    qv_ldmnu("MREODB");

    // Exactly one error: after resume_next the whole load is given up, rather than continued with
    // the next line or file.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].number(), c.number) << c.name;
    EXPECT_NE(errors[0].message().find(c.message_part), std::string::npos) << c.name << ": " << errors[0].message();
    EXPECT_EQ(case_dir.read("MREODB.DBM"), old_table) << c.name;
    EXPECT_EQ(case_dir.read("MREODB.CDM"), old_index) << c.name;
    EXPECT_TRUE(case_dir.exists("MREODB.QFM")) << c.name << ": loaded again at the next start";
    EXPECT_FALSE(tables::used("menu")) << c.name;
    // The search is repeated here because staging_files looks in the fixture's directory, not in
    // this case's.
    for (const auto& entry : fs::directory_iterator(case_dir.path()))
      EXPECT_EQ(entry.path().filename().string().find("qvnew"), std::string::npos) << c.name;
  }
}

TEST_F(MenuLoader, SubMenusNestedTooDeepAreLoadedWithoutTheirOptionsAndABoxSaysSo) {
  // The limit is 100, so the chain is 120 deep and goes well past it.
  constexpr int kNested = kMaxMenuDepth + 20;
  dir.write("MREODB.QFM", sub_menu("MREODB", "M1", "One", 1));
  for (int i = 1; i < kNested; ++i)
    dir.write("M" + std::to_string(i) + ".QFM", sub_menu("M" + std::to_string(i), "M" + std::to_string(i + 1), "x", 1));
  qv_ldmnu("MREODB");
  const std::vector<MenuRow> rows = read_menu_table("MREODB");
  // With a limit of 100 this is 101 rows: _MAIN, the root's row for M1, and one row each from M1
  // to M99. The last row names M100 as a sub-menu, but the text of M100 is not loaded.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kMaxMenuDepth) + 1);  // the root row and one row per level
  EXPECT_EQ(rows.back().group + ">" + rows.back().member, "M99>M100");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  // The expected text is made from the language in force, so the check does not depend on which
  // one is set.
  EXPECT_EQ(dialogs.shown()[0].text, menu_too_deep_text(shared().qv_msgl));
  EXPECT_TRUE(dir.exists("MREODB.QFO")) << "the load completed";
}

TEST_F(MenuLoader, AFileThatCannotBeReadIsAnErrorNamingIt) {
  // Permission bits do not stop root from reading, so the load would succeed and the test would
  // prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "every file can be read by root";
  dir.write("MREODB.QFM", sub_menu("MREODB", "MSUB", "Sub", 1));
  dir.write("MSUB.QFM", option("MSUB", "PONE", "One", 1));
  chmod((dir / "MSUB.QFM").c_str(), 0);
  catch_errors();
  qv_ldmnu("MREODB");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message().find("MSUB.QFM"), std::string::npos) << errors[0].message();
  // This is a first load, so there is no old table to keep, and a partly built one must not appear
  // under the final name.
  EXPECT_FALSE(dir.exists("MREODB.DBM"));
}

TEST_F(MenuLoader, WithTheProgramsHandlerABadFileEndsTheRunInWordsAndKeepsTheOldTable) {
  dir.write("MREODB.QFM", option("MREODB", "POLD", "Old", 1));
  qv_ldmnu("MREODB");
  const std::string old_table = dir.read("MREODB.DBM");
  // The second line has the full 13 values, but the last, the order number, is "y". The bad line
  // is in the root text itself this time, after a good row.
  dir.write("MREODB.QFM",
            option("MREODB", "PNEW", "New", 1) + "\"ALL\",\"MREODB\",\"PBAD\",\"  \",1,2,3,4,T,F,T,\"x\",y\n");

  install_error_handler();
  // Taken before the load, because the handler leaves by an exception: the work area has to be
  // selected again and "menu" closed while the stack unwinds.
  const int area = tables::selected();
  EXPECT_THROW(qv_ldmnu("MREODB"), desktop::ProgramEnd);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].text.find("Error 1429: File \"MREODB.QFM\", line 2"), std::string::npos)
      << dialogs.shown()[0].text;
  EXPECT_EQ(dir.read("MREODB.DBM"), old_table);
  EXPECT_EQ(tables::selected(), area);
  EXPECT_FALSE(tables::used("menu"));
}

}  // namespace
