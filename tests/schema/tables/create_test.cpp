// The creation driver over a scripted database: the preparatory steps by name, then every
// table step in ascending number, each with its two statements.
#include "schema/tables/create.h"

#include <gtest/gtest.h>

#include "datastore/connection.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/names/names.h"
#include "schema/tables/table_step.h"
#include "startup/ground/shared.h"
#include "tests/support/fake_session.h"
#include "tests/support/program_end.h"
#include "tests/support/work_dir.h"

namespace {

class Create : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::use_fake(db);
    qv_csc01();
    ASSERT_TRUE(shared().qvconnected);
    db.executed.clear();
    // Stand-ins for the steps that lock the tables and drop the constraints: each notes how
    // many statements had run before it.
    names::programs().add("qvlock", [this] { steps.push_back({"qvlock", db.executed.size()}); });
    names::programs().add("qvdrin", [this] { steps.push_back({"qvdrin", db.executed.size()}); });
  }
  void TearDown() override {
    names::programs().remove("qvlock");
    names::programs().remove("qvdrin");
  }

  // Every statement of the table steps, in ascending table number.
  static std::vector<std::string> expected_statements() {
    std::vector<std::string> all;
    for (const auto& t : schema::model_tables()) {
      all.push_back(schema::drop_table_statement(t));
      all.push_back(schema::create_table_statement(t));
    }
    return all;
  }

  testing_support::WorkDir dir;
  testing_support::FakeDatabase db;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
  std::vector<std::pair<std::string, std::size_t>> steps;
};

TEST_F(Create, LocksAndDropsConstraintsFirstThenEveryTableStepInOrder) {
  create();
  const std::vector<std::pair<std::string, std::size_t>> prepared = {{"qvlock", 0}, {"qvdrin", 0}};
  EXPECT_EQ(steps, prepared);
  ASSERT_EQ(db.executed.size(), 2 * 354u);
  EXPECT_EQ(db.executed, expected_statements());
  EXPECT_EQ(db.executed.front(), "DROP TABLE [ACREED]");
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Create, EveryTableStepRunsByItsName) {
  create();  // registers the steps
  db.executed.clear();
  names::programs().run("QVT0016");
  const std::vector<std::string> elabor = {
      "DROP TABLE [ELABOR]", "CREATE TABLE [ELABOR] ([ElabCod] smallint NOT null , PRIMARY KEY([ElabCod])) "};
  EXPECT_EQ(db.executed, elabor);
  for (const auto& t : schema::model_tables())
    EXPECT_TRUE(names::programs().contains(schema::table_step_name(t.number))) << t.number;
  EXPECT_FALSE(names::programs().contains("qvt0010"));
}

TEST_F(Create, ATableThatDoesNotExistIsDroppedWithoutAMessage) {
  for (int i = 0; i < 354; ++i) {
    db.fail_next(3701, "Cannot drop the table, because it does not exist.");
    db.outcomes.push_back({});
  }
  create();
  EXPECT_EQ(db.executed.size(), 2 * 354u);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Create, AFailedCreateEndsTheRunAndNoLaterTableIsTouched) {
  db.outcomes.push_back({});  // DROP TABLE [ACREED]
  db.outcomes.push_back({});  // CREATE TABLE [ACREED]
  db.outcomes.push_back({});  // DROP TABLE [ACRLIN]
  db.fail_next(2714, "There is already an object named 'ACRLIN' in the database.");
  EXPECT_EQ(testing_support::ended_with([] { create(); }), desktop::status::kAborted);
  EXPECT_EQ(db.executed.size(), 4u);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_NE(dialogs.shown()[0].text.find(" Aborting."), std::string::npos);
}

TEST_F(Create, AMissingPreparatoryStepIsARuntimeError) {
  names::programs().remove("qvdrin");
  try {
    create();
    FAIL();
  } catch (const desktop::RuntimeError& e) {
    EXPECT_EQ(e.number(), desktop::error::kFileNotFound);
  }
  EXPECT_TRUE(db.executed.empty());
}

}  // namespace
