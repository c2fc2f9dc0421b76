// The common-dialog procedures that ask the desktop's dialogs, answered by scripted ones:
// what each asks, what it writes into its by-reference arguments and its code, its twin
// giving exactly the same, and the current directory left where it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/desktop/dialogs.h"
#include "runtime/qvcomdlg/qvcomdlg.h"

using desktop::FileQuestion;
using names::Value;
namespace fs = std::filesystem;

namespace {

using Call = std::function<int(Value& result, Value& code)>;

// One call of a procedure that asks for a file, a directory or a printer.
struct Row {
  // Names the row in failure messages, since every row runs through the same checks.
  std::string what;
  Call procedure;
  Call twin;  // null when the procedure has none
  // What the scripted dialog answers; an empty text means the user cancelled.
  std::string reply;
  // Passed along with the reply to say that it was given with New. The procedures' results do not
  // differ for it.
  bool chosen_new = false;
  std::string kind;
  // The question the dialog should receive. Fields a row does not name keep their defaults, so an
  // argument left out or of the wrong type is expected to arrive as the default.
  FileQuestion asked;
  // True for a directory question that starts from a given path.
  bool preset = false;
  // The expected content of the by-reference argument afterwards; after a cancel it is an empty
  // text.
  Value result;
  int code;
};

// Makes the value hold a std::string, the type the procedures take as a text.
Value text(const char* t) { return std::string(t); }

// Compares the question field by field, so a failure shows which part was wrong and for which
// procedure.
void expect_question(const desktop::ScriptedDialogs::Asked& asked, const Row& row, const std::string& who) {
  EXPECT_EQ(asked.kind, row.kind) << who;
  EXPECT_EQ(asked.file.folder, row.asked.folder) << who;
  EXPECT_EQ(asked.file.filter, row.asked.filter) << who;
  EXPECT_EQ(asked.file.caption, row.asked.caption) << who;
  EXPECT_EQ(asked.file.ok_caption, row.asked.ok_caption) << who;
  EXPECT_EQ(asked.file.buttons, row.asked.buttons) << who;
  // No row expects a name or a title, not even the one that gives QVNEWFILE a default name.
  EXPECT_EQ(asked.file.name, "") << who;
  EXPECT_EQ(asked.file.title, "") << who;
  EXPECT_EQ(asked.preset, row.preset) << who;
}

}  // namespace

