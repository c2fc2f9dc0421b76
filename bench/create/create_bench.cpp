// A whole creation as users would compare it: the program "qvreorg -NOGUI" as a process on
// a fresh embedded database, against the sqlite3 shell as a process running the statements
// of that creation, already carried over to SQLite, on a fresh file (each in autocommit:
// one commit per statement, as the statement protocol requires). The two run in pairs,
// in turns first; prints each round and the median of the rounds' ratios.
//
//   create_bench [rounds]   (7 by default)
#include <unistd.h>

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

// Runs the command and returns its wall-clock time in seconds; a failure is reported.
double timed(const std::string& command, const fs::path& dir) {
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double time = std::chrono::duration<double>(Clock::now() - start).count();
  if (status != 0)
    std::cerr << "failed (" << status << "): " << command << "; see " << dir << "\n";
  else
    fs::remove_all(dir);
  return time;
}

double run_shell(const fs::path& script) {
  const fs::path dir = fresh_directory("shell");
  // The drops of tables and indexes that are not there fail and the shell goes on.
  return timed("sqlite3 '" + (dir / "ulksql.db").string() + "' < '" + script.string() + "' > '" +
                   (dir / "out.txt").string() + "' 2>&1 || true",
               dir);
}

double run_program() {
  const fs::path dir = fresh_directory("program");
  std::ofstream(dir / "odbc.ini") << "[ulksql]\nDriver=SQLite3\nDatabase=" << (dir / "ulksql.db").string() << "\n";
  std::ofstream(dir / "QV_posky.DAT") << "qv_mnu_fil = \"MCREDB\"\n";
  std::ofstream(dir / "CREATE.QSD") << "creation\n";
  tables::Table::create((dir / "QV_ATT.DBF").string(), {{"ATT_NAME", tables::FieldType::text, 10}})->close();
  return timed(
      "cd '" + dir.string() + "' && ODBCINI='" + (dir / "odbc.ini").string() + "' " QVREORG_PROGRAM " -NOGUI > out.txt",
      dir);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const fs::path script = fs::temp_directory_path() / ("qvbench-statements-" + std::to_string(getpid()) + ".sql");
  std::size_t count = 0;
  {
    std::ofstream out(script);
    for (const std::string& statement : creation_statements())
      for (const std::string& carried : qvdata::sqlite::translate(statement)) {
        out << carried << ";\n";
        ++count;
      }
  }
  std::vector<double> programs, shells, ratios;
  for (int round = 1; round <= rounds; ++round) {
    double program = 0, shell = 0;
    if (round % 2) {  // in turns first, so that neither always finds the disk rested
      program = run_program();
      shell = run_shell(script);
    } else {
      shell = run_shell(script);
      program = run_program();
    }
    programs.push_back(program);
    shells.push_back(shell);
    ratios.push_back(program / shell);
    std::cout << "round " << round << ": program " << program << " s, sqlite3 shell " << shell << " s, ratio "
              << program / shell << "\n";
  }
  fs::remove(script);
  std::cout << count << " statements; median of " << rounds << " rounds: program " << median(programs)
            << " s, sqlite3 shell " << median(shells) << " s, program / shell " << median(ratios) << " (range "
            << *std::min_element(ratios.begin(), ratios.end()) << " to "
            << *std::max_element(ratios.begin(), ratios.end()) << ")\n";
}
