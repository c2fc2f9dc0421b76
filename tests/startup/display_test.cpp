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

TEST(ProgramStart, AnUnattendedCreationWritesNothingOnStandardError) {
  // The offscreen platform complains on standard error of every window raised, which the
  // wait window of a creation once was.
  testing_support::WorkDir dir;
  const std::string work = (dir / "work").string();
  const auto run = testing_support::run_command(
      {"/bin/sh", "-c",
       "\"$0\"/scripts/make-workdir \"$1\" >/dev/null && cd \"$1\" && "
       "ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \"$2\" -NOGUI 2>&1 >/dev/null",
       QV_SOURCE_DIR, work, QVREORG_PROGRAM});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "") << "standard error of the run";
}

}  // namespace
