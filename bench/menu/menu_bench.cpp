// Loads a menu of n options from its text files (a root of n / 100 sub-menus of 100
// options each) and builds the menu form from the table, at 1,000 options and at 10,000
// (or the sizes given); prints the times and how much each grows from the first size to
// the next, which is about the ratio of the sizes when the work grows linearly.
//
//   QT_QPA_PLATFORM=offscreen menu_bench [options...]
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/dialogs.h"
#include "platform/tables/tables.h"
#include "startup/menu_form.h"
#include "startup/menu_loader.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string line(const std::string& group, const std::string& member, bool submenu, int order) {
  return "\"ALL\",\"" + group + "\",\"" + member + "\",\"" + (submenu ? "MN" : "  ") + "\",1,1,20,1,T,F,F,\"" +
         member + "\"," + std::to_string(order) + "\r\n";
}

struct Times {
  double load = 0;
  double form = 0;
};

Times run(int options) {
  std::string pattern = (fs::temp_directory_path() / "qvmenu-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  const int groups = std::max(1, options / 100);
  std::ofstream root("MREODB.QFM", std::ios::binary);
  for (int g = 1; g <= groups; ++g) {
    const std::string group = "MG" + std::to_string(g);
    root << line("MREODB", group, true, g);
    std::ofstream sub(group + ".QFM", std::ios::binary);
    for (int o = 1; o <= options / groups; ++o) sub << line(group, "P" + std::to_string(g) + "_" + std::to_string(o), false, o);
  }
  root.close();
  Times t;
  auto start = Clock::now();
  qv_ldmnu("MREODB");
  t.load = seconds_since(start);
  start = Clock::now();
  {
    QVMainForm form("MREODB", "MREODB");
    t.form = seconds_since(start);
    if (form.qvtviewobject->nodes().size() != static_cast<std::size_t>(groups + options)) {
      std::fprintf(stderr, "%d options: the menu shows %zu nodes\n", options, form.qvtviewobject->nodes().size());
      std::exit(1);
    }
  }
  tables::close_all();
  fs::current_path(previous);
  fs::remove_all(dir);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  desktop::ScriptedDialogs dialogs;  // the busy window's boxes, if any, need no one
  desktop::ScopedDialogs scoped(dialogs);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 10000};
  Times first{};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const Times t = run(sizes[i]);
    std::printf("%d options: load %.3f s, menu form %.3f s\n", sizes[i], t.load, t.form);
    if (i == 0)
      first = t;
    else
      std::printf("  growth from %d options (sizes x%.1f): load x%.1f, menu form x%.1f\n", sizes[0],
                  static_cast<double>(sizes[i]) / sizes[0], t.load / first.load, t.form / first.form);
  }
  return 0;
}
