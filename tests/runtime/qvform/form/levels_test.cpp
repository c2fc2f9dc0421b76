/*
 * Tests how a form handles its tree of levels: reading it, loading and validating along it, asking
 * before unsaved input is left, and running the rules that apply when a level is left. The fixture
 * puts one probe on each of four levels, so the entries in the shared call log show which levels
 * were reached, in which order and in which mode. Dialogs are answered by a script, so no test
 * waits for a user.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/desktop/dialogs.h"
#include "runtime/qvform/controls/cqvtimer.h"
#include "tests/runtime/qvform/form/probe.h"

namespace {

using Calls = std::vector<std::string>;

// Four levels: 1 with sub-levels 2 and 3, 2 with sub-level 4.
class FourLevels : public QVForm {
 public:
  FourLevels() {
    // SubLvl<level>_n holds the number of direct sub-levels, SubLvl<level>_<i> names the i-th of
    // them, and SubLvl_s<level> points back to the parent. Levels 3 and 4 have no count and so end
    // their branches; level 1 has no parent entry, and LvlSup answers 0 for it.
    properties().add("SubLvl1_n", 2.0);
    properties().add("SubLvl1_1", 2.0);
    properties().add("SubLvl1_2", 3.0);
    properties().add("SubLvl2_n", 1.0);
    properties().add("SubLvl2_1", 4.0);
    properties().add("SubLvl_s2", 1.0);
    properties().add("SubLvl_s3", 1.0);
    properties().add("SubLvl_s4", 2.0);
    qv_top_level = 1;
    qv_curr_level = 1;
  }
  std::vector<int> refuse;  // levels whose after-level rules refuse
  bool AfterAllLevels(int level) override {
    // Logged before the answer is worked out, so a refusing level shows up in the log too.
    calls().push_back("AfterAllLevels " + std::to_string(level));
    return std::find(refuse.begin(), refuse.end(), level) == refuse.end();
  }
  // The order 1, 2, 3, 4 ignores the tree: level 3 follows 2 although it is not below it. Zero
  // ends the sequence.
  int nextinstructure(int level) override { return level < 4 ? level + 1 : 0; }
};

class Levels : public testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    form.reset(forms::create<FourLevels>());
    for (int level = 1; level <= 4; ++level)
      probes.push_back(new Probe(form.get(), "f" + std::to_string(level), level));
    number_positions(*form);
    // Building and numbering the controls must leave no entries for the tests to trip over.
    calls().clear();
  }
  std::unique_ptr<FourLevels> form;
  std::vector<Probe*> probes;
  desktop::ScriptedDialogs dialogs;
  // Declared after the dialogs it installs, so it is destroyed before them.
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(Levels, TheTreeReadsFromTheFormsProperties) {
  // The list has to hold the starting level already. Direct sub-levels come before deeper ones: 2
  // and 3, then 4.
  std::vector<int> list{1};
  form->LevelsToLoad(1, list);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
  std::vector<int> from2{2};
  form->LevelsToLoad(2, from2);
  EXPECT_EQ(from2, (std::vector<int>{2, 4}));
  // InBranch looks downwards and answers the level it finds, or -1. From 4 to 1 is upwards and
  // therefore -1.
  EXPECT_EQ(form->InBranch(1, 4), 4);
  EXPECT_EQ(form->InBranch(2, 3), -1);
  EXPECT_EQ(form->InBranch(4, 1), -1);
  EXPECT_EQ(form->LvlSup(4), 2);
  EXPECT_EQ(form->LvlSup(1), 0);
}

TEST_F(Levels, LoadTypesAndModes) {
  struct Case {
    int level;
    int kind;
    Calls loads;
  };
  // The current level gets the requested kind in the form's own mode, while the levels below it
  // are loaded with kind 3 in UPD. Kind 7 on level 2 thus reaches f2 in INS and f4 in UPD, and INS
  // is put back afterwards.
  const Case cases[] = {
      {1, 1, {"f1.LoadObj 1 INS", "f2.LoadObj 3 UPD", "f3.LoadObj 3 UPD", "f4.LoadObj 3 UPD"}},
      {2, 7, {"f2.LoadObj 7 INS", "f4.LoadObj 3 UPD"}},
      {4, 2, {"f4.LoadObj 2 INS"}},
  };
  for (const Case& c : cases) {
    calls().clear();
    form->qv_mode = "INS";
    form->qv_curr_level = c.level;
    form->LoadObj(c.kind);
    EXPECT_EQ(calls(), c.loads) << "level " << c.level;
    EXPECT_EQ(form->qv_mode, "INS");
  }
  calls().clear();
  // Reloading starts from the top level and not from level 3, which is current; that level is
  // restored at the end.
  form->qv_curr_level = 3;
  form->ReloadAll();
  EXPECT_EQ(calls(), (Calls{"f1.LoadObj 0 DSP", "f2.LoadObj 3 UPD", "f3.LoadObj 3 UPD", "f4.LoadObj 3 UPD"}));
  EXPECT_EQ(form->qv_curr_level, 3);
}

TEST_F(Levels, ValidObj2WalksToTheTargetWithoutValidatingIt) {
  struct Case {
    const char* what;
    int last, target;
    int failing;  // position whose ValidObj fails, 0 none
    int ending;   // position whose validation sets qv_end_level_focus, 0 none
    int result;
    int lastvld;
    Calls validated;
  };
  // The walk covers the positions between last and target, both excluded: 0 and 4 validate 1 to 3
  // and leave qv_lastvld at 3. If position 2 fails, the answer is 2 and qv_lastvld stays at 1. For
  // target 9 the result is 8, although there are four controls.
  const Case cases[] = {
      {"all valid", 0, 4, 0, 0, -1, 3, {"f1.ValidObj", "f2.ValidObj", "f3.ValidObj"}},
      {"next control only", 2, 3, 0, 0, -1, 2, {}},
      {"a failure answers its tab index", 0, 4, 2, 0, 2, 1, {"f1.ValidObj", "f2.ValidObj"}},
      {"qv_end_level_focus ends the walk", 0, 4, 0, 1, -1, 0, {"f1.ValidObj"}},
      {"no target", 0, 0, 0, 0, -1, 0, {}},
      {"past the last control", 2, 9, 0, 0, -1, 8, {"f3.ValidObj", "f4.ValidObj"}},
  };
  for (const Case& c : cases) {
    calls().clear();
    // The comma makes the second assignment to valid count, so a case starts with valid probes
    // that do not end the level.
    for (Probe* p : probes) p->valid = p->ends_level = false, p->valid = true;
    if (c.failing) probes[c.failing - 1]->valid = false;
    if (c.ending) probes[c.ending - 1]->ends_level = true;
    form->qv_lastvld = 0;
    EXPECT_EQ(form->ValidObj2(c.last, c.target, 0), c.result) << c.what;
    EXPECT_EQ(form->qv_lastvld, c.lastvld) << c.what;
    EXPECT_EQ(calls(), c.validated) << c.what;
    // The walk uses up the request to end; left set, it would cut the next walk short.
    EXPECT_EQ(form->qv_end_level_focus, 0) << c.what;
  }
}

TEST_F(Levels, CanExitRecAsksOnceAndHonoursTheAnswer) {
  auto* timer = new CQVTimer(form.get());
  timer->qv_level = 1;
  const std::string question = "Leave the order?";
  for (const int answer : {desktop::box::kAnswerNo, desktop::box::kAnswerYes}) {
    probes[0]->qv_field_saved = false;
    probes[1]->qv_field_saved = false;
    // Its flag must still be false after a yes, which shows that just the level and its direct
    // sub-levels are marked.
    probes[3]->qv_field_saved = false;  // level 4 is below 2, not a direct sub-level of 1
    form->qv_mode = "INS";
    dialogs.answer(answer);
    // The script keeps its earlier dialogs, so one new question is measured against this count,
    // even though two levels are unsaved.
    const std::size_t shown = dialogs.shown().size();
    EXPECT_EQ(form->CanExitRec(1, question, false), answer == desktop::box::kAnswerYes);
    ASSERT_EQ(dialogs.shown().size(), shown + 1);
    EXPECT_EQ(dialogs.shown().back().text, question);
    EXPECT_EQ(dialogs.shown().back().style, 292);
    EXPECT_EQ(form->qv_mode, "INS");
    const bool yes = answer == desktop::box::kAnswerYes;
    EXPECT_EQ(probes[0]->qv_field_saved, yes);
    EXPECT_EQ(probes[1]->qv_field_saved, yes);
    EXPECT_FALSE(probes[3]->qv_field_saved);
  }
  probes[0]->qv_field_saved = false;
  const std::size_t shown = dialogs.shown().size();
  // Forcing skips the question but still marks the input as saved; delete mode skips the question
  // and leaves the flag as it was.
  EXPECT_TRUE(form->CanExitRec(1, question, true)) << "forced";
  EXPECT_TRUE(probes[0]->qv_field_saved);
  probes[0]->qv_field_saved = false;
  form->qv_mode = "DLT";
  EXPECT_TRUE(form->CanExitRec(1, question, false)) << "delete mode";
  EXPECT_FALSE(probes[0]->qv_field_saved);
  EXPECT_EQ(dialogs.shown().size(), shown);
}

TEST_F(Levels, AfterLevelRulesUpAndForward) {
  // The climb runs the rules of 4 and 2 and stops at 1, whose branch holds the target, so level 1
  // itself is not left.
  EXPECT_TRUE(form->AfterLevel1(4, 3));
  EXPECT_EQ(calls(), (Calls{"AfterAllLevels 4", "AfterAllLevels 2"})) << "up from 4 to the branch that holds 3";
  calls().clear();
  EXPECT_TRUE(form->AfterLevel1(1, 4));
  EXPECT_TRUE(calls().empty()) << "4 lies below 1";
  // Level 4 still agrees first; the refusal one step higher turns the whole answer to false.
  form->refuse = {2};
  calls().clear();
  EXPECT_FALSE(form->AfterLevel1(4, 3));
  EXPECT_EQ(calls(), (Calls{"AfterAllLevels 4", "AfterAllLevels 2"}));

  form->refuse = {};
  calls().clear();
  // Going forward, the rules of the level being left are run, but not those of the target 3.
  EXPECT_TRUE(form->AfterLevel2(2, 3));
  EXPECT_EQ(calls(), (Calls{"AfterAllLevels 2"}));
  // In structure order 3 lies between 2 and 4. Its refusal would show if the way down went through
  // it.
  form->refuse = {3};
  calls().clear();
  // The lock is set on purpose, to see at the end that the calls leave the screen unlocked.
  form->SetLockScreen(true);
  EXPECT_TRUE(form->AfterLevel2(2, 4)) << "4 lies below 2: down to it without rules";
  EXPECT_TRUE(calls().empty());
  form->refuse = {2, 3};
  calls().clear();
  EXPECT_FALSE(form->AfterLevel2(2, 1));
  EXPECT_EQ(calls(), (Calls{"AfterAllLevels 2"}));
  EXPECT_FALSE(form->LockScreen());
}

TEST_F(Levels, InitLevelsCheckTablesAndUpdFormAskEveryControlInOrder) {
  EXPECT_TRUE(form->InitLevels(2));
  EXPECT_EQ(calls(), (Calls{"f1.InitLevel 2", "f2.InitLevel 2", "f3.InitLevel 2", "f4.InitLevel 2"}));
  probes[1]->valid = false;
  calls().clear();
  // The first refusal ends the check, so f3 and f4 are not asked.
  EXPECT_FALSE(form->CheckTables());
  EXPECT_EQ(calls(), (Calls{"f1.CheckTables", "f2.CheckTables"}));
  probes[0]->qv_ctrl_modif = true;
  form->qv_is_updated = true;
  form->qv_mode = "UPD";
  calls().clear();
  // Updating does not look at the answers of the checks: f2 still refuses, yet all four probes are
  // updated and the change marks are cleared.
  form->UpdForm();
  EXPECT_EQ(calls(), (Calls{"f1.UpdObj UPD", "f2.UpdObj UPD", "f3.UpdObj UPD", "f4.UpdObj UPD"}));
  EXPECT_FALSE(probes[0]->qv_ctrl_modif);
  EXPECT_FALSE(form->qv_is_updated);
}

}  // namespace
