/*
 * Hands out the library in use; the Qt one is built at the first library() call, even while a
 * replacement is installed.
 */
#include "platform/report/library.h"

#include "platform/report/qt_library.h"

namespace report {
namespace {

Library* g_current = nullptr;

}  // namespace

Library& library() {
  static QtLibrary qt;
  return g_current ? *g_current : qt;
}

void set_library(Library* replacement) { g_current = replacement; }

}  // namespace report
