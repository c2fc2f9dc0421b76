/*
 * Checks the packing of numbers into four-byte strings and the process, directory and file calls
 * that work on such strings and on numeric handles. CreateProcess fills a string passed by
 * reference, str2long takes the handles out of it, and these go to the waits and to CloseHandle.
 * Failures come back as answers, not as exceptions, except for a number that does not fit in four
 * bytes.
 */
#include "runtime/qvshellf/windows_calls.h"

#include <gtest/gtest.h>

#include "platform/desktop/errors.h"
#include "runtime/qvshellf/packed_numbers.h"
#include "runtime/qvshellf/qvdclshl.h"
#include "tests/support/work_dir.h"

namespace {

TEST(PackedNumbers, FourBytesLeastSignificantFirst) {
  struct Case {
    double value;
    std::string bytes;
  };
  // The lengths are given explicitly because a zero byte would otherwise end the literal.
  // 0x01020304 shows the order: its lowest byte, 04, comes first.
  const Case cases[] = {
      {0, std::string(4, '\0')},
      {68, std::string("\x44\0\0\0", 4)},
      {4294967295.0, std::string(4, '\xff')},
      {0x01020304, std::string("\x04\x03\x02\x01", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(long2str(c.value), c.bytes) << c.value;
    EXPECT_EQ(str2long(c.bytes), c.value) << c.value;
  }
  // Missing bytes count as zero and those after the fourth are ignored, so a string of any length
  // can be read.
  EXPECT_EQ(str2long(""), 0u);
  EXPECT_EQ(str2long("\x01"), 1u);
  EXPECT_EQ(str2long(std::string("\x01\x00\x00\x00\xff", 5)), 1u);
  for (double outside : {-1.0, 4294967296.0}) EXPECT_THROW(long2str(outside), desktop::RuntimeError) << outside;
}

TEST(WindowsCalls, HandlesOfAStartedProcessAndTheirWaits) {
  QVDCLSHL();
  QVDCLSHL();  // a second run changes nothing
  testing_support::WorkDir dir;
  // 68 bytes in all: the length itself packed into the first four, then 64 zeros.
  std::string startup = long2str(68) + std::string(64, '\0');
  std::string info(16, '\0');
  ASSERT_NE(CreateProcess(0, "sleep 0.3", 0, 0, 1, 32, 0, 0, startup, info), 0u);
  const std::uint32_t process = str2long(info.substr(0, 4));
  const std::uint32_t thread = str2long(info.substr(4, 4));
  EXPECT_NE(process, thread);
  EXPECT_GT(str2long(info.substr(8, 4)), 0u);
  // A timeout of 0 only looks: the program sleeps 0.3 seconds and is still running.
  EXPECT_EQ(WaitForSingleObject(process, 0), kWaitTimeout);
  // Waits in slices of 200 ms until the program ends. The process handle then reports the end too.
  while (WaitForSingleObject(thread, 200) == kWaitTimeout) {
  }
  EXPECT_EQ(WaitForSingleObject(process, 0), kWaitObject0);
  EXPECT_EQ(CloseHandle(process), 1u);
  // A handle can be closed once; afterwards both closing and waiting fail. The thread's handle is
  // separate and still has to be closed.
  EXPECT_EQ(CloseHandle(process), 0u);
  EXPECT_EQ(WaitForSingleObject(process, 0), kWaitFailed);
  EXPECT_EQ(CloseHandle(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(0, 200), kWaitFailed);

  // Cleared so that the last check can show that failed starts write nothing into it.
  info.assign(16, '\0');
  EXPECT_EQ(CreateProcess(0, "", 0, 0, 1, 32, 0, 0, startup, info), 0u);
  EXPECT_EQ(CreateProcess(0, "no-such-program-here", 0, 0, 1, 32, 0, 0, startup, info), 0u);
  EXPECT_NE(create_process_error().find("not found"), std::string::npos) << create_process_error();
  EXPECT_EQ(info, std::string(16, '\0'));
}

TEST(WindowsCalls, TheDesktopWindowAndTheSystemDirectory) {
  QVDCLSHL();
  EXPECT_EQ(GetDesktopWindow(), 0u);
  std::string buffer(260, ' ');
  // The answer is 8, the length of the path without its closing zero byte. The buffer keeps its
  // size of 260.
  const std::uint32_t n = GetSystemDirectory(buffer, 260);
  EXPECT_EQ(buffer.substr(0, n), "/usr/bin");
  EXPECT_EQ(buffer[n], '\0');
  EXPECT_EQ(buffer.size(), 260u);
  std::string small(4, ' ');
  // Too small a buffer is left alone, and the answer is the size needed: 8 characters and the
  // closing zero.
  EXPECT_EQ(GetSystemDirectory(small, 4), 9u);
  EXPECT_EQ(small, "    ");
}

TEST(WindowsCalls, ShellExecuteAnswersByWhatTheFileIs) {
  QVDCLSHL();
  testing_support::WorkDir dir;
  // A missing file is reported as such whatever the verb; an unknown verb matters only once the
  // file exists.
  EXPECT_EQ(ShellExecute(0, "open", (dir / "missing").string(), "", "", 3), kShellFileNotFound);
  EXPECT_EQ(ShellExecute(0, "explore", (dir / "missing").string(), "", "", 3), kShellFileNotFound);
  dir.write("doc.txt", "x");
  EXPECT_EQ(ShellExecute(0, "frobnicate", (dir / "doc.txt").string(), "", "", 3), kShellNoAssociation);
}

}  // namespace