TEST(CommonDialogs, FileDirectoryAndPrinterQuestions) {
  // An empty value plays the part of an argument left out.
  const Value none{};
  // Each row gives a call, its twin if it has one, the reply, and then the expected question and
  // outcome. For QVSELFILE the button argument 1 asks for New as well, while 0, 7 or nothing gives
  // the default set. QVNEWFILE takes no button argument and asks for New in both of its rows.
  // QVSELDIR marks its path as preset when one is given, and QVSELPRN passes nothing on. The
  // lambdas fix all arguments but the result and the code, so procedures with different parameters
  // fit one type.
  const std::vector<Row> rows = {
      {"QVSELFILE chosen",
       [&](Value& f, Value& c) { return QVSELFILE(f, text("/data"), text("txt"), text("Elija"), text("Tomar"), 0.0, c); },
       [&](Value& f, Value& c) { return QVSELFIL(f, text("/data"), text("txt"), text("Elija"), text("Tomar"), 0.0, c); },
       "/data/a.txt", false, "open", {.folder = "/data", .filter = "txt", .caption = "Elija", .ok_caption = "Tomar"},
       false, text("/data/a.txt"), 1},
      {"QVSELFILE cancelled", [&](Value& f, Value& c) { return QVSELFILE(f, text("/data"), none, none, none, none, c); },
       [&](Value& f, Value& c) { return QVSELFIL(f, text("/data"), none, none, none, none, c); }, "", false, "open",
       {.folder = "/data"}, false, text(""), 0},
      {"QVSELFILE button set 1, New chosen",
       [&](Value& f, Value& c) { return QVSELFILE(f, text("/data"), none, none, none, 1.0, c); },
       [&](Value& f, Value& c) { return QVSELFIL(f, text("/data"), none, none, none, 1.0, c); }, "/data/new.txt", true,
       "open", {.folder = "/data", .buttons = FileQuestion::kOkNewCancel}, false, text("/data/new.txt"), 1},
      {"QVSELFILE another button set and arguments of other types take the defaults",
       [&](Value& f, Value& c) { return QVSELFILE(f, 3.0, 5.0, true, 2.0, 7.0, c); },
       [&](Value& f, Value& c) { return QVSELFIL(f, 3.0, 5.0, true, 2.0, 7.0, c); }, "/x/y", false, "open", {}, false,
       text("/x/y"), 1},
      {"QVSELFILE with an initial path that is not there passes it on",
       [&](Value& f, Value& c) { return QVSELFILE(f, text("/no/such/dir"), none, none, none, none, c); },
       [&](Value& f, Value& c) { return QVSELFIL(f, text("/no/such/dir"), none, none, none, none, c); }, "", false,
       "open", {.folder = "/no/such/dir"}, false, text(""), 0},
      {"QVNEWFILE: New, no button caption, the default name unused",
       [&](Value& f, Value& c) { return QVNEWFILE(f, text("/data"), text("lines.dbf"), text("dbf"), text("Nuevo"), c); },
       [&](Value& f, Value& c) { return QVNEWFIL(f, text("/data"), text("lines.dbf"), text("dbf"), text("Nuevo"), c); },
       "/data/b.dbf", true, "open",
       {.folder = "/data", .filter = "dbf", .caption = "Nuevo", .buttons = FileQuestion::kOkNewCancel}, false,
       text("/data/b.dbf"), 1},
      {"QVNEWFILE cancelled", [&](Value& f, Value& c) { return QVNEWFILE(f, none, none, none, none, c); },
       [&](Value& f, Value& c) { return QVNEWFIL(f, none, none, none, none, c); }, "", false, "open",
       {.buttons = FileQuestion::kOkNewCancel}, false, text(""), 0},
      {"QVSELPICT chosen",
       [&](Value& f, Value& c) { return QVSELPICT(f, text("/pics"), text("png;jpg"), text("Foto"), text("Usar"), c); },
       [&](Value& f, Value& c) { return QVSELPIC(f, text("/pics"), text("png;jpg"), text("Foto"), text("Usar"), c); },
       "/pics/logo.png", false, "picture",
       {.folder = "/pics", .filter = "png;jpg", .caption = "Foto", .ok_caption = "Usar"}, false, text("/pics/logo.png"),
       1},
      {"QVSELPICT cancelled", [&](Value& f, Value& c) { return QVSELPICT(f, none, none, none, none, c); },
       [&](Value& f, Value& c) { return QVSELPIC(f, none, none, none, none, c); }, "", false, "picture", {}, false,
       text(""), 0},
      {"QVSELDIR with nothing preset", [&](Value& d, Value& c) { return QVSELDIR(d, none, none, c); }, nullptr, "/data",
       false, "directory", {}, false, text("/data"), 1},
      {"QVSELDIR with the path preset", [&](Value& d, Value& c) { return QVSELDIR(d, text("/data"), none, c); }, nullptr,
       "/data/2024", false, "directory", {.folder = "/data"}, true, text("/data/2024"), 1},
      {"QVSELDIR with the path and the caption",
       [&](Value& d, Value& c) { return QVSELDIR(d, text("/data"), text("Carpeta"), c); }, nullptr, "/data", false,
       "directory", {.folder = "/data", .caption = "Carpeta"}, true, text("/data"), 1},
      {"QVSELDIR cancelled", [&](Value& d, Value& c) { return QVSELDIR(d, text("/data"), none, c); }, nullptr, "", false,
       "directory", {.folder = "/data"}, true, text(""), 0},
      {"QVSELPRN chosen", [&](Value& p, Value& c) { return QVSELPRN(p, c); }, nullptr, "Office", false, "printer", {},
       false, text("Office"), 1},
      {"QVSELPRN cancelled", [&](Value& p, Value& c) { return QVSELPRN(p, c); }, nullptr, "", false, "printer", {}, false,
       text(""), 0},
  };
  // Taken once before the loop, so a call that moved the directory fails its own check.
  const fs::path cwd = fs::current_path();
  for (const Row& row : rows) {
    std::vector<std::pair<std::string, Call>> calls = {{row.what, row.procedure}};
    // QVSELDIR and QVSELPRN have null here and are run once. The others run twice against the same
    // expectations, which is how the twins are shown to agree.
    if (row.twin) calls.push_back({row.what + " (twin)", row.twin});
    for (const auto& [who, call] : calls) {
      // A new script for each call keeps the list of questions at one entry and leaves no reply
      // over from the call before.
      desktop::ScriptedDialogs dialogs;
      desktop::ScopedDialogs installed(dialogs);
      dialogs.reply(row.reply, row.chosen_new);
      // A cancelled call must replace this with an empty text, so leaving the argument alone would
      // be noticed.
      Value result = text("before");
      // The code is neither 0 nor 1 beforehand, so the procedure has to write it.
      Value code = -5.0;
      EXPECT_EQ(call(result, code), row.code) << who;
      EXPECT_EQ(code, Value(static_cast<double>(row.code))) << who;
      EXPECT_EQ(result, row.result) << who;
      // ASSERT stops the test here if nothing was asked, because the next line reads the first
      // entry.
      ASSERT_EQ(dialogs.asked().size(), 1u) << who;
      expect_question(dialogs.asked()[0], row, who);
      EXPECT_EQ(fs::current_path(), cwd) << who;
    }
  }
}

