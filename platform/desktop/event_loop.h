// The event loop: reading events until a handler ends the loop, and yielding to events.
#pragma once

#include <chrono>
#include <functional>

#include "platform/desktop/window_system.h"  // wait_events()

class QEventLoop;

namespace desktop {

// Runs an event loop until clear_events() ends it. Loops nest; clear_events() ends the
// innermost. When a handler ends the program (end_program), every loop ends and
// read_events() throws the ProgramEnd on, outside of Qt.
void read_events();
// Ends the innermost running loop; does nothing when none runs.
void clear_events();
// Runs the main program's loop as read_events() runs any loop; clear_main_events()
// ends it by its identity, whatever loops run inside it.
void read_main_events();
// Ends the main program's loop and every loop running inside it; does nothing when the
// main loop is not running.
void clear_main_events();
bool main_events_running();
// A loop that its owner ends by identity, not as the innermost: a launcher's, which ends
// when its last window goes while other loops may run inside it.
class OwnedLoop {
 public:
  // Runs the loop as read_events() runs one, until end(); at once when end() came first.
  void read();
  // Ends the loop: read() returns once the loops running inside it have returned.
  void end();
  bool running() const { return loop_ != nullptr; }

 private:
  QEventLoop* loop_ = nullptr;
  bool ended_ = false;
};

// Processes the events that are pending, then returns.
void do_events();
// Draws what was shown or changed since events were last read, handling no input: for a
// window shown while the program is busy and reads no events.
void draw_now();
int event_loop_depth();

// Runs code that Qt calls (a click, a key, a timer): a ProgramEnd ends every loop and is
// thrown on by read_events() (or at once when no loop runs); a run-time error that the
// handler let through goes to the error hook and the handler is left.
void dispatch(const std::function<void()>& handler);

}  // namespace desktop
