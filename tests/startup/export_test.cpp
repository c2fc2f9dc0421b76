/*
 * Drives the export screen the way a user would, and calls the copying and the target lookup
 * behind it directly. qv_expow() does not return until its screen is finished, so a test queues
 * its steps first and a timer plays one for each new input field. What happened is then read from
 * the recorded boxes, the lines of "expt.err" and the files in the target. The application's
 * directory has to be the current one, for relative targets and the report are looked up there.
 * The field turns typed text into capitals, which is why many expected names are in capitals.
 */
#include "startup/export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "platform/desktop/char_window.h"
#include "platform/desktop/dialogs.h"
#include "platform/values/text.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"
#include "tests/startup/screen_texts.h"
#include "tests/support/work_dir.h"

namespace fs = std::filesystem;
using desktop::ScriptedDialogs;

namespace {

// What the user does at one wait of the screen: the field and the window are there.
using Step = std::function<void(QLineEdit* field)>;

// Keeps two directories apart: work_ plays the application's directory, outside_ holds the
// targets. CREATE.QSD is written for every test because the screen refuses to export without it.
class Export : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in the buffer itself, so it needs a writable string of its own.
    std::string pattern = (fs::temp_directory_path() / "qvx-XXXXXX").string();
    outside_ = mkdtemp(pattern.data());  // its name has letters of both cases
    work_.write("CREATE.QSD", "create");
  }
  void TearDown() override {
    // A timer can still be pending when a test is over. It finds the emptied queue and returns
    // before it touches the fixture; otherwise a left-over step could run on a fixture that is
    // gone.
    steps_->clear();
    desktop::release_all_windows();
    release_qvtb();
    QApplication::processEvents();
    std::error_code ec;
    fs::remove_all(outside_, ec);
  }

  // Runs the screen; the steps run one at each wait, in order.
  void run_screen(std::vector<Step> steps) {
    // The polling has to be under way before qv_expow() blocks, since only its timer plays the
    // steps. The last step must end the screen, by a button, Escape or a good target; once the
    // queue is empty nobody acts any more and the call would not return.
    steps_->assign(steps.begin(), steps.end());
    waits_ = 0;
    poll();
    qv_expow();
    EXPECT_TRUE(steps_->empty()) << steps_->size() << " steps left undone";
    EXPECT_FALSE(desktop::window_exists("_wexport"));
  }

  // Null while the window does not exist or has no field yet; poll() then simply tries again.
  static QLineEdit* screen_field() {
    const desktop::CharWindow* w = desktop::find_window("_wexport");
    return w ? w->client()->findChild<QLineEdit*>() : nullptr;
  }
  // Looks the button up by its object name, which here equals the caption. Call it only while the
  // field is on screen, for the field is used without a check.
  static QPushButton* screen_button(const char* caption) {
    return screen_field()->parentWidget()->findChild<QPushButton*>(caption);
  }

  // Types the text into the emptied field and presses the button.
  static Step enter(const std::string& text, const char* button = "Ok") {
    // Takes its text by value because the step runs long after this call has returned. The field
    // is emptied first: after a refusal it still holds the earlier text.
    return [text, button](QLineEdit* field) {
      field->clear();
      QTest::keyClicks(field, QString::fromStdString(text));
      QTest::mouseClick(screen_button(button), Qt::LeftButton);
    };
  }
  static Step press(const char* button) {
    return [button](QLineEdit*) { screen_button(button)->click(); };
  }

  // The target typed as the screen's field would have it: in capitals.
  std::string typed(const std::string& name) const { return values::upper((outside_ / name).string()); }
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& shown : dialogs_.shown()) texts.push_back(shown.text);
    return texts;
  }
  // The lines of "expt.err" in the working directory.
  static std::vector<std::string> report() {
    std::vector<std::string> lines;
    std::ifstream in("expt.err");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing_support::WorkDir work_;
  ScriptedDialogs dialogs_;
  desktop::ScopedDialogs scoped_{dialogs_};
  fs::path outside_;
  int waits_ = 0;

 private:
  // Acts once on each new field of the screen: a read that has begun waiting.
  void poll() {
    // Runs inside the event loop of the open screen and sets itself again while steps remain. The
    // queue is captured as a shared pointer, so an emptied queue can be seen even after the
    // fixture is gone.
    QTimer::singleShot(1, [steps = steps_, this] {
      if (steps->empty()) return;
      QLineEdit* field = screen_field();
      // A field is served once. After a refusal the next step therefore waits until the screen has
      // made a new field, and waits_ counts the fields met, not the timer's turns.
      if (field && !field->property("qv_test_seen").toBool()) {
        field->setProperty("qv_test_seen", true);
        ++waits_;
        const Step step = steps->front();
        steps->pop_front();
        step(field);
      }
      if (!steps->empty()) poll();
    });
  }

  std::shared_ptr<std::deque<Step>> steps_ = std::make_shared<std::deque<Step>>();
};

