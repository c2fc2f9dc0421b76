// The clock: what time it is, for everything that asks. Tests install a fixed clock, so
// that "today", a certificate's expiry or a time-out edge are the same on every run.
#pragma once

#include <chrono>

namespace desktop {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current time (UTC; local calendar values come from the machine's time zone).
  virtual std::chrono::system_clock::time_point now() const = 0;
};

// The clock in use: the system's until set_clock() installs another.
const Clock& clock();
// Installs a clock (not owned); nullptr puts the system's back.
void set_clock(const Clock* replacement);

// A clock that stands still at the time it is set to, until it is set or advanced.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::chrono::system_clock::time_point at = {}) : at_(at) {}
  std::chrono::system_clock::time_point now() const override { return at_; }
  void set(std::chrono::system_clock::time_point at) { at_ = at; }
  void advance(std::chrono::system_clock::duration by) { at_ += by; }

 private:
  std::chrono::system_clock::time_point at_;
};

// Installs a clock for as long as it lives; for tests.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& c) { set_clock(&c); }
  ~ScopedClock() { set_clock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace desktop
