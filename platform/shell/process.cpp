/*
 * Starts programs through QProcess without a shell, waits for them with a time limit and reports
 * how they ended. Process::start finds the program and launches it, wait and exit_code follow it,
 * and run joins these steps into one call. A Process dropped while its program still runs passes
 * it to a shared list of orphans, which later starts clear of ended ones. While waiting, windows
 * can repaint but input and timers are held off.
 */
#include "platform/shell/process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace shell {
namespace {

// The longest single block inside a wait before the windows get a turn to repaint.
constexpr std::chrono::milliseconds kWaitStep{50};

// Processes that outlived their Process; reaped once they end. Never destroyed, so that
// the end of the program does not kill what it started (a QProcess kills its process).
std::vector<std::unique_ptr<QProcess>>& orphans() {
  static auto* list = new std::vector<std::unique_ptr<QProcess>>;
  return *list;
}

void reap_orphans() {
  auto& list = orphans();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const std::unique_ptr<QProcess>& p) {
                              // The zero wait lets QProcess notice an end even when no event loop
                              // has run; its state alone could still say running.
                              return p->state() == QProcess::NotRunning || p->waitForFinished(0);
                            }),
             list.end());
}

// Runs in the child between fork and exec: every descriptor from 3 on is closed at exec.
// Qt's own pipe that reports a failed exec is close-on-exec already and keeps working.
// Only async-signal-safe calls here.
void close_inherited_descriptors(int highest) {
  // Marks the descriptors instead of closing them, so Qt's pipe still works until exec. The loop
  // below serves kernels that refuse this call.
  if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  for (int fd = 3; fd <= highest; ++fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    // Descriptors already marked are left alone, Qt's error pipe among them; closing it would hide
    // a failed exec.
    if (flags >= 0 && !(flags & FD_CLOEXEC)) ::close(fd);
  }
}

// Bounds the fallback loop: a limit of 1024 gives 1023, and huge limits are cut to 1048575 so the
// child does not loop for long.
int highest_descriptor() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65535;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - 1;
}

// Keeps user input, close requests and timers from the application while a wait lets
// the windows repaint.
class QuietFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      // Returning true drops the event for good. Timers are included so that application code
      // behind them does not run in the middle of a wait.
      case QEvent::Timer:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::Enter:
      case QEvent::Leave:
      case QEvent::HoverEnter:
      case QEvent::HoverLeave:
      case QEvent::HoverMove:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::Close: return true;
      // Paint events, among others, pass through here, which keeps the windows drawn.
      default: return QObject::eventFilter(watched, event);
    }
  }
};

std::string text(const QString& s) { return s.toStdString(); }

}  // namespace

// Follows Qt's quoting rules and expands no variables or wildcards: the line a "b c" gives the two
// words a and b c.
std::vector<std::string> split_command(const std::string& command_line) {
  std::vector<std::string> words;
  for (const QString& w : QProcess::splitCommand(QString::fromStdString(command_line))) words.push_back(text(w));
  return words;
}

std::string find_program(const std::string& program) {
  if (program.empty()) return "";
  // A name with a slash is a path and is not searched for in PATH. It is made absolute, so a
  // different working directory for the child does not change its meaning.
  if (program.find('/') != std::string::npos) {
    const QFileInfo info(QString::fromStdString(program));
    return info.isFile() && info.isExecutable() ? text(info.absoluteFilePath()) : "";
  }
  return text(QStandardPaths::findExecutable(QString::fromStdString(program)));
}

// Expects a process that has already started, because Qt reports the id as 0 once it has ended.
// The id is read from the member, so process_ must be declared before id_.
Process::Process(std::unique_ptr<QProcess> process) : process_(std::move(process)), id_(process_->processId()) {}

// Neither waits nor kills. A running process moves to the orphans, because destroying its QProcess
// would end it.
Process::~Process() {
  if (process_ && process_->state() != QProcess::NotRunning && !process_->waitForFinished(0))
    orphans().push_back(std::move(process_));
}