// Gives an empty text for a missing file too, so a test that compares contents needs its own check
// that the file exists. Binary mode keeps every byte as it is.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Shown {
  double row;
  double column;
  std::string text;
};

}  // namespace

TEST_F(Export, TheScreenShowsItsTextsInTheLanguage) {
  struct Case {
    std::string language;
    // In the order in which the surface holds them, not from top to bottom: the prompt on row 10
    // comes last, after rows 13 and 14.
    std::vector<Shown> texts;
  };
  const std::vector<Case> cases = {
      {"spa",
       {{1, 26, "Exportar Aplicacion"},
        {4, 3, "Este proceso copia los programas generados por QAVOREN para otro directorio"},
        {5, 3, "(el directorio destino) para ser utilizados como una aplicacion autosuficiente"},
        {7, 3, "Nota: El directorio destino sera creado si no existe"},
        {13, 3, "Despues de este proceso usted podra ejecutar su aplicacion directamente"},
        {14, 3, "en el directorio destino."},
        {10, 3, "Directorio destino............: "}}},
      {"por",
       {{1, 26, "Exportar Aplicacao"},
        {4, 3, "Este processo copia os programas gerados pelo QAVOREN para outro diretorio"},
        {5, 3, "(o diretorio destino) para ser utilizados como uma aplicacao autocontida"},
        {7, 3, "Nota: O diretorio destino sera criado se nao existir"},
        {13, 3, "Depois de executar este processo voce pode rodar a aplicacao diretamente"},
        {14, 3, "no diretorio destino."},
        {10, 3, "Diretorio destino.............: "}}},
      {"ita",
       {{1, 26, "Esporta [l'applicazione]"},
        {4, 3, "Questo programma copia i programmi generati da QAVOREN in una nuova directory"},
        {5, 3, "(directory di arrivo) per essere utilizzati come applicazione stand alone"},
        {7, 3, "Nota: La directory di arrivo, se non esiste, sar\u00e0 creata"},
        {13, 3, "Alla fine [dell'esecuzione] di questa procedura si pu\u00f2 eseguire"},
        {14, 3, "[l'applicazione] stand alone direttamente dalla directory di arrivo."},
        {10, 3, "Directory di arrivo...........: "}}},
      {"deu",
       {{1, 26, "Export Aplication"},
        {4, 3, "This program copies QAVOREN application programs to a new directory"},
        {5, 3, "as a stand alone application"},
        {7, 3, "Note: Target directory will be created"},
        {13, 3, "Once this process is finished you may execute the stand alone application"},
        {14, 3, "by moving to the target directory."},
        {10, 3, "Target directory .............: "}}},
  };
  for (const Case& c : cases) {
    shared().qv_msgl = c.language;
    shared().qv_font2 = "MS Sans Serif";
    shared().qv_sfont = 11;
    std::vector<desktop::TextItem> texts;
    desktop::CharFont window_font;
    double columns = 0;
    // The step copies what the checks need, because the window no longer exists when run_screen()
    // returns.
    run_screen({[&](QLineEdit*) {
      const desktop::CharWindow* w = desktop::find_window("_wexport");
      texts = w->surface().texts();
      window_font = w->font();
      columns = w->surface().columns();
      screen_button("Cancel")->click();
    }});
    ASSERT_EQ(texts.size(), c.texts.size()) << c.language;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].text, c.texts[i].text) << c.language;
      EXPECT_EQ(texts[i].row, c.texts[i].row) << c.texts[i].text;
      EXPECT_EQ(texts[i].column, c.texts[i].column) << c.texts[i].text;
      // Every text ends inside the frames, which end two columns before the window's edge.
      EXPECT_LE(screen_texts::right_end(texts[i], window_font), columns - 2) << c.texts[i].text;
    }
    EXPECT_EQ(texts[0].font, (desktop::CharFont{"MS Sans Serif", 16, true})) << "the title";
    EXPECT_EQ(texts[1].font, (desktop::CharFont{"MS Sans Serif", 8, true}));
    EXPECT_TRUE(boxes().empty());
  }
}

