// The common questions of the dialogs interface: cancelled where nobody answers, recorded
// and answered in turn by the scripted dialogs.
#include <gtest/gtest.h>

#include "platform/desktop/dialogs.h"

using namespace desktop;

namespace {

// Dialogs that only know message boxes: every common question is cancelled.
class BoxesOnly : public Dialogs {
 public:
  // Only these two methods are overridden, so the answers to the common questions in the test
  // below come from the base class.
  int message_box(const std::string&, const std::string&, int style) override { return box::default_answer(style); }
  int wait_key(std::chrono::milliseconds) override { return key::kNone; }
};

}  // namespace

TEST(CommonQuestions, AreCancelledByDialogsThatDoNotAskThem) {
  BoxesOnly dialogs;
  // Offers the New button on purpose: even then a cancelled question must not report chosen_new.
  const FileQuestion question{.folder = "/tmp", .buttons = FileQuestion::kOkNewCancel};
  // Cancelling gives -1 because 0 is itself a colour, black.
  EXPECT_EQ(dialogs.choose_colour(255), -1);
  EXPECT_TRUE(dialogs.open_file(question).path.empty());
  EXPECT_FALSE(dialogs.open_file(question).chosen_new);
  EXPECT_TRUE(dialogs.open_picture(question).path.empty());
  EXPECT_TRUE(dialogs.save_file(question).empty());
  EXPECT_TRUE(dialogs.choose_directory("/tmp", "Where").empty());
  EXPECT_FALSE(dialogs.choose_font());
  EXPECT_TRUE(dialogs.choose_printer().empty());
}

TEST(CommonQuestions, ScriptedRecordEachQuestionAndAnswerInTurn) {
  ScriptedDialogs dialogs;
  // Replies holding a string are not tied to a kind of question. They are used up in the order
  // queued, so the calls below must come in the same order: open, picture, save, directory,
  // printer.
  dialogs.reply("/data/a.txt");
  dialogs.reply("/data/new.txt", true);
  dialogs.reply("/data/out.xlsx");
  dialogs.reply("/data");
  dialogs.reply("Office printer");
  // Colours are numbered red + 256 * green + 65536 * blue, so 65280, which is 256 * 255, is full
  // green.
  dialogs.reply_colour(65280);
  dialogs.reply_font(FontChoice{"DejaVu Sans", 12, "BI"});

  const FileQuestion open{.folder = "/data", .filter = "txt", .caption = "Pick", .ok_caption = "Take",
                          .buttons = FileQuestion::kOkNewCancel, .title = "Orders"};
  const FileAnswer chosen = dialogs.open_file(open);
  EXPECT_EQ(chosen.path, "/data/a.txt");
  EXPECT_FALSE(chosen.chosen_new);
  // This question does not ask for a New button, yet chosen_new is true: the scripted answer is
  // returned as queued, without being checked against the question.
  const FileAnswer made = dialogs.open_picture({.folder = "/pictures"});
  EXPECT_EQ(made.path, "/data/new.txt");
  EXPECT_TRUE(made.chosen_new);
  EXPECT_EQ(dialogs.save_file({.folder = "/data", .filter = "xlsx", .name = "lines.xlsx"}), "/data/out.xlsx");
  EXPECT_EQ(dialogs.choose_directory(std::nullopt, ""), "/data");
  EXPECT_EQ(dialogs.choose_printer(), "Office printer");
  EXPECT_EQ(dialogs.choose_colour(255), 65280);
  const auto font = dialogs.choose_font();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "DejaVu Sans");
  EXPECT_EQ(font->size, 12);
  EXPECT_EQ(font->style, "BI");

  // The queues are spent: every question is now cancelled, and still recorded.
  EXPECT_TRUE(dialogs.open_file(open).path.empty());
  EXPECT_TRUE(dialogs.choose_directory("/data", "Where").empty());
  EXPECT_EQ(dialogs.choose_colour(0), -1);
  EXPECT_FALSE(dialogs.choose_font());

  const auto& asked = dialogs.asked();
  // Seven answered questions and four cancelled ones. The assertion stops the test here if any is
  // missing, before the list is indexed.
  ASSERT_EQ(asked.size(), 11u);
  const std::vector<std::string> kinds = {"open",   "picture", "save",      "directory", "printer", "colour",
                                          "font",   "open",    "directory", "colour",    "font"};
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(asked[i].kind, kinds[i]) << i;
  EXPECT_EQ(asked[0].file.folder, "/data");
  EXPECT_EQ(asked[0].file.filter, "txt");
  EXPECT_EQ(asked[0].file.caption, "Pick");
  EXPECT_EQ(asked[0].file.ok_caption, "Take");
  EXPECT_EQ(asked[0].file.title, "Orders");
  EXPECT_EQ(asked[0].file.buttons, FileQuestion::kOkNewCancel);
  EXPECT_EQ(asked[1].file.folder, "/pictures");
  EXPECT_EQ(asked[2].file.name, "lines.xlsx");
  // preset tells whether a starting path was given: the first directory question passed nullopt,
  // the second "/data". The path and the caption are recorded in the same fields that file
  // questions use.
  EXPECT_FALSE(asked[3].preset);
  EXPECT_TRUE(asked[8].preset);
  EXPECT_EQ(asked[8].file.folder, "/data");
  EXPECT_EQ(asked[8].file.caption, "Where");
  EXPECT_EQ(asked[5].colour, 255);
}
