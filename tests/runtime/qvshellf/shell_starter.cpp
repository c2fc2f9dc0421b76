// Starts the program named by its argument with Shell and ends at once, normally, so that
// a test can see what becomes of the started program once its starter has ended.
#include <QCoreApplication>

#include "runtime/qvshellf/qvdclshl.h"
#include "runtime/qvshellf/shell_functions.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  QVDCLSHL();
  return Shell(argv[1]);
}