TEST_F(Export, TheScreenIsAWindowWithThreeFramesAFieldAndTwoButtons) {
  run_screen({[](QLineEdit* field) {
    const desktop::CharWindow* w = desktop::find_window("_wexport");
    EXPECT_EQ(w->surface().rows(), 20);
    EXPECT_EQ(w->surface().columns(), 80);
    EXPECT_TRUE(w->definition().flags.close_box);
    EXPECT_EQ(w->surface().lines().size(), 24u);  // three etched frames of eight lines
    EXPECT_EQ(field->maxLength(), 64);
    EXPECT_EQ(field->width(), std::lround(w->cell_rect(0, 0, 1, 20).width()));
    const QPushButton* ok = screen_button("Ok");
    const QPushButton* cancel = screen_button("Cancel");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->geometry().top(), std::lround(w->cell_rect(17, 0, 1, 1).top()));
    // The pair is centred on column 40 of 80. Two buttons of 14.6 columns and a gap of 2 make
    // 31.2, half of which is 15.6, so Ok starts at 24.4 and Cancel at 24.4 + 14.6 + 2 = 41.
    EXPECT_EQ(ok->x(), std::lround(w->cell_rect(0, 40 - 15.6, 1, 1).left()));
    EXPECT_EQ(cancel->x(), std::lround(w->cell_rect(0, 40 - 15.6 + 14.6 + 2, 1, 1).left()));
    screen_button("Cancel")->click();
  }});
}

TEST_F(Export, EscapeCancelAndTheCloseBoxEndTheScreenWithoutCopying) {
  const std::vector<Step> ends = {
      [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_Escape); },
      press("Cancel"),
      [](QLineEdit*) { desktop::find_window("_wexport")->findChild<QToolButton*>("close")->click(); },
  };
  for (const Step& end : ends) {
    // A usable target is typed first, so that the absence of copies is owed to the way the screen
    // ended and not to an empty field.
    run_screen({[&](QLineEdit* field) {
      QTest::keyClicks(field, QString::fromStdString((outside_ / "never").string()));
      end(field);
    }});
    EXPECT_FALSE(fs::exists(outside_ / "NEVER"));
    EXPECT_FALSE(work_.exists("expt.err"));
    EXPECT_TRUE(boxes().empty());
  }
}

