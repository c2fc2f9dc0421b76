// The index entry and driver over a scripted database: every index step in ascending
// number, each with its progress lines and its two statements per secondary index.
#include "schema/indexes/indices.h"

#include <gtest/gtest.h>

#include <memory>

#include "datastore/connection.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/main_window.h"
#include "platform/names/names.h"
#include "platform/values/text.h"
#include "schema/indexes/index_step.h"
#include "schema/tables/create.h"
#include "schema/tables/table_step.h"
#include "startup/ground/messages.h"
#include "startup/ground/shared.h"
#include "tests/support/fake_session.h"
#include "tests/support/program_end.h"
#include "tests/support/work_dir.h"

namespace {

// Runs the index driver, the entry that calls it and single steps by name against a fake database,
// which records each statement in db.executed and answers from a queue of prepared outcomes. SetUp
// connects first and then clears the record, so the counts in the tests start from the call under
// test. Dialogs are captured as well, which lets a test assert that no message appeared. The last
// test leaves the statements aside and compares the progress lines of the table and index drivers
// with the scripts of the model.
class Indices : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::use_fake(db);
    qv_csc01();
    ASSERT_TRUE(shared().qvconnected);
    db.executed.clear();
  }

  testing_support::WorkDir dir;
  testing_support::FakeDatabase db;
  desktop::ScriptedDialogs dialogs;
  // Declared after dialogs, which it is built on, so that it is also destroyed before it.
  desktop::ScopedDialogs scoped{dialogs};
};

// Sorted and without equal neighbours together mean strictly ascending. The driver lists 364
// numbers but the model holds 358 steps, so six of the numbers have no step in the model.
TEST_F(Indices, TheDriverRuns364StepsInAscendingNumber) {
  const auto& numbers = schema::index_driver_numbers();
  EXPECT_EQ(numbers.size(), 364u);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  const auto at = [&](int n) { return std::find(numbers.begin(), numbers.end(), n) - numbers.begin(); };
  // In an ascending list, 371 standing right after 369 proves that 370 is absent; the next line
  // does the same for 377.
  EXPECT_EQ(at(371), at(369) + 1);
  EXPECT_EQ(at(378), at(376) + 1);
  EXPECT_EQ(at(476), at(475) + 1);
  EXPECT_EQ(numbers.back(), 479);
}

TEST_F(Indices, EveryStatementOfEveryStepInOrder) {
  chkindx(false);
  std::vector<std::string> expected;
  for (const auto& step : schema::model_index_steps())
    for (const auto& index : step.indexes) {
      // Dereferencing the table is sound here because the inner loop runs only for steps with
      // secondary indexes, and those name a table.
      expected.push_back(schema::drop_index_statement(*step.table, index));
      expected.push_back(schema::create_index_statement(*step.table, index));
    }
  ASSERT_EQ(db.executed.size(), 2 * 578u);
  EXPECT_EQ(db.executed, expected);
  const std::vector<std::string> last = {"DROP INDEX [SPERCORR].[SCORCORR]",
                                         "CREATE NONCLUSTERED INDEX [SCORCORR] ON [SPERCORR] ([Cod_corred] )"};
  EXPECT_EQ(std::vector<std::string>(db.executed.end() - 2, db.executed.end()), last);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Indices, StepsWithoutIndexesRunNoStatement) {
  schema::register_index_steps();
  for (int n : {2, 290, 371, 372, 373, 374, 375, 376, 476, 477, 478}) {
    schema::index_steps().run(schema::index_step_name(n), false);
    schema::index_steps().run(schema::index_step_name(n), true);  // the flag is not read
    // The record is not cleared between rounds, so once a statement has run, every later number is
    // reported too; the first one reported is the cause.
    EXPECT_TRUE(db.executed.empty()) << n;
  }
  EXPECT_FALSE(schema::index_steps().contains("qvi0377"));
  EXPECT_FALSE(schema::index_steps().contains("qvi0010"));
  // The name is found regardless of case, and step 291 has one index, hence two statements.
  schema::index_steps().run("QVI0291", true);
  EXPECT_EQ(db.executed.size(), 2u);
}

// Each index uses up two outcomes in order, error 3701 for the drop and a success for the create.
// Without the success between them, every second failure would hit a create and end the run.
TEST_F(Indices, AnIndexThatDoesNotExistIsDroppedWithoutAMessage) {
  for (int i = 0; i < 578; ++i) {
    db.fail_next(3701, "Cannot drop the index, because it does not exist.");
    db.outcomes.push_back({});
  }
  chkindx(false);
  EXPECT_EQ(db.executed.size(), 2 * 578u);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Indices, AFailedCreateEndsTheRunAndNoLaterIndexIsTouched) {
  db.outcomes.push_back({});  // DROP INDEX [ACREED].[ACREPERF]
  // The second outcome falls on the create of the first index. Unlike 3701 on a drop, this error
  // ends the program, and the count of two shows that no third statement was sent.
  db.fail_next(1913, "The operation failed because an index or statistics with name 'ACREPERF' already exists.");
  EXPECT_EQ(testing_support::ended_with([] { indices(); }), desktop::status::kAborted);
  EXPECT_EQ(db.executed.size(), 2u);
}

TEST_F(Indices, IndicesRunsByNameFromTheMenu) {
  schema::register_schema_programs();
  names::programs().run("indices");
  EXPECT_EQ(db.executed.size(), 2 * 578u);
  EXPECT_TRUE(names::programs().contains("qvt0475"));
}

// The progress lines of both drivers as the reorganisation window's log receives them
// (the message routine writes " " as an empty line); here a log of lines and no window.
TEST_F(Indices, ProgressLinesReachTheReorganisationWindowLog) {
  struct Lines : messages::LineSink {
    void add_line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } log;
  // The log is a local object, so it has to be detached again before the test returns, or the
  // message routine would keep a dangling pointer.
  messages::set_log(&log);
  // create() runs these two steps by name and fails if one is missing, so empty ones stand in;
  // they are removed at the end because the registry outlives the test.
  names::programs().add("qvlock", [] {});
  names::programs().add("qvdrin", [] {});

  create();
  indices();

  std::vector<std::string> expected = {"1. Bloqueando el uso de tablas a reorganizar.",
                                       "2. Eliminando restricciones de integridad referencial."};
  const auto add_script = [&](const schema::StepScript& script) {
    // Trimming turns the script's " " into "", the form in which the log receives a blank line.
    for (const auto& action : script)
      if (action.kind == schema::StepAction::Kind::progress) expected.push_back(values::rtrim(action.text));
  };
  for (const auto& t : schema::model_tables()) add_script(schema::table_step_script(t));
  // Taken before the index lines are added, this is also the position of the first index line: 2 +
  // 354 = 356.
  std::size_t table_lines = expected.size();
  for (const auto& step : schema::model_index_steps()) add_script(schema::index_step_script(step));

  messages::set_log(nullptr);
  const std::vector<std::string>& shown = log.lines;
  EXPECT_EQ(table_lines, 2 + 354u);
  // Each of the 358 steps gives an announcement and a blank, and each of the 578 indexes a line
  // and a blank.
  EXPECT_EQ(shown.size(), 2 + 354 + 2 * 358 + 2 * 578u);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(shown[2], "Creando la tabla ACREED (Remote).");
  EXPECT_EQ(shown[table_lines], "Creando el índice ACRE ...");
  EXPECT_EQ(shown[table_lines + 1], "");

  names::programs().remove("qvlock");
  names::programs().remove("qvdrin");
}

}  // namespace
