// A whole creation: "qvreorg -NOGUI" on a fresh embedded database, against the statements
// of that creation, already carried over to SQLite, run by one process straight through
// the SQLite library in autocommit. Prints the times of each round and the ratio of the
// best times.
//
//   create_bench [rounds]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qvdata/sqlite_dialect.h"
#include "platform/tables/table.h"
#include "schema/indexes/index_catalogue.h"
#include "schema/indexes/index_step.h"
#include "schema/tables/table_catalogue.h"
#include "schema/tables/table_step.h"
#include "startup/lock_steps.h"
#include "startup/reorg_steps.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The statements of a creation in the order the program runs them.
std::vector<std::string> creation_statements() {
  std::vector<std::string> statements = {createdb_statement()};
  const auto add = [&](const schema::StepScript& script) {
    for (const schema::StepAction& action : script)
      if (action.kind == schema::StepAction::Kind::statement) statements.push_back(action.text);
  };
  for (const schema::Table& table : schema::model_tables()) add(schema::table_step_script(table));
  for (const std::string& statement : model_column_statements()) statements.push_back(statement);
  for (const schema::IndexStep& step : schema::model_index_steps()) add(schema::index_step_script(step));
  return statements;
}

fs::path fresh_directory(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("qvbench-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double run_straight(const std::vector<std::string>& sqlite_statements) {
  const fs::path dir = fresh_directory("sqlite");
  sqlite3* db = nullptr;
  sqlite3_open((dir / "ulksql.db").c_str(), &db);
  const auto start = Clock::now();
  for (const std::string& statement : sqlite_statements)
    sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr);  // the drops of missing tables fail
  const double time = seconds_since(start);
  sqlite3_close(db);
  fs::remove_all(dir);
  return time;
}

double run_program() {
  const fs::path dir = fresh_directory("program");
  std::ofstream(dir / "odbc.ini") << "[ulksql]\nDriver=SQLite3\nDatabase=" << (dir / "ulksql.db").string() << "\n";
  std::ofstream(dir / "QV_posky.DAT") << "qv_mnu_fil = \"MCREDB\"\n";
  std::ofstream(dir / "CREATE.QSD") << "creation\n";
  tables::Table::create((dir / "QV_ATT.DBF").string(), {{"ATT_NAME", tables::FieldType::text, 10}})->close();
  const std::string command =
      "cd '" + dir.string() + "' && ODBCINI='" + (dir / "odbc.ini").string() + "' " QVREORG_PROGRAM " -NOGUI > out.txt";
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double time = seconds_since(start);
  if (status != 0) std::cerr << "the creation failed (" << status << "): see " << dir << "\n";
  else fs::remove_all(dir);
  return time;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<std::string> sqlite_statements;
  for (const std::string& statement : creation_statements())
    for (const std::string& carried : qvdata::sqlite::translate(statement)) sqlite_statements.push_back(carried);

  double best_program = 1e9, best_straight = 1e9;
  for (int round = 1; round <= rounds; ++round) {
    const double straight = run_straight(sqlite_statements);
    const double program = run_program();
    best_straight = std::min(best_straight, straight);
    best_program = std::min(best_program, program);
    std::cout << "round " << round << ": program " << program << " s, SQLite straight " << straight << " s\n";
  }
  std::cout << sqlite_statements.size() << " statements; program / SQLite straight (best of " << rounds
            << "): " << best_program / best_straight << "\n";
}