TEST_F(Export, CopiesEveryPatternUnderItsNamesWithOneReportLineEach) {
  // The names mix capitals and small letters to show that the patterns match either way, while a
  // copy keeps the spelling of its source's name.
  for (const char* name :
       {"QV_SFNUM.DBF", "qv_sfnum.cdx", "QV_TBL.DBF",   "qv_att.dbf", "QV_ATT.FPT", "REORGTBL.exp", "reorgpgm.EXP",
        "QVR0001.QSD",  "qvr0002.qsd",  "QVDRIN01.qsd", "OTHER.qsd",  "prog.exe",   "REORGPGM.GEN", "MREODB.DBM",
        "mreodb.cdm",   "app.ICO",      "QvUt5.dll",    "QVFORM.VCX", "qvform.vct", "notes.txt"})
    work_.write(name, std::string("content of ") + name);
  fs::create_directory(work_ / "MSUB.DBM");  // a directory is no file to copy
  // The report must be written anew: one line left from here would break the exact comparison
  // below.
  work_.write("expt.err", "the report of an earlier export\n");
  // What the status line says while the completion box shows.
  struct StatusAtBoxes : ScriptedDialogs {
    // Reads the status line before passing the box on, since the export clears that line once the
    // box is closed.
    int message_box(const std::string& text, const std::string& title, int style) override {
      status.push_back(qvtb() ? qvtb()->GetMessageValue() : "(no status toolbar)");
      return ScriptedDialogs::message_box(text, title, style);
    }
    std::vector<std::string> status;
  } status_at_boxes;
  desktop::ScopedDialogs scoped_status{status_at_boxes};

  run_screen({enter((outside_ / "target").string())});

  const fs::path target = outside_ / "TARGET";  // the field takes capitals
  ASSERT_TRUE(fs::is_directory(target));
  // Source name and name in the target. A file can appear twice: QVR0001.QSD goes out as
  // QVR0001.gen by "qvr*.qsd" and under its own name by "*.qsd".
  const std::vector<std::pair<std::string, std::string>> copies = {
      {"QV_SFNUM.DBF", "QV_SFNUM.DBF"}, {"qv_sfnum.cdx", "qv_sfnum.cdx"}, {"QV_TBL.DBF", "QV_TBL.DBF"},
      {"qv_att.dbf", "qv_att.dbf"},     {"QV_ATT.FPT", "QV_ATT.FPT"},     {"REORGTBL.exp", "REORGTBL.qsd"},
      {"QVR0001.QSD", "QVR0001.gen"},   {"qvr0002.qsd", "qvr0002.gen"},   {"QVDRIN01.qsd", "QVDRIN01.gen"},
      {"QVR0001.QSD", "QVR0001.QSD"},   {"OTHER.qsd", "OTHER.qsd"},       {"CREATE.QSD", "CREATE.QSD"},
      {"MREODB.DBM", "MREODB.DBM"},     {"mreodb.cdm", "mreodb.cdm"},     {"app.ICO", "app.ICO"},
      {"QvUt5.dll", "QvUt5.dll"},       {"QVFORM.VCX", "QVFORM.VCX"},     {"qvform.vct", "qvform.vct"},
      {"REORGPGM.GEN", "REORGPGM.gen"},  // written from reorgpgm.EXP first, then replaced
  };
  for (const auto& [from, to] : copies) {
    EXPECT_TRUE(fs::exists(target / to)) << to;
    EXPECT_EQ(work_.read(from), read_file(target / to)) << to;
  }
  // reorgpgm.gen is absent because REORGPGM.gen, copied later, took its place: two names that
  // differ only in case do not stay side by side in the target. prog.exe would go only with the
  // compiled flag.
  for (const char* absent : {"prog.exe", "notes.txt", "reorgpgm.gen", "MSUB.DBM", "expt.err"})
    EXPECT_FALSE(fs::exists(target / absent)) << absent;

  const std::string t = target.string();
  // A line stands for each pattern that found a file, in the order of the patterns; "qv_help.*",
  // for one, found nothing and has none. Within a line the names are in byte order, capitals
  // before small letters, hence QV_ATT.FPT ahead of qv_att.dbf.
  EXPECT_EQ(report(), (std::vector<std::string>{
                          "QV_SFNUM.*: copied QV_SFNUM.DBF, qv_sfnum.cdx to " + t,
                          "QV_TBL.*: copied QV_TBL.DBF to " + t,
                          "QV_ATT.*: copied QV_ATT.FPT, qv_att.dbf to " + t,
                          "reorgtbl.exp: copied REORGTBL.exp as REORGTBL.qsd to " + t,
                          "reorgpgm.exp: copied reorgpgm.EXP as reorgpgm.gen to " + t,
                          "qvr*.qsd: copied QVR0001.QSD as QVR0001.gen, qvr0002.qsd as qvr0002.gen to " + t,
                          "qvdrin*.qsd: copied QVDRIN01.qsd as QVDRIN01.gen to " + t,
                          "*.qsd: copied CREATE.QSD, OTHER.qsd, QVDRIN01.qsd, QVR0001.QSD, qvr0002.qsd to " + t,
                          "reorgpgm.gen: copied REORGPGM.GEN as REORGPGM.gen to " + t,
                          "CREATE.qsd: copied CREATE.QSD to " + t,
                          "M*.dbm: copied MREODB.DBM to " + t,
                          "M*.cdm: copied mreodb.cdm to " + t,
                          "*.ico: copied app.ICO to " + t,
                          "*.DLL: copied QvUt5.dll to " + t,
                          "QV*.vcx: copied QVFORM.VCX to " + t,
                          "QV*.vct: copied qvform.vct to " + t,
                      }));
  ASSERT_EQ(status_at_boxes.shown().size(), 1u);
  EXPECT_EQ(status_at_boxes.shown()[0].text, "Proceso de copia terminado");
  EXPECT_EQ(status_at_boxes.status, std::vector<std::string>{"Copiando los programas de la aplicacion..."});
  ASSERT_NE(qvtb(), nullptr);
  EXPECT_EQ(qvtb()->GetMessageValue(), "") << "the copying line stays after the export";
}

