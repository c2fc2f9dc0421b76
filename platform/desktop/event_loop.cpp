#include "platform/desktop/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>
#include <optional>
#include <utility>
#include <vector>

#include "platform/desktop/errors.h"

namespace desktop {
namespace {

// How long draw_now() waits at most for the window system to show a new window.
constexpr std::chrono::milliseconds kDrawWait{250};
constexpr const char* kShownOnce = "qv_shown_once";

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

void OwnedLoop::read() {
  if (ended_) return;
  QEventLoop loop;
  loop_ = &loop;
  try {
    run(loop);
  } catch (...) {
    loop_ = nullptr;
    throw;
  }
  loop_ = nullptr;
}

void OwnedLoop::end() {
  ended_ = true;
  if (loop_) loop_->quit();
}

void clear_events() {
  if (!g_loops.empty()) g_loops.back()->quit();
}

void do_events() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void draw_now() {
  // The window system shows a new window when it is ready: wait a moment for that, once
  // for each window (one that is folded away or on another desktop is never shown).
  const auto unexposed = [] {
    bool waiting = false;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
      if (!w->isVisible() || w->property(kShownOnce).toBool()) continue;
      if (w->isExposed())
        w->setProperty(kShownOnce, true);
      else
        waiting = true;
    }
    return waiting;
  };
  QElapsedTimer waited;
  waited.start();
  do QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  while (unexposed() && waited.elapsed() < kDrawWait.count());
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->isVisible()) w->setProperty(kShownOnce, true);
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
      // Nothing here can run the handler again: an error that the hook gives up (it
      // removed itself) goes on to the default handling, which ends the program.
      if (handle_error(e, 1) == OnError::retry && !has_error_hook()) handle_error(e, 2);
    } catch (const ProgramEnd& end) {
      if (g_loops.empty()) throw;
      g_pending_end = end;
      for (QEventLoop* loop : g_loops) loop->quit();
    }
  }
}

}  // namespace desktop
