#include "platform/desktop/event_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

#include "platform/desktop/errors.h"

namespace desktop {
namespace {

std::vector<QEventLoop*> g_loops;
std::optional<ProgramEnd> g_pending_end;

// The main program's loop, by identity; nullptr while it does not run.
QEventLoop* g_main_loop = nullptr;

void run(QEventLoop& loop) {
  g_loops.push_back(&loop);
  if (!g_pending_end) loop.exec();
  g_loops.pop_back();
  if (g_pending_end) {
    const ProgramEnd end = *g_pending_end;
    if (g_loops.empty()) g_pending_end.reset();
    throw end;
  }
}

}  // namespace

void read_events() {
  QEventLoop loop;
  run(loop);
}

void read_main_events() {
  QEventLoop loop;
  QEventLoop* const outer = std::exchange(g_main_loop, &loop);
  try {
    run(loop);
  } catch (...) {
    g_main_loop = outer;
    throw;
  }
  g_main_loop = outer;
}

void clear_main_events() {
  bool inside = false;
  for (QEventLoop* loop : g_loops) {
    if (loop == g_main_loop) inside = true;
    if (inside) loop->quit();
  }
}

bool main_events_running() { return g_main_loop != nullptr; }

void clear_events() {
  if (!g_loops.empty()) g_loops.back()->quit();
}

void do_events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void wait_events(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

int event_loop_depth() { return static_cast<int>(g_loops.size()); }

void dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const ProgramEnd& end) {
    if (g_loops.empty()) throw;
    g_pending_end = end;
    for (QEventLoop* loop : g_loops) loop->quit();
  } catch (const RuntimeError& e) {
    try {
      handle_error(e, 1);
    } catch (const ProgramEnd& end) {
      if (g_loops.empty()) throw;
      g_pending_end = end;
      for (QEventLoop* loop : g_loops) loop->quit();
    }
  }
}

}  // namespace desktop