TEST_F(Export, AFileThatCannotBeReadIsReportedAndTheRestCopied) {
  struct Case {
    const char* kind;
    std::function<void(const fs::path&)> make;
    const char* why;
  };
  // Each kind fails for another reason: the link names nothing, the pipe is not a regular file and
  // would block a plain open for lack of a writer, the last exists but refuses reading.
  const std::vector<Case> cases = {
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, "cannot be read: "},
      {"a pipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file"},
      {"a file without read permission",
       [](const fs::path& p) {
         std::ofstream(p) << "secret";
         fs::permissions(p, fs::perms::none);
       },
       "cannot be read: Permission denied"},
  };
  for (const Case& c : cases) {
    if (std::string(c.kind) == "a file without read permission" && geteuid() == 0) continue;  // root reads it
    testing_support::WorkDir work;
    work.write("CREATE.QSD", "create");
    work.write("qv_att.dbf", "table");
    c.make(work / "QV_ATT.FPT");
    dialogs_.clear();

    const fs::path target = outside_ / c.kind;
    // Four copies are tried: qv_att.dbf, QV_ATT.FPT, and CREATE.QSD once for "*.qsd" and once for
    // "CREATE.qsd". Nothing has made the target yet, so all four fail; export_copy() leaves making
    // it to its caller.
    const ExportCopy none = export_copy(false, false, target.string());
    EXPECT_EQ(none.copied, 0) << "no target yet: every copy fails";
    EXPECT_EQ(none.failed, 4) << c.kind;
    fs::create_directory(target);
    const ExportCopy copy = export_copy(false, false, target.string());
    EXPECT_EQ(copy.failed, 1) << c.kind;
    EXPECT_EQ(copy.copied, 3) << c.kind;  // qv_att.dbf, and CREATE.QSD twice
    const std::vector<std::string> lines = report();
    // One line each for "QV_ATT.*", "*.qsd" and "CREATE.qsd"; the lines of the failed export
    // before are gone.
    ASSERT_EQ(lines.size(), 3u) << c.kind;
    EXPECT_TRUE(values::istarts_with(
        lines[0], "QV_ATT.*: copied qv_att.dbf to " + target.string() + "; not copied QV_ATT.FPT (" + c.why))
        << lines[0];
    EXPECT_TRUE(fs::exists(target / "qv_att.dbf"));
    EXPECT_TRUE(fs::exists(target / "CREATE.QSD"));
    EXPECT_FALSE(fs::exists(target / "QV_ATT.FPT"));
  }
}

TEST_F(Export, TheScreenSaysHowManyFilesWereNotCopied) {
  fs::create_symlink("nowhere", work_ / "QV_TBL.CDX");
  run_screen({enter((outside_ / "target").string())});
  EXPECT_EQ(boxes(), std::vector<std::string>{"Proceso de copia terminado\nArchivos no copiados (ver expt.err): 1"});
}

