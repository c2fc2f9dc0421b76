// What the tests of whole runs share: an unattended start of the program with its output
// captured, and the files a working directory needs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/errors.h"
#include "platform/tables/table.h"
#include "startup/entry.h"
#include "tests/support/program_end.h"

namespace testing_support {

struct RunResult {
  int status;
  std::string output;  // standard output
};

// Runs the program as "qvreorg -NOGUI" would, in the working directory.
inline RunResult run_unattended() {
  testing::internal::CaptureStdout();
  int status = -1;
  if (const auto end = ended_with([&] { status = menu("-NOGUI"); })) status = *end;
  return {status, testing::internal::GetCapturedStdout()};
}

// The attribute table, whose presence both paths require, and the copy-model table.
inline void write_model_tables() {
  tables::Table::create("QV_ATT.DBF", {{"ATT_NAME", tables::FieldType::text, 10}})->close();
  tables::Table::create("QV_CMDL.DBF", {{"MODEL_NUM", tables::FieldType::number, 5, 0}})->close();
}

}  // namespace testing_support
