// Start-up: the mode choice, the font by screen width, the saved-variables file, and a
// whole unattended start through the real embedded database.
#include "startup/entry.h"

#include <gtest/gtest.h>

#include <clocale>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/values/values.h"
#include "startup/ground/shared.h"
#include "startup/saved_vars.h"
#include "tests/startup/run_support.h"
#include "tests/support/run_reset.h"
#include "tests/support/work_dir.h"

namespace {

TEST(Entry, TheArgumentChoosesTheUnattendedMode) {
  struct Case {
    std::optional<std::string> argument;
    bool nogui;
  } cases[] = {{std::nullopt, false}, {"-NOGUI", true}, {"-nogui", true}, {"-NoGui_whatever", true}, {"-NO", false},
               {"-NOGU", false},      {"", false},      {"NOGUI", false}, {" -NOGUI", false}};
  for (const auto& c : cases) EXPECT_EQ(nogui_requested(c.argument), c.nogui) << c.argument.value_or("(none)");
}

TEST(Entry, TheFontSizeFollowsTheScreenWidth) {
  struct Case {
    int width;
    double size;
    double blen;
  } cases[] = {{1920, 13, 1.8}, {1001, 13, 1.8}, {1000, 11, 1.8}, {701, 11, 1.8}, {700, 8, 2}, {640, 8, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(screen_font_for(c.width).size, c.size) << c.width;
    EXPECT_EQ(screen_font_for(c.width).blen, c.blen) << c.width;
  }
}

TEST(SavedVars, ReadsTextsNumbersAndLogicalsAndNamesTheLinesItCannotTake) {
  const SavedVars file = parse_saved_vars(
      "* saved settings\n"
      "\n"
      "qv_mnu_fil = \"MCREDB\"\r\n"
      "QV_SFONT=  12.5\n"
      "qvstatbar = .f.\n"
      "qv_title = \"say \"hello\"\"\n"
      "= 5\n"
      "qv_x = \"open\n"
      "qv_y = maybe\n"
      "qv_z\n");
  ASSERT_EQ(file.vars.size(), 4u);
  EXPECT_EQ(file.vars[0].name, "qv_mnu_fil");
  EXPECT_EQ(std::get<std::string>(file.vars[0].value), "MCREDB");
  EXPECT_EQ(std::get<double>(file.vars[1].value), 12.5);
  EXPECT_EQ(std::get<bool>(file.vars[2].value), false);
  EXPECT_EQ(std::get<std::string>(file.vars[3].value), "say \"hello\"");
  ASSERT_EQ(file.problems.size(), 4u);
  EXPECT_EQ(file.problems[0].line, 7);
  EXPECT_EQ(file.problems[1].line, 8);
  EXPECT_EQ(file.problems[2].line, 9);
  EXPECT_EQ(file.problems[3].line, 10);
}

TEST(SavedVars, TakesTheLinesAsTheReadmeShowsThemAndAByteOrderMark) {
  // Comments after a value were refused, and a byte-order mark spoilt the first line.
  const SavedVars file = parse_saved_vars(
      "\xEF\xBB\xBFqv_mnu_fil = \"MCREDB\"      * a text, in double quotes\n"
      "qv_lock_bound = 10         * a number\n"
      "qvstatbar = .F.            * a logical value, .T. or .F.\n"
      "qv_msgl = \"a \"quoted\" word\" * \"quotes\" in the comment\n"
      "qv_font = \"Arial\" and more\n");
  ASSERT_EQ(file.vars.size(), 4u);
  EXPECT_EQ(file.vars[0].name, "qv_mnu_fil");
  EXPECT_EQ(std::get<std::string>(file.vars[0].value), "MCREDB");
  EXPECT_EQ(std::get<double>(file.vars[1].value), 10);
  EXPECT_EQ(std::get<bool>(file.vars[2].value), false);
  EXPECT_EQ(std::get<std::string>(file.vars[3].value), "a \"quoted\" word");
  ASSERT_EQ(file.problems.size(), 1u);
  EXPECT_EQ(file.problems[0].line, 5);
}

TEST(SavedVars, RestoresOverTheRunSettingsAndKeepsTheRest) {
  testing_support::WorkDir dir;
  const auto problems = restore_saved_vars(
      "QV_MNU_FIL = \"MCREDB01\"\nqv_lock_bound = 2\nnobody_has_this = 1\nqv_sfont = \"big\"\nqv_msgl = \"ita\"\n");
  EXPECT_EQ(shared().qv_mnu_fil, "MCREDB01");
  EXPECT_EQ(shared().qv_lock_bound, 2);
  EXPECT_EQ(shared().qv_msgl, "ita");
  EXPECT_EQ(shared().qv_sfont, 8);  // a text for a number is refused and named
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "riga 4: qv_sfont non accetta un valore di quel tipo");
}

TEST(SavedVars, OnlyTheStartUpSettingsAndTheLockBoundAreRestoredWithinTheirRanges) {
  // The file could set the datastore's own state: an error hook that named a program, a
  // connection handle out of a short's range.
  testing_support::WorkDir dir;
  const auto problems = restore_saved_vars(
      "qvcserh = \"QVDestroyAll\"\n"
      "hconn_default = 1e10\n"
      "x = \n"
      "qv_mdlwrk = 123456\n"
      "qv_lock_bound = -1\n"
      "qv_sfont = 12\n"
      "qv_msgl = \"eng\"\n");
  EXPECT_EQ(shared().qvcserh, "");
  EXPECT_EQ(shared().hconn_default, -1);
  EXPECT_EQ(shared().qv_mdlwrk, 4);
  EXPECT_EQ(shared().qv_lock_bound, 60);
  EXPECT_EQ(shared().qv_sfont, 12);
  // In line order, in the language that the file leaves.
  EXPECT_EQ(problems,
            (std::vector<std::string>{"line 1: qvcserh cannot be restored", "line 2: hconn_default cannot be restored",
                                      "line 3: no value after \"=\"", "line 4: qv_mdlwrk has a value out of its range",
                                      "line 5: qv_lock_bound has a value out of its range"}));
}

class UnattendedStart : public testing::Test {
 protected:
  int run() {
    const auto result = testing_support::run_unattended();
    output = result.output;
    return result.status;
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  std::string output;
};

TEST_F(UnattendedStart, ConnectsRunsTheWindowAndDisconnects) {
  dir.use_sqlite();
  EXPECT_EQ(run(), desktop::status::kRefused);  // nothing to reorganise here
  EXPECT_EQ(output, "No existen especificaciones de reorganizacion\nReorganizacion no ompletada\n");
  EXPECT_FALSE(shared().qvconnected);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(UnattendedStart, ARefusedRunDoesNotSayThatItCompleted) {
  // The completion text was written whenever an earlier run had left CPYMDL.DAT.
  dir.use_sqlite();
  dir.write("CPYMDL.DAT", "    1\n    4\n");  // left by an earlier run
  EXPECT_EQ(run(), desktop::status::kRefused);
  EXPECT_EQ(output, "No existen especificaciones de reorganizacion\nReorganizacion no ompletada\n");
}

TEST_F(UnattendedStart, SavedVariablesChooseTheCreationAndItsTexts) {
  dir.use_sqlite();
  dir.write("QV_posky.DAT", "qv_mnu_fil = \"MCREDB\"\nqv_msgl = \"eng\"\n");
  EXPECT_EQ(run(), desktop::status::kRefused);  // no CREATE.QSD here
  EXPECT_EQ(output, "No creation specifications found\nCreate not completed\n");
}

// Under the users' own comma locale the start-up sets the point ".": shown numbers, and a
// saved fractional setting, read as everywhere else.
TEST_F(UnattendedStart, ACommaLocaleLeavesThePointOfNumbers) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) GTEST_SKIP() << "the locale es_ES.UTF-8 is not installed";
  struct Restore {
    std::string locale;
    ~Restore() { std::setlocale(LC_NUMERIC, locale.c_str()); }
  } restore{before};
  values::set_decimal_point(',', '.');  // what a comma locale gives before the start-up

  dir.use_sqlite();
  dir.write("QV_posky.DAT", "qv_lock_bound = 0.5\n");
  run();
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].text;
  EXPECT_EQ(shared().qv_lock_bound, 0.5);
  EXPECT_EQ(values::number_to_text(5), "      5.00");
}

TEST_F(UnattendedStart, AConnectionThatFailsAbortsBeforeAnyWindow) {
  testing_support::run_apart([&] {
    dir.write("odbc.ini", "[other]\nDriver=SQLite3\nDatabase=x.db\n");
    setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    EXPECT_EQ(run(), desktop::status::kAborted);
    EXPECT_EQ(output, "");
    ASSERT_EQ(dialogs.shown().size(), 1u);
  });
}

}  // namespace
