// Everything that shows something to a person and waits for an answer goes through one
// Dialogs object: the Qt one on a desktop (platform/desktop/qt_dialogs.h), a scripted one in
// tests, an unattended one when nobody is there to answer. This interface needs no window
// system, so the layers without windows show their boxes through it too.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/key_codes.h"

namespace desktop {

// Message-box styles: a buttons value plus an icon value, as the platform numbers them.
namespace box {
inline constexpr int kOk = 0;
inline constexpr int kOkCancel = 1;
inline constexpr int kAbortRetryIgnore = 2;
inline constexpr int kYesNoCancel = 3;
inline constexpr int kYesNo = 4;
inline constexpr int kRetryCancel = 5;
inline constexpr int kStop = 16;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;

// Answers.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerAbort = 3;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerIgnore = 5;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The answer of the default (first) button of a style.
int default_answer(int style);
}  // namespace box

// A question for a file: where the dialog opens and what it shows.
struct FileQuestion {
  // The folder the dialog opens in; empty, or a path that names no existing directory,
  // opens in the current directory. The process's current directory never changes.
  std::string folder;
  // The file-type filter as the caller writes it (file_filter.h).
  std::string filter;
  // A text shown in the dialog above the list of files; empty shows none.
  std::string caption;
  // Replaces the caption of the OK button when not empty.
  std::string ok_caption;
  // kOkCancel, or kOkNewCancel for a "New" button beside them (open and picture questions).
  int buttons = 0;
  // The file name proposed (save questions).
  std::string name;
  // The window's title; empty keeps the dialog's own.
  std::string title;

  static constexpr int kOkCancel = 0;
  static constexpr int kOkNewCancel = 1;
};

// What a file question answers: the full path of the file, empty when cancelled. After
// "New" chosen_new is true and the path is the name the user typed, made full in the
// folder shown; that file is not made.
struct FileAnswer {
  std::string path;
  bool chosen_new = false;
};

// A font the user chose: its family, its point size, and its style code ("N" normal, or
// the letters of those that apply, in this order: "B" bold, "I" italic, "U" underline,
// "-" struck out).
struct FontChoice {
  std::string name;
  int size = 0;
  std::string style;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal message box and returns the answer (box::kAnswerOk, ...).
  virtual int message_box(const std::string& text, const std::string& title, int style) = 0;
  // Waits up to timeout for a key press; returns its code, or key::kNone.
  virtual int wait_key(std::chrono::milliseconds timeout) = 0;
  // Offers the choices in a list under the prompt; returns the index of the one chosen,
  // or -1 when none was. Without a person to ask, none is chosen.
  virtual int choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& choices) {
    (void)title, (void)prompt, (void)choices;
    return -1;
  }

  // The common questions. Without a person to ask, each one is cancelled.
  //
  // A colour, starting on the initial one; colours are numbers red + 256 * green +
  // 65536 * blue. Answers the colour chosen, or -1.
  virtual int choose_colour(int initial) {
    (void)initial;
    return -1;
  }
  // An existing file to open (question.buttons may offer "New").
  virtual FileAnswer open_file(const FileQuestion& question) {
    (void)question;
    return {};
  }
  // A picture file to open, the selected picture previewed beside the list.
  virtual FileAnswer open_picture(const FileQuestion& question) {
    (void)question;
    return {};
  }
  // The file to write: answers its full path, or the empty text.
  virtual std::string save_file(const FileQuestion& question) {
    (void)question;
    return {};
  }
  // A directory, starting on the preset one when there is one (otherwise in the current
  // directory), the caption shown above the list when not empty. Answers its full path,
  // or the empty text.
  virtual std::string choose_directory(const std::optional<std::string>& preset, const std::string& caption) {
    (void)preset, (void)caption;
    return {};
  }
  // A font, or nothing.
  virtual std::optional<FontChoice> choose_font() { return std::nullopt; }
  // A printer: answers its name, or the empty text.
  virtual std::string choose_printer() { return {}; }
};

// The dialogs in use: those set_dialogs() installed, otherwise the platform's (Qt's, once
// the application object exists), otherwise boxes written to standard error that take
// their default answer.
Dialogs& dialogs();
// Installs dialogs (not owned); nullptr puts the platform's back.
void set_dialogs(Dialogs* replacement);
// The window system installs its dialogs as the platform's (not owned).
void set_platform_dialogs(Dialogs* platform);

// For tests: records every box and answers from queues; with an empty queue a box gets
// its default answer and a key wait returns key::kNone at once.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    std::string text;
    std::string title;
    int style;
  };

  int message_box(const std::string& text, const std::string& title, int style) override;
  int wait_key(std::chrono::milliseconds timeout) override;
  // Records the list and answers the next pick, or -1 when none is queued.
  int choose(const std::string& title, const std::string& prompt, const std::vector<std::string>& choices) override;

  struct Offered {
    std::string title;
    std::string prompt;
    std::vector<std::string> choices;
  };
  void pick(int index) { picks_.push_back(index); }
  const std::vector<Offered>& offered() const { return offered_; }

  // The common questions, each recorded as asked; files, directories and printers answer
  // from one queue of replies, colours and fonts from their own. An empty queue cancels.
  struct Asked {
    std::string kind;  // "colour", "open", "picture", "save", "directory", "font", "printer"
    FileQuestion file;  // open, picture, save; directory: file.folder and file.caption
    bool preset = false;  // directory: a path was preset
    int colour = 0;  // colour: the initial one
  };
  int choose_colour(int initial) override;
  FileAnswer open_file(const FileQuestion& question) override;
  FileAnswer open_picture(const FileQuestion& question) override;
  std::string save_file(const FileQuestion& question) override;
  std::string choose_directory(const std::optional<std::string>& preset, const std::string& caption) override;
  std::optional<FontChoice> choose_font() override;
  std::string choose_printer() override;

  // The next file, directory or printer answer; an empty path is a cancel.
  void reply(std::string path, bool chosen_new = false) { replies_.push_back({std::move(path), chosen_new}); }
  void reply_colour(int colour) { colours_.push_back(colour); }
  // nullopt is a cancel.
  void reply_font(std::optional<FontChoice> font) { fonts_.push_back(std::move(font)); }
  const std::vector<Asked>& asked() const { return asked_; }

  void answer(int next) { answers_.push_back(next); }
  void press(int key_code) { keys_.push_back(key_code); }
  const std::vector<Shown>& shown() const { return shown_; }
  int key_waits() const { return key_waits_; }
  void clear() { shown_.clear(); }

 private:
  std::deque<int> answers_;
  std::deque<int> keys_;
  std::vector<Shown> shown_;
  int key_waits_ = 0;
  std::deque<int> picks_;
  std::vector<Offered> offered_;
  FileAnswer next_reply();
  std::deque<FileAnswer> replies_;
  std::deque<int> colours_;
  std::deque<std::optional<FontChoice>> fonts_;
  std::vector<Asked> asked_;
};

// Installs a Dialogs object for as long as it lives; for tests.
class ScopedDialogs {
 public:
  explicit ScopedDialogs(Dialogs& d) { set_dialogs(&d); }
  ~ScopedDialogs() { set_dialogs(nullptr); }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

}  // namespace desktop
