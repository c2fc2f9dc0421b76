// Waiting while the windows stay responsive.
#pragma once

// Waits until the clock's whole second has passed the second it reads now plus seconds,
// processing window events all the while: Sleep(0) returns once the second changes, and
// no wait is more than about a second longer than asked. Measured on a monotonic clock,
// so a change of the time of day (midnight, a clock set back) does not stretch it.
void Sleep(double seconds);
