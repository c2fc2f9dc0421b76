// Variables that callees see through the scopes of their callers.
#include "platform/names/variables.h"

#include <gtest/gtest.h>

#include "platform/desktop/errors.h"

using namespace names;

namespace {

// A callee that reads and writes a variable of whoever called it, as the menu options do.
double callee_reads(const char* name) {
  const Variable* v = find_variable(name);
  return v ? std::get<double>(v->value) : 0;
}
void callee_writes(const char* name, double value) {
  if (Variable* v = find_variable(name)) v->value = value;
}

}  // namespace

TEST(Variables, ACalleeSeesItsCallersVariableAndWritesIt) {
  EXPECT_EQ(callee_reads("ulk_opcion"), 0);  // none exists: the callee does without
  callee_writes("ulk_opcion", 5);            // lost
  EXPECT_FALSE(variable_exists("ulk_opcion"));
  {
    Scope caller;
    caller.declare("ULK_OPCION", 0.0);
    callee_writes("ulk_opcion", 5);
    EXPECT_EQ(callee_reads("Ulk_Opcion"), 5);
    {
      Scope inner;  // a routine in between that declares nothing
      EXPECT_EQ(callee_reads("ulk_opcion"), 5);
      inner.declare("ulk_opcion", 9.0);  // hides the caller's
      EXPECT_EQ(callee_reads("ulk_opcion"), 9);
    }
    EXPECT_EQ(callee_reads("ulk_opcion"), 5);
  }
  EXPECT_FALSE(variable_exists("ulk_opcion"));
}

TEST(Variables, PublicsAreSeenUnlessHiddenAndAssignmentDeclaresInTheInnermostScope) {
  declare_public("qv_msgl", std::string("spa"));
  EXPECT_EQ(std::get<std::string>(declare_public("qv_msgl", std::string("eng")).value), "spa");  // kept
  {
    Scope s;
    s.declare("qv_msgl", std::string("por"));
    EXPECT_EQ(std::get<std::string>(variable_value("qv_msgl")), "por");
    assign_variable("fresh", 1.0);
    EXPECT_NE(s.own("fresh"), nullptr);
  }
  EXPECT_EQ(std::get<std::string>(variable_value("qv_msgl")), "spa");
  EXPECT_FALSE(variable_exists("fresh"));
  release_public("qv_msgl");
  try {
    variable_value("qv_msgl");
    ADD_FAILURE() << "no error";
  } catch (const desktop::RuntimeError& e) {
    EXPECT_EQ(e.number(), desktop::error::kVariableNotFound);
    EXPECT_EQ(e.message(), "Variable 'QV_MSGL' is not found.");
  }
}

TEST(Variables, AScopeThatEndsOutOfOrderTakesOnlyItsOwn) {
  auto outer = std::make_unique<Scope>();
  outer->declare("a", 1.0);
  Scope inner;
  inner.declare("b", 2.0);
  outer.reset();
  EXPECT_FALSE(variable_exists("a"));
  EXPECT_TRUE(variable_exists("b"));
}
