// Programs started with an argument list, never through a command interpreter. A child
// inherits no descriptor beyond standard input, output and error; its standard input is
// the null device.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace shell {

// The words of a command line: blanks separate them and double quotes group them (three
// double quotes in a row stand for one quote character), as QProcess::splitCommand reads it.
std::vector<std::string> split_command(const std::string& command_line);

// The full path of the program: a name without a slash is looked up on PATH. Empty when
// there is no such executable file.
std::string find_program(const std::string& program);

class Process {
 public:
  // Starts the program (see find_program) with its arguments in working_directory (empty:
  // ours). Null, with error saying why, when it cannot start. With capture_output its
  // standard output is kept for output(); otherwise it goes where ours goes.
  static std::unique_ptr<Process> start(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& working_directory, std::string& error,
                                        bool capture_output = false);
  // A process still running goes on running on its own, also after the program ends.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  long long id() const { return id_; }
  // Waits up to timeout for the process to end. Meanwhile the application's windows
  // repaint, but no user input, close request or timer reaches them. True once it ended.
  bool wait(std::chrono::milliseconds timeout);
  bool ended();
  // The exit status once ended; nothing when it was killed by a signal.
  std::optional<int> exit_code();
  // Standard output so far, when captured.
  std::string output();

 private:
  explicit Process(std::unique_ptr<QProcess> process);
  std::unique_ptr<QProcess> process_;
  long long id_ = 0;
};

struct RunResult {
  bool started = false;
  std::optional<int> exit_code;  // nothing when it did not end in time or was killed
  std::string output;            // standard output, when captured
  std::string error;             // why it did not start, did not end or failed
  bool ok() const { return exit_code == 0; }
};

// Starts the program and waits up to timeout for it to end (see Process::wait).
RunResult run(const std::string& program, const std::vector<std::string>& arguments, std::chrono::milliseconds timeout,
              bool capture_output = false);

}  // namespace shell
