/*
 * Turns a wait into a deadline on the steady clock, then handles window events in slices until it
 * passes.
 */
#include "runtime/qvform/sleep.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/desktop/clock.h"
#include "platform/desktop/event_loop.h"

void Sleep(double seconds) {
  using namespace std::chrono;
  constexpr milliseconds kStep{50};
  const auto now = desktop::clock().now().time_since_epoch();
  const double now_seconds = duration<double>(now).count();
  const double whole_second = std::floor(now_seconds);
  // At 100.7 with seconds 2 this gives 103, a wait of 2.3 s.
  const double until = std::floor(whole_second + std::max(seconds, -1e9)) + 1;
  const auto wait = duration_cast<steady_clock::duration>(duration<double>(std::max(0.0, until - now_seconds)));
  const auto deadline = steady_clock::now() + wait;
  // The added millisecond keeps a truncated remainder from becoming a zero wait.
  for (auto left = wait; left > steady_clock::duration::zero(); left = deadline - steady_clock::now())
    desktop::wait_events(std::min(duration_cast<milliseconds>(left) + milliseconds(1), kStep));
}
