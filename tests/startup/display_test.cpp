// How the program starts as a process when the display it is given cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/command.h"
#include "tests/support/work_dir.h"

namespace {

// A display name that no server answers: one without a socket.
std::string unreachable_display() {
  for (int n = 4000;; ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

TEST(ProgramStart, AnUnattendedRunWhoseDisplayCannotBeOpenedGoesOnOffscreen) {
  // Such a run once aborted (SIGABRT) before it began. Without the reorganisation's files
  // it is refused: status 1, which only a run that started can give.
  testing_support::WorkDir dir;
  dir.use_sqlite();
  const auto run = testing_support::run_command({"/usr/bin/env", "-u", "QT_QPA_PLATFORM", "-u", "WAYLAND_DISPLAY",
                                                 "DISPLAY=" + unreachable_display(), QVREORG_PROGRAM, "-NOGUI"});
  EXPECT_EQ(run.status, 1) << run.output;
}

}  // namespace
