// What the tests of the local tables share: the menu table's layout and tags, and a test
// base that leaves no table open and the settings as a run finds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/errors.h"
#include "platform/tables/tables.h"
#include "platform/values/text.h"
#include "tests/support/work_dir.h"

namespace tables_testing {

inline std::vector<tables::Field> menu_fields() {
  using namespace tables;
  return {text_field("qv_user", 20),    text_field("qv_gr_name", 50), text_field("qv_gr_mmbr", 50),
          text_field("qv_gr_type", 2),  number_field("qv_gr_x", 4),   number_field("qv_gr_y", 4),
          number_field("qv_gr_w", 4),   number_field("qv_gr_h", 4),   logical_field("qv_gr_vis"),
          logical_field("qv_gr_ico"),   logical_field("qv_gr_prmn"),  text_field("qv_title", 30),
          number_field("qv_opt_ord", 5)};
}

inline std::vector<tables::TagDef> menu_tags() {
  return {{"gr_name", {{"qv_gr_name", 50}, {"qv_gr_type", 2}, {"qv_gr_mmbr", 50}}},
          {"gr_mmbr", {{"qv_gr_mmbr", 50}}},
          {"gr_usrord", {{"qv_gr_name", 50}, {"qv_opt_ord", 5}}}};
}

// Runs statement and returns the number of the run-time error it raised, 0 for none.
template <class F>
int error_of(F&& statement, std::string* message = nullptr) {
  try {
    statement();
  } catch (const desktop::RuntimeError& e) {
    if (message) *message = e.message();
    return e.number();
  }
  return 0;
}

class TablesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    tables::close_all();
    tables::set_hide_deleted(false);
  }
  testing_support::WorkDir dir;
};

}  // namespace tables_testing
