/*
 * Checks that Sleep ends on a whole second and lets timers run meanwhile, by setting the clock's
 * fraction of a second and measuring the real wait with steady_clock.
 */
#include "runtime/qvform/sleep.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>

#include "platform/desktop/clock.h"

using namespace std::chrono;

namespace {

// The time the sleep took, with the clock standing at the given fraction of a second.
milliseconds sleep_at(milliseconds into_second, double seconds, int* events = nullptr) {
  desktop::FixedClock clock(system_clock::time_point(1700000000s + into_second));
  desktop::ScopedClock scoped(clock);
  QTimer timer;
  if (events) QObject::connect(&timer, &QTimer::timeout, [events] { ++*events; });
  timer.start(10);
  const auto start = steady_clock::now();
  Sleep(seconds);
  return duration_cast<milliseconds>(steady_clock::now() - start);
}

TEST(Sleep, WaitsTillTheSecondAfterTheOneAskedForAndKeepsEventsFlowing) {
  int events = 0;
  // From .750 the next whole second is 250 ms away; the bound allows 10 ms of slack.
  const milliseconds zero = sleep_at(750ms, 0, &events);
  EXPECT_GE(zero, 240ms);
  EXPECT_LT(zero, 1000ms);
  EXPECT_GT(events, 5);
  // From .900, one second ends at 2.0, 1100 ms later.
  EXPECT_GE(sleep_at(900ms, 1), 1090ms);
  EXPECT_LT(sleep_at(999ms, -3), 100ms);
}

}  // namespace