TEST_F(Export, RefusalsKeepTheScreenOpenAndCreateNothing) {
  struct Case {
    const char* what;
    std::function<std::string(const fs::path& outside)> target;
    const char* box;
    // Set only by the case that wants the refusal for an application without CREATE.QSD; the
    // others need the file so that the target itself is what gets refused.
    bool without_create = false;
  };
  // The last four targets name one directory in different ways, so comparing the typed text is not
  // enough: the directories reached have to be compared.
  const std::vector<Case> cases = {
      {"no CREATE.QSD", [](const fs::path& outside) { return (outside / "target").string(); },
       "El diretorio de la aplicacion no contiene datos", true},
      {"an empty target", [](const fs::path&) { return std::string(); }, "Debe indicar el directorio destino"},
      {"a target of blanks", [](const fs::path&) { return std::string("   "); }, "Debe indicar el directorio destino"},
      {"the working directory", [](const fs::path&) { return std::string("."); },
       "El directorio destino no puede ser el directorio de la aplicacion"},
      {"the working directory by its full name in capitals",
       [](const fs::path&) { return values::upper(fs::current_path().string()); },
       "El directorio destino no puede ser el directorio de la aplicacion"},
      {"the working directory by a way round",
       [](const fs::path&) { return "../" + fs::current_path().filename().string(); },
       "El directorio destino no puede ser el directorio de la aplicacion"},
      {"the working directory through a link to it",
       [](const fs::path& outside) {
         fs::create_directory_symlink(fs::current_path(), outside / "LINK");
         return (outside / "LINK").string();
       },
       "El directorio destino no puede ser el directorio de la aplicacion"},
  };
  for (const Case& c : cases) {
    testing_support::WorkDir work;
    if (!c.without_create) work.write("CREATE.QSD", "create");
    dialogs_.clear();
    const std::string target = c.target(outside_);
    std::string shown_again;
    // The first step is refused and leads to a second wait; there the text is read back and the
    // screen closed. The count of 2 below rests on both.
    run_screen({enter(target), [&](QLineEdit* field) {
                  shown_again = field->text().toStdString();
                  screen_button("Cancel")->click();
                }});
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box}) << c.what;
    EXPECT_EQ(waits_, 2) << c.what << ": the screen stays open";
    EXPECT_EQ(shown_again, values::upper(target)) << c.what << ": the field keeps what was typed";
    EXPECT_FALSE(work.exists("expt.err")) << c.what;
    EXPECT_FALSE(work.exists("SUB")) << c.what;
    EXPECT_FALSE(fs::exists(outside_ / "TARGET")) << c.what;
    // Only the last case makes this link. remove() takes the link and not the directory behind it,
    // and does nothing when there is none.
    fs::remove(outside_ / "LINK");
  }
}

// A plain name is a directory inside the working directory: a fine target, since the
// patterns take only the working directory's own files; the sources stay as they were.
TEST_F(Export, APlainNameExportsIntoADirectoryOfTheWorkingDirectory) {
  work_.write("QV_TBL.DBF", "table");
  // The second round meets an EXPORT already filled by the first, which is when its files could be
  // mistaken for sources.
  for (int round = 0; round < 2; ++round) {
    dialogs_.clear();
    run_screen({enter("export")});
    EXPECT_EQ(boxes(), std::vector<std::string>{"Proceso de copia terminado"}) << "round " << round;
    EXPECT_EQ(work_.read("EXPORT/QV_TBL.DBF"), "table");
    EXPECT_EQ(work_.read("EXPORT/CREATE.QSD"), "create");
    EXPECT_EQ(work_.read("QV_TBL.DBF"), "table");
    EXPECT_EQ(work_.read("CREATE.QSD"), "create");
    EXPECT_FALSE(work_.exists("EXPORT/EXPORT")) << "a target's own files are no sources";
  }
}

