// The run-time error handler: what it shows, how it retries, and when the program ends.
#include "startup/error_handler.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/desktop/char_window.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/errors.h"
#include "platform/desktop/event_loop.h"
#include "platform/desktop/files.h"
#include "startup/ground/shared.h"
#include "startup/reorg_window.h"
#include "tests/support/program_end.h"
#include "tests/support/work_dir.h"

namespace {

namespace err = desktop::error;

// Each test starts with the hook installed and with scripted dialogs in place of real boxes and
// key waits, so a retry that would wait for a person returns at once and is counted.
class ErrorHandler : public testing::Test {
 protected:
  void SetUp() override { install_error_handler(); }
  // A test may leave "_WMSG" behind; the window lookups of the next test would find it.
  void TearDown() override { desktop::release_all_windows(); }

  // Runs a statement that fails with number the given times, then succeeds.
  int fail_then_succeed(int number, int failures) {
    // The successful run counts too: with two failures, runs 1 and 2 raise, the block is run again
    // each time, and run 3 returns, giving 3. When the program ends instead, ProgramEnd passes
    // through and there is no count.
    int runs = 0;
    desktop::guard([&] {
      if (++runs <= failures) desktop::raise(number, "File is in use by another user.");
    });
    return runs;
  }

  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(ErrorHandler, ABusyFileShowsItsMessageWaitsAndRetries) {
  for (const int number : {err::kFileInUseByOther, err::kFileAccessDenied, err::kRecordLocked, err::kCannotOpen,
                           err::kFileInUse, err::kRecordInUse}) {
    // key_waits() keeps growing through the loop, so each number is judged by the difference: two
    // failures, two waits, whatever came before.
    const int waits = dialogs.key_waits();
    EXPECT_EQ(fail_then_succeed(number, 2), 3) << number;
    EXPECT_EQ(dialogs.key_waits() - waits, 2) << number;
    EXPECT_FALSE(desktop::window_exists("_WMSG")) << "the handler's own window is released";
  }
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_TRUE(desktop::has_error_hook());
}

TEST_F(ErrorHandler, ABusyMessageGoesToTheReorganisationLogWhileTheWindowExists) {
  auto* window = new qvReorgWindow("spa", "REO");
  fail_then_succeed(err::kFileInUseByOther, 1);
  ASSERT_EQ(window->output->count(), 1);
  EXPECT_EQ(window->output->item(0)->text().toStdString(), "File is in use by another user.");
  window->ReleaseAll();
}

TEST_F(ErrorHandler, AnExistingMessageWindowStaysWithTheMessageInIt) {
  // The handler releases a "_WMSG" it made itself, as the busy test shows, but one that stood
  // before the error belongs to its maker and must stay. The message goes into it with a blank in
  // front.
  desktop::define_window({.name = "_WMSG", .row = 5, .column = 5, .height = 1, .width = 40});
  fail_then_succeed(err::kFileInUse, 1);
  ASSERT_TRUE(desktop::window_exists("_WMSG"));
  const auto& texts = desktop::find_window("_WMSG")->surface().texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().text, " File is in use by another user.");
}

TEST_F(ErrorHandler, EscapeDuringABusyMessageEndsTheProgram) {
  // Queued before the first failure, so the first wait already reads it. Without the key the block
  // would succeed on its sixth run and nothing would be thrown.
  dialogs.press(desktop::key::kEscape);
  EXPECT_THROW(fail_then_succeed(err::kFileInUseByOther, 5), desktop::ProgramEnd);
}

TEST_F(ErrorHandler, APrinterThatIsNotReadyAsksInTheLanguageAndAEndsTheProgram) {
  struct Case {
    const char* language;
    const char* question;
  } cases[] = {
      {"spa", "Impresora no esta lista. Reintentar/Abortar?"},     {"por", "Impressora nao pronta. Retentar/Abortar?"},
      {"ita", "La stampante non è pronta. Riprova/Annulla?"},      {"eng", "Printer not ready. Retry/Abort?"},
      {"spanish", "Impresora no esta lista. Reintentar/Abortar?"},  // a code that begins with one
      {"italiano", "La stampante non è pronta. Riprova/Annulla?"}};
  for (const auto& c : cases) {
    // The window below is built with "spa" in every round, so a question in another language shows
    // that the handler takes it from this shared value. The longer codes "spanish" and "italiano"
    // have to find the same texts as their first three letters.
    shared().qv_msgl = c.language;
    auto* window = new qvReorgWindow("spa", "REO");
    dialogs.press('x');  // any other key retries
    EXPECT_EQ(fail_then_succeed(err::kPrinterNotReady, 1), 2);
    ASSERT_EQ(window->output->count(), 1) << c.language;
    EXPECT_EQ(window->output->item(0)->text().toStdString(), c.question);
    // One failure is enough: had the key meant a retry, the second run would succeed and no
    // ProgramEnd would come. The small letter has to work although the question shows a capital.
    dialogs.press('a');
    EXPECT_THROW(fail_then_succeed(err::kPrinterNotReady, 1), desktop::ProgramEnd) << c.language;
    window->ReleaseAll();
  }
}

// Pins the number of retries only from two sides: three failures in a row must be survived without
// a key wait, a thousand must not. The single box then comes from the default handling, after the
// silent retries are used up.
TEST_F(ErrorHandler, AMissingStructuralIndexIsRetriedSilentlyButNotForever) {
  EXPECT_EQ(fail_then_succeed(err::kStructuralIndexMissing, 3), 4);
  EXPECT_EQ(dialogs.key_waits(), 0);
  EXPECT_THROW(fail_then_succeed(err::kStructuralIndexMissing, 1000), desktop::ProgramEnd);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Error 1707: File is in use by another user.\n\nEl programa terminará.");
}

// The default handling's one button ends the program; its box says so, in the language.
TEST_F(ErrorHandler, AnyOtherErrorReachesTheDefaultHandlingWhichSaysThatTheProgramEnds) {
  struct Case {
    const char* language;
    const char* ending;
  } cases[] = {{"spa", "El programa terminará."},
               {"por", "O programa será encerrado."},
               {"ita", "Il programma terminerà."},
               {"eng", "The program will end."}};
  for (const auto& c : cases) {
    shared().qv_msgl = c.language;
    dialogs.clear();
    // The default handling takes the hook away, as the check below shows, so each round has to
    // install it again.
    install_error_handler();
    EXPECT_EQ(testing_support::ended_with([&] { fail_then_succeed(42, 100); }), desktop::status::kRuntimeError);
    EXPECT_FALSE(desktop::has_error_hook());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, std::string("Error 42: File is in use by another user.\n\n") + c.ending);
    EXPECT_EQ(dialogs.shown()[0].style, desktop::box::kOk + desktop::box::kStop);
  }
}

}  // namespace

