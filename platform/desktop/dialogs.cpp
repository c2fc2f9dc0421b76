/*
 * Picks the object that answers dialog questions and supplies two answerers that need no person.
 * dialogs() reads its pointers on each call, so a replacement counts from the next call on and
 * must stay alive while installed. The scripted answerer records or counts a question first, then
 * takes the front of the matching queue, so answers are used up in the order they were queued.
 */
#include "platform/desktop/dialogs.h"

#include <iostream>

namespace desktop {
namespace box {

int default_answer(int style) {
  // The low four bits hold the buttons and the icon lies above them: kYesNo + kQuestion is 36, 36
  // & 0x0F is 4, so the answer is kAnswerYes. Button values without a case answer OK.
  switch (style & 0x0F) {
    case kOkCancel: return kAnswerOk;
    case kAbortRetryIgnore: return kAnswerAbort;
    case kYesNoCancel:
    case kYesNo: return kAnswerYes;
    case kRetryCancel: return kAnswerRetry;
    default: return kAnswerOk;
  }
}

}  // namespace box

namespace {

// Boxes when no window system is there: written to standard error, with their default answer.
class StandardErrorDialogs : public Dialogs {
 public:
  int message_box(const std::string& text, const std::string& title, int style) override {
    std::cerr << title << ": " << text << std::endl;
    return box::default_answer(style);
  }
  // Returns at once, without waiting out the timeout.
  int wait_key(std::chrono::milliseconds) override { return key::kNone; }
};

StandardErrorDialogs g_standard_error;
Dialogs* g_platform = nullptr;
Dialogs* g_current = nullptr;

}  // namespace

Dialogs& dialogs() {
  // A replacement wins over the platform's dialogs, even when those are installed after it.
  if (g_current) return *g_current;
  return g_platform ? *g_platform : g_standard_error;
}
void set_dialogs(Dialogs* replacement) { g_current = replacement; }
void set_platform_dialogs(Dialogs* platform) { g_platform = platform; }

int ScriptedDialogs::message_box(const std::string& text, const std::string& title, int style) {
  shown_.push_back({text, title, style});
  if (answers_.empty()) return box::default_answer(style);
  const int next = answers_.front();
  answers_.pop_front();
  return next;
}

int ScriptedDialogs::choose(const std::string& title, const std::string& prompt,
                            const std::vector<std::string>& choices) {
  offered_.push_back({title, prompt, choices});
  if (picks_.empty()) return -1;
  const int next = picks_.front();
  picks_.pop_front();
  return next;
}

int ScriptedDialogs::wait_key(std::chrono::milliseconds) {
  ++key_waits_;
  if (keys_.empty()) return key::kNone;
  const int next = keys_.front();
  keys_.pop_front();
  return next;
}

FileAnswer ScriptedDialogs::next_reply() {
  if (replies_.empty()) return {};
  // Moved out before pop_front() destroys the element.
  FileAnswer next = std::move(replies_.front());
  replies_.pop_front();
  return next;
}

int ScriptedDialogs::choose_colour(int initial) {
  asked_.push_back({.kind = "colour", .colour = initial});
  if (colours_.empty()) return -1;
  const int next = colours_.front();
  colours_.pop_front();
  return next;
}

FileAnswer ScriptedDialogs::open_file(const FileQuestion& question) {
  asked_.push_back({.kind = "open", .file = question});
  return next_reply();
}

FileAnswer ScriptedDialogs::open_picture(const FileQuestion& question) {
  asked_.push_back({.kind = "picture", .file = question});
  return next_reply();
}

std::string ScriptedDialogs::save_file(const FileQuestion& question) {
  asked_.push_back({.kind = "save", .file = question});
  // Takes from the same queue as the open and directory questions, so replies must be queued in
  // the order of the questions; chosen_new is dropped.
  return next_reply().path;
}

std::string ScriptedDialogs::choose_directory(const std::optional<std::string>& preset, const std::string& caption) {
  // A missing preset and an empty one both leave folder empty; the preset flag tells them apart.
  asked_.push_back({.kind = "directory", .file = {.folder = preset.value_or(""), .caption = caption},
                    .preset = preset.has_value()});
  return next_reply().path;
}

std::optional<FontChoice> ScriptedDialogs::choose_font() {
  asked_.push_back({.kind = "font"});
  if (fonts_.empty()) return std::nullopt;
  // A queued nullopt uses up its entry, so the next question gets the answer behind it.
  std::optional<FontChoice> next = std::move(fonts_.front());
  fonts_.pop_front();
  return next;
}

std::string ScriptedDialogs::choose_printer() {
  asked_.push_back({.kind = "printer"});
  return next_reply().path;
}

}  // namespace desktop
