// Runs another program, as the tests' independent checks do (pdfinfo, xmlsec1, zbarimg,
// python3 with a reader library): the program and its arguments as a list, never through a
// shell.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct CommandResult {
  int status;          // the exit status; -1 when it did not start or ended by a signal
  std::string output;  // standard output (standard error goes to the test's own)
};

CommandResult run_command(const std::vector<std::string>& argv);

// The system's python3 (/usr/bin/python3), which Debian's python3-* packages serve.
inline const char* kSystemPython = "/usr/bin/python3";

}  // namespace testing_support