std::unique_ptr<Process> Process::start(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& working_directory, std::string& error, bool capture_output) {
  // Ended orphans are collected here, at the next start, as no timer looks after them.
  reap_orphans();
  const std::string path = find_program(program);
  if (path.empty()) {
    error = "the program \"" + program + "\" was not found";
    return nullptr;
  }
  auto process = std::make_unique<QProcess>();
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  process->setProgram(QString::fromStdString(path));
  process->setArguments(args);
  if (!working_directory.empty()) process->setWorkingDirectory(QString::fromStdString(working_directory));
  // A program that reads its input meets the end at once instead of waiting on the terminal.
  process->setStandardInputFile(QProcess::nullDevice());
  // Capturing keeps standard output for output() while errors still go to this program's own
  // stream. Otherwise both are passed through.
  process->setProcessChannelMode(capture_output ? QProcess::ForwardedErrorChannel : QProcess::ForwardedChannels);
  // Worked out before the fork and copied into the lambda, so the child has only the closing left
  // to do.
  const int highest = highest_descriptor();
  process->setChildProcessModifier([highest] { close_inherited_descriptors(highest); });
  process->start(QIODevice::ReadOnly);
  // A failed exec shows up here, and Qt's reason goes into the error text.
  if (!process->waitForStarted()) {
    error = "\"" + program + "\" could not be started: " + text(process->errorString());
    return nullptr;
  }
  return std::unique_ptr<Process>(new Process(std::move(process)));
}

// The state is asked first because waitForFinished also answers false for a process that has
// already ended.
bool Process::ended() { return process_->state() == QProcess::NotRunning || process_->waitForFinished(0); }

bool Process::wait(std::chrono::milliseconds timeout) {
  // Without an application object there are no windows to repaint, so one blocking wait is enough.
  if (!QCoreApplication::instance()) return process_->waitForFinished(static_cast<int>(timeout.count())) || ended();
  QuietFilter filter;
  // Installed on the application, the filter sees events for objects throughout the main thread,
  // and only during this wait.
  QCoreApplication::instance()->installEventFilter(&filter);
  QElapsedTimer clock;
  clock.start();
  bool done = ended();
  while (!done) {
    const auto left = timeout - std::chrono::milliseconds(clock.elapsed());
    if (left <= std::chrono::milliseconds::zero()) break;
    // Waits in steps no longer than the time left: a timeout of 120 ms allows at most 50, 50 and
    // then 20, less what the repaints used.
    done = process_->waitForFinished(static_cast<int>(std::min(left, kWaitStep).count())) || ended();
    if (!done) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  QCoreApplication::instance()->removeEventFilter(&filter);
  return done;
}

std::optional<int> Process::exit_code() {
  // Empty both while the program runs and after a signal killed it, so callers wait first to tell
  // the two apart.
  if (!ended() || process_->exitStatus() != QProcess::NormalExit) return std::nullopt;
  return process_->exitCode();
}

// Reading empties the buffer: a second call returns only what arrived since.
std::string Process::output() { return process_->readAllStandardOutput().toStdString(); }

RunResult run(const std::string& program, const std::vector<std::string>& arguments, std::chrono::milliseconds timeout,
              bool capture_output) {
  RunResult result;
  auto process = Process::start(program, arguments, "", result.error, capture_output);
  if (!process) return result;
  result.started = true;
  // Running out of time does not kill the program. It goes on as an orphan, and the result has
  // started set but no exit code.
  if (!process->wait(timeout)) {
    result.error = "\"" + program + "\" did not end within " + std::to_string(timeout.count() / 1000) + " s";
    return result;
  }
  result.exit_code = process->exit_code();
  // Output is kept even when the status is not 0, so a caller can read what a failing program
  // printed.
  if (capture_output) result.output = process->output();
  if (!result.exit_code)
    result.error = "\"" + program + "\" was killed";
  else if (*result.exit_code != 0)
    result.error = "\"" + program + "\" ended with status " + std::to_string(*result.exit_code);
  return result;
}

}  // namespace shell