TEST_F(Export, ATargetThatCannotBeMadeIsRefusedNamingIt) {
  std::ofstream(outside_ / "FILE") << "in the way";
  run_screen({enter((outside_ / "file" / "sub").string()), press("Cancel")});
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_TRUE(values::istarts_with(
      boxes()[0], "No se pudo crear el directorio destino " + (outside_ / "FILE" / "SUB").string() + " ("))
      << boxes()[0];
  EXPECT_FALSE(work_.exists("expt.err"));
}

TEST_F(Export, ATargetWithShellCharactersIsAPlainDirectoryOfThatName) {
  // The names are in capitals already, so the field leaves them unchanged and the directory can be
  // looked for by the same text. A shell given one of them unquoted would read it as something
  // other than a single name.
  for (const std::string name :
       {"OUT DIR", "O'NE \"TWO\"", "A;TOUCH PWNED;B", "$(TOUCH PWNED)", "`TOUCH PWNED`", "X && TOUCH PWNED | Y > Z"}) {
    dialogs_.clear();
    run_screen({enter((outside_ / name).string())});
    EXPECT_TRUE(fs::exists(outside_ / name / "CREATE.QSD")) << name;
    EXPECT_EQ(boxes(), std::vector<std::string>{"Proceso de copia terminado"}) << name;
  }
  // Nothing was run: no file made by a command, and only the plain directories.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(outside_)) {
    EXPECT_TRUE(entry.is_directory()) << entry.path();
    ++entries;
  }
  // One directory for each of the six names: a name split in two would add an entry.
  EXPECT_EQ(entries, 6);
  EXPECT_FALSE(work_.exists("PWNED"));
  EXPECT_FALSE(fs::exists("/PWNED"));
}

TEST_F(Export, AnExistingTargetIsUsedAsItIs) {
  // The directory is in small letters and the typed name arrives as READY; a lookup that minded
  // case would make a second one beside it.
  fs::create_directory(outside_ / "ready");
  std::ofstream(outside_ / "ready" / "keep.txt") << "kept";
  run_screen({enter((outside_ / "READY").string())});
  EXPECT_TRUE(fs::exists(outside_ / "ready" / "CREATE.QSD"));
  EXPECT_TRUE(fs::exists(outside_ / "ready" / "keep.txt"));
  EXPECT_FALSE(fs::exists(outside_ / "READY"));
}

TEST_F(Export, TheFlagsChooseTheCompiledProgramsAndTheMenus) {
  for (const char* name : {"prog.exe", "program.qsd", "MREODB.DBM", "lib.FLL", "qv_help.chm"}) work_.write(name, name);
  struct Case {
    bool compiled;
    bool with_menus;
    std::vector<std::string> patterns;  // the report's lines begin with them
  };
  // The compiled flag puts "*.exe" in the place of "*.qsd"; the menu flag adds "M*.dbm" and
  // "*.fll". CREATE.QSD goes along in each of the three cases.
  for (const Case& c : {Case{false, false, {"*.qsd", "qv_help.*", "CREATE.qsd"}},
                        Case{true, false, {"*.exe", "qv_help.*", "CREATE.qsd"}},
                        Case{false, true, {"*.qsd", "qv_help.*", "CREATE.qsd", "M*.dbm", "*.fll"}}}) {
    // to_string() turns the flags into 0 or 1, so the targets are 00, 10 and 01 and no round meets
    // another's files.
    const fs::path target = outside_ / (std::to_string(c.compiled) + std::to_string(c.with_menus));
    fs::create_directory(target);
    qvexpcopy(c.compiled, c.with_menus, target.string());
    std::vector<std::string> patterns;
    for (const std::string& line : report()) patterns.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(patterns, c.patterns) << c.compiled << c.with_menus;
  }
}

