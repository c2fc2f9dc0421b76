#include "platform/desktop/event_loop.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs step once the loop that is about to start is running.
void soon(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

TEST(MainLoop, EndsByItsIdentityWithTheLoopsInsideIt) {
  std::vector<std::string> trace;
  soon([&] {
    EXPECT_TRUE(desktop::main_events_running());
    soon([&] {
      // A pop-up's loop inside the main one: ending the main loop ends this one too.
      soon([&] { desktop::clear_main_events(); });
      desktop::read_events();
      trace.push_back("inner ended");
    });
  });
  desktop::read_main_events();
  trace.push_back("main ended");
  EXPECT_EQ(trace, (std::vector<std::string>{"inner ended", "main ended"}));
  EXPECT_FALSE(desktop::main_events_running());
}

TEST(MainLoop, ClearEventsInsideAPopUpEndsOnlyThePopUp) {
  int depth_after_popup = -1;
  soon([&] {
    soon([&] { desktop::clear_events(); });
    desktop::read_events();
    depth_after_popup = desktop::event_loop_depth();
    desktop::clear_main_events();
  });
  desktop::read_main_events();
  EXPECT_EQ(depth_after_popup, 1);
  EXPECT_EQ(desktop::event_loop_depth(), 0);
}

}  // namespace