TEST(CommonDialogs, ColourStartsOnTheDefaultAndCancelGivesMinusOne) {
  struct Case {
    Value default_colour;
    // Empty when the user cancels; 0 is a real answer, black.
    std::optional<int> reply;
    // The colour the dialog should open on, after the default has been brought into range.
    int asked_with;
    double colour;
    int code;
  };
  // The default is held between 0 and 16777215: -3 opens on 0, and 1e12, too large for an int,
  // opens on 16777215. A cancel gives the colour -1 with code 0, which keeps it apart from a
  // chosen black, colour 0 with code 1.
  const std::vector<Case> cases = {
      {255.0, 65280, 255, 65280, 1},
      {Value{}, 0, 0, 0, 1},                 // left out: black; black chosen is a colour
      {std::string("red"), 16777215, 0, 16777215, 1},  // not a number: black
      {-3.0, std::nullopt, 0, -1, 0},        // cancelled
      {1e12, std::nullopt, 16777215, -1, 0},  // beyond white: white
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    for (auto* procedure : {&QVSELCOLOR, &QVSELCOL}) {
      desktop::ScriptedDialogs dialogs;
      desktop::ScopedDialogs installed(dialogs);
      // With no reply scripted, the dialog answers as if cancelled.
      if (c.reply) dialogs.reply_colour(*c.reply);
      // Neither a default nor an expected result in any row, so an unwritten colour would show.
      Value colour = 7.0;
      Value code;
      EXPECT_EQ(procedure(colour, c.default_colour, code), c.code) << i;
      EXPECT_EQ(colour, Value(c.colour)) << i;
      EXPECT_EQ(code, Value(static_cast<double>(c.code))) << i;
      ASSERT_EQ(dialogs.asked().size(), 1u);
      EXPECT_EQ(dialogs.asked()[0].kind, "colour");
      EXPECT_EQ(dialogs.asked()[0].colour, c.asked_with) << i;
    }
  }
}

TEST(CommonDialogs, FontWritesOnlyTheArgumentsThatHoldTexts) {
  const desktop::FontChoice chosen{"DejaVu Sans", 12, "BI"};
  struct Case {
    std::string what;
    std::optional<desktop::FontChoice> reply;
    // The type these hold before the call decides whether they are written: a text is replaced,
    // while false, a number or an empty value stays as it was.
    Value size_before, style_before;
    Value font, size, style;
    int code;
  };
  // The size comes back as the text "12" although the choice holds the number 12. Cancelling
  // empties the arguments that hold texts, so the earlier "10" and "N" are lost, while those of
  // other types stay untouched.
  const std::vector<Case> cases = {
      {"all three", chosen, text(""), text(""), text("DejaVu Sans"), text("12"), text("BI"), 1},
      {"the name only", chosen, false, 0.0, text("DejaVu Sans"), false, 0.0, 1},
      {"cancelled", std::nullopt, text("10"), text("N"), text(""), text(""), text(""), 0},
      {"cancelled, the name only", std::nullopt, Value{}, 3.0, text(""), Value{}, 3.0, 0},
  };
  for (const Case& c : cases)
    for (auto* procedure : {&QVSELFONT, &QVSELFON}) {
      desktop::ScriptedDialogs dialogs;
      desktop::ScopedDialogs installed(dialogs);
      // An empty optional is scripted as a cancel.
      dialogs.reply_font(c.reply);
      // The font name starts as a text in every row, so it is written each time: with the chosen
      // name, or with an empty text after a cancel.
      Value font = text("Arial"), size = c.size_before, style = c.style_before, code;
      EXPECT_EQ(procedure(font, size, style, code), c.code) << c.what;
      EXPECT_EQ(font, c.font) << c.what;
      EXPECT_EQ(size, c.size) << c.what;
      EXPECT_EQ(style, c.style) << c.what;
      EXPECT_EQ(code, Value(static_cast<double>(c.code))) << c.what;
      ASSERT_EQ(dialogs.asked().size(), 1u);
      EXPECT_EQ(dialogs.asked()[0].kind, "font");
    }
}
