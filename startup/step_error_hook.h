// A statement protocol error hook for the length of one step.
#pragma once

#include <functional>
#include <string>

// Makes handler the statement protocol's error hook (qvcserh) for as long as it lives: the
// protocol calls it after mapping each error, and it may settle the outcome through qv_eop.
class StepErrorHook {
 public:
  explicit StepErrorHook(std::function<void()> handler);
  ~StepErrorHook();
  StepErrorHook(const StepErrorHook&) = delete;
  StepErrorHook& operator=(const StepErrorHook&) = delete;

 private:
  std::string saved_;
};
