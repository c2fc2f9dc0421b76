// One digest over everything that the table and index steps emit, in the order in which the
// create path emits it, so that any change to a progress line or a statement text shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "schema/indexes/index_step.h"
#include "schema/indexes/indices.h"
#include "schema/tables/table_step.h"

namespace {

// 64-bit FNV-1a.
std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

TEST(EmittedDigest, AllProgressLinesAndStatementsOfTheCreatePath) {
  std::string stream;
  int statements = 0, lines = 0;
  const auto add = [&](const schema::StepScript& script) {
    for (const auto& action : script) {
      if (action.kind == schema::StepAction::Kind::progress) {
        stream += "P:" + action.text + "\n";
        ++lines;
      } else {
        stream += "S:" + action.mask + ":" + action.text + "\n";
        ++statements;
      }
    }
  };
  for (const auto& table : schema::model_tables()) add(schema::table_step_script(table));
  const auto& steps = schema::model_index_steps();
  for (int number : schema::index_driver_numbers())
    for (const auto& step : steps)
      if (step.number == number) add(schema::index_step_script(step));

  EXPECT_EQ(statements, 2 * 354 + 2 * 578);
  EXPECT_EQ(lines, 354 + 2 * 358 + 2 * 578);
  EXPECT_EQ(stream.size(), 228101u);
  EXPECT_EQ(fnv1a(stream), 0x21a63d8b2879e77eull);
}

}  // namespace
