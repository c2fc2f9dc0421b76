// QVCOPYFILE: a copy made whole or not at all, failures answered by the code alone, and
// the error handler in force left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "runtime/qvcomdlg/qvcomdlg.h"
#include "tests/support/work_dir.h"

using names::Value;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder with a source and an old target whose contents differ, so a read
// of the target tells whether the copy took place.
class CopyFile : public testing::Test {
 protected:
  void SetUp() override {
    installed.emplace(dialogs);
    work.write("source.txt", "new content\n");
    work.write("target.txt", "old content\n");
  }
  void TearDown() override {
    // This runs after every test, so failed copies too must stay silent and leave no file whose
    // name starts with a dot.
    EXPECT_TRUE(dialogs.shown().empty()) << "a copy shows nothing";
    // Nothing is left beside the target but the files the test made.
    for (const auto& entry : fs::directory_iterator(work.path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
  Value path(const std::string& name) const { return (work / name).string(); }

  // Members are destroyed in reverse order: the installed dialogs are withdrawn first, then the
  // scripted object they refer to, then the folder.
  testing_support::WorkDir work;
  desktop::ScriptedDialogs dialogs;
  std::optional<desktop::ScopedDialogs> installed;
};

}  // namespace

TEST_F(CopyFile, CopiesToANewTargetAndReplacesAnOldOne) {
  for (auto* procedure : {&QVCOPYFILE, &QVCOPYFI}) {
    Value code;
    // The second procedure would otherwise find the file the first one made and no longer test a
    // new target.
    fs::remove(work / "fresh.txt");
    EXPECT_EQ(procedure(path("source.txt"), path("fresh.txt"), code), 1);
    EXPECT_EQ(code, Value(1.0));
    EXPECT_EQ(work.read("fresh.txt"), "new content\n");

    work.write("target.txt", "old content\n");
    EXPECT_EQ(procedure(path("source.txt"), path("target.txt"), code), 1);
    EXPECT_EQ(work.read("target.txt"), "new content\n");
    EXPECT_EQ(work.read("source.txt"), "new content\n");
  }
}

TEST_F(CopyFile, AFailedCopyAnswersZeroAndLeavesTheOldTargetWhole) {
  fs::create_directory(work / "folder");
  work.write("folder/inside.txt", "kept");
  const struct {
    const char* what;
    Value source, target;
  } cases[] = {
      {"a missing source", path("missing.txt"), path("target.txt")},
      {"a source that is a directory", path("folder"), path("target.txt")},
      {"a target in a directory that does not exist", path("source.txt"), path("nowhere/target.txt")},
      {"a target that is a directory", path("source.txt"), path("folder")},  // fails only at the rename
      {"no source name", Value{}, path("target.txt")},
      {"no target name", path("source.txt"), 12.0},
  };
  for (const auto& c : cases)
    for (auto* procedure : {&QVCOPYFILE, &QVCOPYFI}) {
      // Starting from 1, the code can only read 0 below if the procedure wrote it.
      Value code = 1.0;
      EXPECT_EQ(procedure(c.source, c.target, code), 0) << c.what;
      EXPECT_EQ(code, Value(0.0)) << c.what;
      EXPECT_EQ(work.read("target.txt"), "old content\n") << c.what;
      // This matters most for the row whose target is the folder: the directory must survive with
      // its contents.
      EXPECT_EQ(work.read("folder/inside.txt"), "kept") << c.what;
    }
}

TEST_F(CopyFile, TheCallersErrorHandlerStaysInForce) {
  int handled = 0;
  // The hook holds a reference to the local counter, so it has to be cleared before the test
  // returns.
  desktop::set_error_hook([&](const desktop::RuntimeError&, int) {
    ++handled;
    return desktop::OnError::resume_next;
  });
  Value code;
  EXPECT_EQ(QVCOPYFILE(path("missing.txt"), path("target.txt"), code), 0);
  // The failed copy must not reach the caller's hook; the answer 0 is the sole sign of it.
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(desktop::has_error_hook());
  // An error raised later in the caller reaches the caller's own handler.
  EXPECT_FALSE(desktop::guard([] { desktop::raise(desktop::error::kFileNotFound, "File does not exist."); }));
  // One call in total: the raise just above was counted and the copy was not.
  EXPECT_EQ(handled, 1);
  desktop::clear_error_hook();
}