TEST_F(Export, TheCopyRefusesTheWorkingDirectoryAsItsTarget) {
  work_.write("QV_TBL.DBF", "table");
  // A copy replaces a file of its name in any case, so exporting QV_TBL.DBF into its own directory
  // would cost this second file its contents.
  work_.write("qv_tbl.dbf", "the other case");
  const ExportCopy copy = export_copy(false, true, ".");
  EXPECT_EQ(copy.copied, 0);
  EXPECT_EQ(work_.read("qv_tbl.dbf"), "the other case");
  ASSERT_EQ(report().size(), 1u);
  EXPECT_TRUE(values::istarts_with(report()[0], "nothing copied:"));
}

TEST_F(Export, ATypedTargetFindsTheDirectoriesThatExistInAnyCase) {
  fs::create_directories(outside_ / "Apps" / "old");
  const std::string base = outside_.string();
  struct Case {
    std::string typed;
    std::string resolved;
  };
  // Existing parts take the spelling on disk, the rest stays as typed: in /APPS/NEW/DEEP only Apps
  // is found, so NEW and DEEP keep their capitals. A closing slash is dropped, and a plain name is
  // put under the current directory.
  for (const Case& c :
       {Case{values::upper(base + "/apps/OLD"), base + "/Apps/old"},
        Case{values::upper(base + "/apps/NEW/DEEP"), base + "/Apps/NEW/DEEP"},
        Case{values::upper(base + "/apps/"), base + "/Apps"}, Case{"NEW", (fs::current_path() / "NEW").string()}}) {
    EXPECT_EQ(resolve_target(c.typed), c.resolved) << c.typed;
  }
}

TEST_F(Export, ALinkInTheTargetIsReplacedAndTheFileItNamesKept) {
  // A link of a copy's name in the target once had the copy written through it: into the
  // working database, or into any file outside.
  work_.write("ulksql.db", "the working database");
  const fs::path elsewhere = outside_ / "elsewhere.txt";
  std::ofstream(elsewhere) << "a file outside";
  struct Case {
    fs::path points_at;
    std::string kept;
  };
  // The third link points at nothing; its empty text stands for a file that must not come into
  // being.
  for (const Case& c : {Case{work_ / "ulksql.db", "the working database"}, Case{elsewhere, "a file outside"},
                        Case{outside_ / "nowhere", ""}}) {
    const fs::path target = outside_ / ("target-" + c.points_at.filename().string());
    fs::create_directory(target);
    fs::create_symlink(c.points_at, target / "CREATE.QSD");
    EXPECT_EQ(export_copy(false, false, target.string()).failed, 0);
    EXPECT_FALSE(fs::is_symlink(target / "CREATE.QSD")) << c.points_at;
    EXPECT_EQ(read_file(target / "CREATE.QSD"), "create") << c.points_at;
    if (!c.kept.empty())
      EXPECT_EQ(read_file(c.points_at), c.kept);
    else
      EXPECT_FALSE(fs::exists(c.points_at));
    for (const auto& entry : fs::directory_iterator(target))  // nothing left aside
      EXPECT_EQ(entry.path().filename(), "CREATE.QSD") << entry.path();
  }
}

TEST_F(Export, ALinkAtTheReportsNameIsReplacedAndTheFileItNamesKept) {
  // The report was once written through whatever stood at its name in the working directory.
  const fs::path elsewhere = outside_ / "elsewhere.txt";
  std::ofstream(elsewhere) << "a file outside";
  // The report must take the link's place as a file of its own; written through the link, it would
  // overwrite the text checked below.
  fs::create_symlink(elsewhere, work_ / "expt.err");
  const fs::path target = outside_ / "target";
  fs::create_directory(target);
  EXPECT_EQ(export_copy(false, false, target.string()).copied, 2);  // by "*.qsd" and by "CREATE.qsd"
  EXPECT_EQ(read_file(elsewhere), "a file outside");
  EXPECT_FALSE(fs::is_symlink(work_ / "expt.err"));
  ASSERT_EQ(report().size(), 2u);
  EXPECT_TRUE(values::istarts_with(report()[1], "CREATE.qsd: copied CREATE.QSD")) << report()[1];
  for (const auto& entry : fs::directory_iterator(work_.path()))  // nothing left aside
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  EXPECT_TRUE(boxes().empty());
}
