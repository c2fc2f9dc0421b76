#include "platform/desktop/event_loop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <vector>

#include "platform/desktop/errors.h"

namespace desktop {
namespace {

std::vector<QEventLoop*> g_loops;
std::optional<ProgramEnd> g_pending_end;

}  // namespace

void read_events() {
  QEventLoop loop;
  g_loops.push_back(&loop);
  if (!g_pending_end) loop.exec();
  g_loops.pop_back();
  if (g_pending_end) {
    const ProgramEnd end = *g_pending_end;
    if (g_loops.empty()) g_pending_end.reset();
    throw end;
  }
}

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
