/*
 * Runs statement texts against a form and checks what each one calls and with which arguments.
 * SetUp registers a method of the form, a method of an edit on it and a program, and each records
 * its call in the same list. A valid text must add exactly one entry; any other must raise an
 * error and add none.
 */
#include "platform/forms/statement.h"

#include <gtest/gtest.h>

#include "platform/desktop/errors.h"
#include "platform/names/names.h"
#include "tests/platform/forms/test_controls.h"

namespace {

class Statements : public testing::Test {
 protected:
  void SetUp() override {
    form = forms::create<forms::Form>();
    form->SetName("frmOrder");
    form->methods().declare("Total", [this](const std::vector<forms::Variant>& args) {
      calls.push_back(args);
      return forms::Variant(1.0);
    });
    auto* field = new Edit(form, "txtName");
    field->methods().declare("Clear", [this](const std::vector<forms::Variant>& args) {
      calls.push_back(args);
      return forms::Variant{};
    });
    // A program takes no arguments, so it records a fixed text to show that it ran.
    names::programs().add("orders_report", [this] { calls.push_back({std::string("program")}); });
  }
  void TearDown() override {
    // The program list outlives the test, and the entry captures this fixture.
    names::programs().remove("orders_report");
    delete form;
  }
  forms::Form* form = nullptr;
  std::vector<std::vector<forms::Variant>> calls;
};

TEST_F(Statements, EachFormCallsARegisteredMember) {
  using V = std::vector<forms::Variant>;
  // Strings may stand in single quotes, double quotes or square brackets, and a comma inside them
  // does not split the arguments.
  const std::pair<const char*, V> cases[] = {
      {"Total", V{}},
      {"thisform.Total()", V{}},
      {"frmOrder.total(1, 'a,b', .T.)", V{1.0, std::string("a,b"), true}},
      {"  THISFORM.TOTAL( -2.5 , \"x\" , [y], .f. ) ", V{-2.5, std::string("x"), std::string("y"), false}},
      {"thisform.txtName.Clear()", V{}},
      {"DO orders_report", V{std::string("program")}},
      {"orders_report", V{std::string("program")}},
  };
  for (const auto& [text, args] : cases) {
    calls.clear();
    forms::run_statement(*form, text);
    ASSERT_EQ(calls.size(), 1u) << text;
    EXPECT_EQ(calls[0], args) << text;
  }
}

TEST_F(Statements, AnythingButACallOfARegisteredNameIsAnError) {
  // Arguments must be literals, so 1 + 1 and x both give 10. An unknown method gives 1734, an
  // unknown control 12 and an unknown program 1.
  const std::pair<const char*, int> cases[] = {
      {"thisform.Total(1 + 1)", 10},    {"thisform.Total(x)", 10},       {"Total); DO evil", 10},
      {"otherform.Total()", 10},        {"DO orders_report WITH 1", 10}, {"thisform.Missing()", 1734},
      {"thisform.txtNone.Clear()", 12}, {"unknown_program", 1},
  };
  for (const auto& [text, number] : cases) {
    calls.clear();
    try {
      forms::run_statement(*form, text);
      ADD_FAILURE() << text << " ran";
    } catch (const desktop::RuntimeError& e) {
      EXPECT_EQ(e.number(), number) << text;
    }
    EXPECT_TRUE(calls.empty()) << text;
  }
}

}  // namespace
