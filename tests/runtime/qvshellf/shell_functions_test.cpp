/*
 * Runs the shell functions against fake desktop programs and small scripts, and checks what was
 * started, with which arguments and what the user was told. The fixture puts the fakes first on
 * PATH; each fake appends its call to a log, which the tests compare after the functions return.
 * Dialogs are scripted, so a refusal or a failure shows up as a recorded text instead of a window.
 * Programs that are really run leave small files in the test's directory, and for those started
 * without waiting the tests poll until the file appears.
 */
#include "runtime/qvshellf/shell_functions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/desktop/dialogs.h"
#include "runtime/qvshellf/qvdclshl.h"
#include "startup/ground/shared.h"
#include "tests/runtime/qvshellf/fake_desktop.h"

namespace fs = std::filesystem;
using shell_testing::Call;

namespace {

// A name that a command interpreter would take apart and run pieces of.
const std::string kHostileName = "a b \"c\" 'd' ; touch pwned1 $(touch pwned2) `touch pwned3` & | > x.txt";

class ShellFunctions : public ::testing::Test {
 protected:
  // QVDCLSHL runs before any shell function is called. The texts compared below are the English
  // ones, so the language is set as well.
  void SetUp() override {
    QVDCLSHL();
    shared().qv_msgl = "eng";
  }
  // The language lives in a global that outlasts the fixture, so it is set back for whatever test
  // runs next in the same process.
  void TearDown() override { shared().qv_msgl = "spa"; }

  // Writes a file and returns its path. With executable, the owner's permissions replace the
  // file's whole mode, so group and others keep none.
  std::string make(const std::string& name, const std::string& content = "text", bool executable = false) {
    dir_.write(name, content);
    if (executable) fs::permissions(dir_ / name, fs::perms::owner_all);
    return (dir_ / name).string();
  }
  // The hostile texts would create these files in the directory a command runs in. The names are
  // relative, so this looks in the test's current directory.
  bool nothing_ran() const {
    return !fs::exists("pwned1") && !fs::exists("pwned2") && !fs::exists("pwned3") && !fs::exists("x.txt");
  }
  std::string cwd() const { return fs::current_path().string(); }

