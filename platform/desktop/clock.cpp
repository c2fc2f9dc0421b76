/*
 * Hands out the installed clock, or the system one while the pointer is null; an installed clock
 * must outlive its use here.
 */
#include "platform/desktop/clock.h"

namespace desktop {
namespace {

class SystemClock : public Clock {
 public:
  std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

const SystemClock g_system;
const Clock* g_current = nullptr;

}  // namespace

const Clock& clock() { return g_current ? *g_current : g_system; }
void set_clock(const Clock* replacement) { g_current = replacement; }

}  // namespace desktop
