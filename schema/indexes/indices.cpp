#include "schema/indexes/indices.h"

#include <algorithm>

#include "platform/tables/tables.h"
#include "schema/indexes/index_step.h"
#include "schema/tables/create.h"
#include "startup/ground/messages.h"

namespace schema {
namespace {

// The driver calls steps for these numbers, which have neither a table nor indexes.
constexpr int kFirstEmptyStep = 371;
constexpr int kLastEmptyStep = 376;

}  // namespace

names::Registry<void(bool)>& index_steps() {
  static names::Registry<void(bool)> registry;
  return registry;
}

const std::vector<int>& index_driver_numbers() {
  static const std::vector<int> numbers = [] {
    std::vector<int> list;
    for (const IndexStep& step : model_index_steps()) list.push_back(step.number);
    for (int n = kFirstEmptyStep; n <= kLastEmptyStep; ++n)
      if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    std::sort(list.begin(), list.end());
    return list;
  }();
  return numbers;
}

void register_index_steps() {
  static const bool registered = [] {
    for (int n = kFirstEmptyStep; n <= kLastEmptyStep; ++n) index_steps().add(index_step_name(n), [](bool) {});
    for (const IndexStep& step : model_index_steps())
      index_steps().add(index_step_name(step.number), [&step](bool) { run_index_step(step); });
    return true;
  }();
  (void)registered;
}

void register_schema_programs() {
  register_table_steps();
  register_index_steps();
  names::programs().add("INDICES", [] { indices(); });
}

}  // namespace schema

void chkindx(bool qvidxchk) {
  schema::register_index_steps();
  // Local tables never ask before they are overwritten or emptied, so closing them is all
  // that the driver has to do around the steps.
  tables::close_all();
  for (int number : schema::index_driver_numbers())
    schema::index_steps().run(schema::index_step_name(number), qvidxchk);
  tables::close_all();
}

void indices() {
  qvauxwin("SET");
  chkindx(false);
  qvauxwin("RESET");
}
