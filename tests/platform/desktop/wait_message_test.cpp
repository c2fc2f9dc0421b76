/*
 * Checks that there is one wait message at a time, which a later text replaces, and which goes
 * away when cleared or when its time runs out while events are processed.
 */
#include "platform/desktop/wait_message.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

using namespace desktop;
using namespace std::chrono_literals;

TEST(WaitMessage, ShowsItsTextAndALaterOneReplacesIt) {
  show_wait_message("Window already exist( qvutil )");
  EXPECT_EQ(wait_message(), "Window already exist( qvutil )");
  show_wait_message("another");
  EXPECT_EQ(wait_message(), "another");
  clear_wait_message();
  EXPECT_FALSE(wait_message());
}

TEST(WaitMessage, GoesAwayByItselfWithoutHoldingTheCaller) {
  show_wait_message("brief", 1ms);
  EXPECT_EQ(wait_message(), "brief");  // returned at once, still showing
  // Caps the loop below at five seconds, so a message that never expires fails the test instead of
  // hanging it.
  QElapsedTimer clock;
  clock.start();
  while (wait_message() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_FALSE(wait_message());
}
