/*
 * Points qvcserh at a registered handler for the object's life, then restores the saved name
 * before the handler is unregistered.
 */
#include "startup/step_error_hook.h"

#include "platform/names/names.h"
#include "startup/ground/shared.h"

namespace {
constexpr const char* kName = "qv_step_error_hook";
}

StepErrorHook::StepErrorHook(std::function<void()> handler) : saved_(shared().qvcserh) {
  names::programs().add(kName, std::move(handler));
  shared().qvcserh = kName;
}

StepErrorHook::~StepErrorHook() {
  shared().qvcserh = saved_;
  names::programs().remove(kName);
}