TEST_F(ErrorHandler, UnattendedABusyFileIsRetriedForTheLockBoundThenEndsTheRun) {
  // Nobody can press Escape under -NOGUI: the retries once never ended.
  install_error_handler(true);
  // A short bound keeps the test quick. It lives in the shared state, which outlasts the fixture,
  // hence the 60 put back at the end.
  shared().qv_lock_bound = 0.2;
  int runs = 0;
  try {
    desktop::guard([&] {
      ++runs;
      desktop::raise(err::kFileInUseByOther, "File \"QV_CMDL.DBF\" is in use by another.");
    });
    ADD_FAILURE() << "the run went on";
  } catch (const desktop::ProgramEnd& end) {
    EXPECT_EQ(end.status, desktop::status::kRuntimeError);
  }
  // The exact number depends on timing; more than one run is enough to show that the file was
  // tried again before the end.
  EXPECT_GT(runs, 1);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Error 108: File \"QV_CMDL.DBF\" is in use by another.\n\nEl programa terminará.");
  shared().qv_lock_bound = 60;
}

TEST_F(ErrorHandler, OnlyAFileHeldElsewhereIsBusyAFullOrReadOnlyDiskIsAWriteError) {
  // Every failure but a refusal and a missing file was once retried as a busy file.
  struct Case {
    std::errc condition;
    int number;
  } cases[] = {
      {std::errc::no_space_on_device, err::kFileWriteError},
      {std::errc::read_only_file_system, err::kFileWriteError},
      {std::errc::io_error, err::kFileWriteError},
      {std::errc::file_too_large, err::kFileWriteError},
      {std::errc::permission_denied, err::kFileAccessDenied},
      {std::errc::no_such_file_or_directory, err::kFileNotFound},
      {std::errc::device_or_resource_busy, err::kCannotOpen},
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktop::file_error_number(std::make_error_code(c.condition)), c.number)
        << std::make_error_code(c.condition).message();
  int runs = 0;
  EXPECT_THROW(desktop::guard([&] {
                 ++runs;
                 desktop::raise(err::kFileWriteError, "Cannot write \"CPYMDL.DAT\": No space left on device.");
               }),
               desktop::ProgramEnd);
  EXPECT_EQ(runs, 2);  // the retry after the hook gave up, which reaches the default handling
  // A busy file would have waited for a key before its retry; a write error goes on without one.
  EXPECT_EQ(dialogs.key_waits(), 0);
}

TEST_F(ErrorHandler, AnErrorRaisedWhereTheWindowSystemCallsUsEndsTheProgram) {
  // Such an error, given up by the hook, was dropped: the window stayed and the run hung.
  try {
    desktop::dispatch([] { desktop::raise(err::kInvalidData, "File \"MREODB.FPT\" is damaged."); });
    ADD_FAILURE() << "the error was dropped";
  } catch (const desktop::ProgramEnd& end) {
    EXPECT_EQ(end.status, desktop::status::kRuntimeError);
  }
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "Error 1429: File \"MREODB.FPT\" is damaged.\n\nEl programa terminará.");
}