  // Declared before desktop_, which takes it in its constructor. Members are destroyed in reverse,
  // so PATH is restored while the directory still exists.
  testing_support::WorkDir dir_;
  shell_testing::FakeDesktop desktop_{dir_};
  desktop::ScriptedDialogs dialogs_;
  // Must come after dialogs_, which it refers to: it is then destroyed first.
  desktop::ScopedDialogs scoped_{dialogs_};
};

TEST_F(ShellFunctions, AHostileNameReachesTheDesktopsProgramsAsOneArgumentAndRunsNothing) {
  const std::string file = make(kHostileName);
  // The suffix is needed because a file already has the bare hostile name. That name holds no
  // slash, so it stays one path component.
  fs::create_directory(dir_ / (kHostileName + " dir"));
  const std::string folder = (dir_ / (kHostileName + " dir")).string();

  EXPECT_TRUE(OpenDocument(file));
  EXPECT_TRUE(ShellDoc(file));
  EXPECT_EQ(Shell(file), 0);
  EXPECT_TRUE(PrintDocument(file));
  EXPECT_TRUE(ExploreFolder(folder));

  // Nine calls in order: OpenDocument makes one, ShellDoc and Shell three each (the file's type,
  // the default application for that type, then xdg-open), PrintDocument one lp and ExploreFolder
  // one xdg-open. A name split at a blank would give more than one argument.
  const std::vector<Call> expected = {
      {"xdg-open", {file}, false, cwd()},
      {"xdg-mime", {"query", "filetype", file}, false, cwd()},
      {"xdg-mime", {"query", "default", "text/plain"}, false, cwd()},
      {"xdg-open", {file}, false, cwd()},
      {"xdg-mime", {"query", "filetype", file}, false, cwd()},
      {"xdg-mime", {"query", "default", "text/plain"}, false, cwd()},
      {"xdg-open", {file}, false, cwd()},
      {"lp", {file}, false, cwd()},
      {"xdg-open", {folder}, false, cwd()},
  };
  EXPECT_EQ(desktop_.calls(), expected);
  EXPECT_TRUE(nothing_ran());
  EXPECT_TRUE(dialogs_.shown().empty());
}

// Passed as written, the name would begin with "-n" and could be taken for an option; the absolute
// path begins with a slash.
TEST_F(ShellFunctions, ARelativeNameGoesAsItsAbsolutePathSoItNeverReadsAsAnOption) {
  make("-n report.txt");
  EXPECT_TRUE(OpenDocument("-n report.txt"));
  EXPECT_TRUE(PrintDocument("-n report.txt"));
  const std::string absolute = (fs::current_path() / "-n report.txt").string();
  ASSERT_EQ(desktop_.calls().size(), 2u);
  EXPECT_EQ(desktop_.calls()[0].arguments, std::vector<std::string>{absolute});
  EXPECT_EQ(desktop_.calls()[1].arguments, std::vector<std::string>{absolute});
}

TEST_F(ShellFunctions, AddressesOfThreeSchemesOpenUnchangedAndOthersAreRefused) {
  const std::string web = "https://example.org/a b?q=$(touch pwned1)&r=`touch pwned2`";
  EXPECT_TRUE(OpenDocument(web));
  EXPECT_TRUE(OpenDocument("mailto:someone@example.org?subject=a;b"));
  EXPECT_TRUE(ShellDoc("http://example.org/"));
  // A refusal still answers true; the sign of it is one message that names the address. The
  // dialogs are cleared in each round so that the count of 1 belongs to this address alone.
  for (const char* refused : {"javascript:alert(1)", "file:///etc/passwd", "smb://host/share"}) {
    dialogs_.clear();
    EXPECT_TRUE(OpenDocument(refused));
    ASSERT_EQ(dialogs_.shown().size(), 1u) << refused;
    EXPECT_NE(dialogs_.shown()[0].text.find(refused), std::string::npos) << dialogs_.shown()[0].text;
  }
  const std::vector<Call> expected = {{"xdg-open", {web}, false, cwd()},
                                      {"xdg-open", {"mailto:someone@example.org?subject=a;b"}, false, cwd()},
                                      {"xdg-open", {"http://example.org/"}, false, cwd()}};
  EXPECT_EQ(desktop_.calls(), expected);
  EXPECT_TRUE(nothing_ran());
}

TEST_F(ShellFunctions, ProgramsAndLaunchersAreRefusedByTheOpeners) {
  // Four reasons for a refusal: the execute permission, a script's name without that permission, a
  // desktop launcher, and a file that does not exist.
  const std::string cases[] = {
      make("tool", "#!/bin/sh\ntouch pwned1\n", true),
      make("script.sh", "#!/bin/sh\ntouch pwned2\n"),
      make("launcher.desktop", "[Desktop Entry]\nType=Application\nExec=touch pwned3\n"),
      (dir_ / "missing.txt").string(),
  };
  for (const std::string& file : cases) {
    // The two lambdas have different types; the unary plus turns both into the same function
    // pointer type, which the braced list needs.
    for (bool (*open)(const std::string&) :
         {+[](const std::string& f) { return OpenDocument(f); }, +[](const std::string& f) { return ShellDoc(f); }}) {
      dialogs_.clear();
      EXPECT_TRUE(open(file));
      ASSERT_EQ(dialogs_.shown().size(), 1u) << file;
      EXPECT_EQ(dialogs_.shown()[0].text,
                "\"" + file +
                    "\" is not opened: only existing documents and http, https or mailto addresses "
                    "are opened.");
    }
  }
  // Not even xdg-mime was asked: the refusal comes before any desktop program is started.
  EXPECT_TRUE(desktop_.calls().empty());
  EXPECT_TRUE(nothing_ran());
}

// Three different outcomes share the answer 0, so a caller can't tell success from failure by it.
// Only the third call reaches xdg-open, which is why the log holds one such call at the end.
TEST_F(ShellFunctions, ShellAnswers1OnlyForAMissingFile) {
  const std::string document = make("notes.txt");
  EXPECT_EQ(Shell((dir_ / "missing.txt").string()), 1);
  desktop_.set_default_application("");
  EXPECT_EQ(Shell(document), 0);  // no application for its type
  desktop_.set_default_application("editor.desktop");
  desktop_.set_status("xdg-open", 4);
  EXPECT_EQ(Shell(document), 0);  // the opener failed: shown, and still 0
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(dialogs_.shown()[0].text.rfind("Could not open \"" + document + "\": ", 0), 0u) << dialogs_.shown()[0].text;
  EXPECT_EQ(Shell("no-such-program-here", 1), 0);
  EXPECT_EQ(desktop_.calls_of("xdg-open").size(), 1u);
}

TEST_F(ShellFunctions, AnOpenerThatRunsTheApplicationItselfHasHandedTheDocumentOver) {
  desktop_.set_opener_seconds(3);      // longer than the watch; short, as ctest waits for its output
  desktop_.set_status("xdg-open", 1);  // were it to end, it would have failed
  EXPECT_TRUE(OpenDocument(make("notes.txt")));
  EXPECT_TRUE(dialogs_.shown().empty());  // its failing end came after the watch
  // The fake writes its log record before it sleeps, so the call is found although the opener may
  // still be running.
  EXPECT_EQ(desktop_.calls_of("xdg-open").size(), 1u);
}

TEST_F(ShellFunctions, ShellStartsAProgramOnItsOwnWithoutArguments) {
  const std::string tool = make("tool", "#!/bin/sh\necho \"$#\" > started\n", true);
  EXPECT_EQ(Shell(tool), 0);
  // Shell does not wait for the program, so the file is awaited for up to 200 times 10 ms, about 2
  // seconds. If it never appears, the comparison below fails.
  for (int i = 0; i < 200 && !dir_.exists("started"); ++i) usleep(10000);
  EXPECT_EQ(dir_.read("started"), "0\n");
  EXPECT_TRUE(desktop_.calls().empty());
}

TEST_F(ShellFunctions, AProgramThatShellStartedOutlivesTheProgramThatStartedIt) {
  const std::string tool = make("tool", "#!/bin/sh\nsleep 0.5\necho alive > outlived\n", true);
  // std::system returns once the starter has ended, and 0 means that Shell answered 0 there. The
  // script sleeps half a second before writing, so its file comes from a program whose starter is
  // already gone.
  ASSERT_EQ(std::system((std::string("'") + QV_SHELL_STARTER + "' '" + tool + "'").c_str()), 0);
  for (int i = 0; i < 300 && !dir_.exists("outlived"); ++i) usleep(10000);
  EXPECT_EQ(dir_.read("outlived"), "alive\n");
}

TEST_F(ShellFunctions, ShellDocOffersTheDesktopsApplicationsWhenTheTypeHasNone) {
  const fs::path apps = dir_ / "data" / "applications";
  fs::create_directories(apps);
  const auto entry = [&](const char* id, const char* name) {
    std::ofstream(apps / id) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=x %f\n";
  };
  entry("viewer.desktop", "Viewer");
  entry("another.desktop", "Another");
  entry("zeta.desktop", "Zeta");
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (dir_ / "none").c_str(), 1);
  desktop_.set_mime("application/x-odd");
  desktop_.set_default_application("");
  // The listing has the shape of a line of "gio mime": a tab, then the launcher's id. It makes
  // Zeta the one application registered for the type.
  desktop_.set_gio_mime("\tzeta.desktop\n");
  const std::string file = make("data.odd");
  // The choice counts from 0, so 2 is the third entry, Viewer. It is queued beforehand because
  // ShellDoc asks during the call.
  dialogs_.pick(2);

  EXPECT_TRUE(ShellDoc(file));
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_DATA_DIRS");

  ASSERT_EQ(dialogs_.offered().size(), 1u);
  EXPECT_EQ(dialogs_.offered()[0].title, "Open with");
  EXPECT_EQ(dialogs_.offered()[0].prompt, "Choose the program to open \"" + file + "\" with:");
  // The registered application leads although its name sorts last; the others follow by name.
  EXPECT_EQ(dialogs_.offered()[0].choices, (std::vector<std::string>{"Zeta", "Another", "Viewer"}));
  const auto launches = desktop_.calls_of("gio");
  // gio is called twice: to list the applications registered for the type, then to launch the
  // chosen one by the full path of its launcher.
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{"mime", "application/x-odd"}));
  EXPECT_EQ(launches[1].arguments, (std::vector<std::string>{"launch", (apps / "viewer.desktop").string(), file}));
  EXPECT_EQ(launches[1].directory, "/usr/bin");
  EXPECT_TRUE(desktop_.calls_of("xdg-open").empty());
}

// Counts its paints.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(ShellFunctions, ShellModalWaitsForTheEndRepaintingWithoutTimersTicking) {
  make("slow", "#!/bin/sh\nsleep 0.3\necho done > finished\n", true);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(5);
  PaintCounter window;
  window.resize(100, 100);
  window.show();
  // Delivers the paints caused by showing the window, so that they are counted before the wait
  // begins.
  QApplication::processEvents();
  const int paints_before = window.paints;
  // Only queues a paint. No events are processed between here and the check, except by
  // QVShellModal itself.
  window.update();
  QVShellModal("\"" + (dir_ / "slow").string() + "\"");
  EXPECT_EQ(dir_.read("finished"), "done\n");
  // With a period of 5 ms and a script of 0.3 seconds, a wait that served timers would have ticked
  // dozens of times.
  EXPECT_EQ(ticks, 0);
  EXPECT_GT(window.paints, paints_before);  // painted during the wait, not after it
  timer.stop();
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(ShellFunctions, ShellModalSplitsItsCommandLineAndNeverUsesAShell) {
  make("args", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > got\n", true);
  QVShellModal((dir_ / "args").string() + " one \"two words\" ';' '$(touch pwned1)' `x` \"\"\"q\"\"\"");
  // Only double quotes group words. Single quotes are ordinary characters, so '$(touch pwned1)'
  // falls apart at its blank into two arguments, and three double quotes in a row stand for one
  // literal quote.
  EXPECT_EQ(dir_.read("got"), "[one][two words][';']['$(touch][pwned1)'][`x`][\"q\"]");
  EXPECT_TRUE(nothing_ran());
}

TEST_F(ShellFunctions, ShellModalOfAMissingProgramReturnsAtOnceWithAReport) {
  // QVShellModal returns nothing, so the message is the only report: it starts with the whole
  // command line and then names the program that was not found.
  QVShellModal("no-such-program-here --flag");
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text.rfind("Could not run \"no-such-program-here --flag\": ", 0), 0u);
  EXPECT_NE(dialogs_.shown()[0].text.find("no-such-program-here\" was not found"), std::string::npos);
}

TEST_F(ShellFunctions, AChildInheritsNoDescriptorBeyondTheStandardOnes) {
  // The copy made by dup2 is not closed on exec, so a child has it unless the starting code takes
  // care of it. Both ways of starting are tried: the waiting one and the opener.
  shell_testing::InheritableDescriptor leak;
  make("probe", "#!/bin/sh\nif [ -e /proc/self/fd/100 ]; then echo leaked; else echo clean; fi > probed\n", true);
  QVShellModal((dir_ / "probe").string());
  EXPECT_EQ(dir_.read("probed"), "clean\n");
  const std::string file = make("doc.txt");
  EXPECT_TRUE(OpenDocument(file));
  ASSERT_EQ(desktop_.calls().size(), 1u);
  EXPECT_FALSE(desktop_.calls()[0].inherited_descriptor);
}

TEST_F(ShellFunctions, MessagesFollowTheMessageLanguage) {
  // Overrides the fixture's English after QVDCLSHL has run, which shows that the language is
  // looked up when the message is made.
  shared().qv_msgl = "spa";
  EXPECT_TRUE(OpenDocument("javascript:x"));
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text,
            "No se abre \"javascript:x\": solo se abren documentos existentes y direcciones http, https o mailto.");
}

}  // namespace
