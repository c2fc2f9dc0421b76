// The reorganise path on a database at the previous model version, through the window and
// unattended, with its refusals.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "datastore/connection.h"
#include "platform/desktop/dialogs.h"
#include "platform/desktop/files.h"
#include "platform/desktop/main_window.h"
#include "platform/qvdata/qvdata.h"
#include "schema/tables/table_catalogue.h"
#include "schema/tables/table_step.h"
#include "startup/entry.h"
#include "startup/ground/shared.h"
#include "startup/reorg_window.h"
#include "tests/startup/run_support.h"
#include "tests/support/other_run.h"
#include "tests/support/sqlite_catalogue.h"
#include "tests/support/work_dir.h"

namespace {

using testing_support::SqliteCatalogue;
using Lines = std::vector<std::string>;

// What a complete run writes to its log, in order. Each index line is followed by an empty item.
// Both the window and the unattended run are compared with this one list, so the two ways cannot
// drift apart unnoticed.
const Lines kReorganisationLog = {
    "1. Bloqueando el uso de tablas a reorganizar.",
    "2. Eliminando restricciones de integridad referencial.",
    "Creando el índice USUAESCA ...",
    "",
    "Creando el índice PRFCESCA ...",
    "",
    "Creando el índice CDOCAPUS ...",
    "",
    "Creando el índice CDOCCOUS ...",
    "",
    "Eliminando las especificaciones de reorganizacion",
};

// Ends each line with a newline, the last one too, as the unattended run prints them. An empty log
// line becomes a bare newline.
std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class Reorganise : public testing::Test {
 protected:
  void SetUp() override {
    dir.use_sqlite();
    SqliteCatalogue db((dir / "ulksql.db").string());
    // ESCALON is written out by hand with its key column only, so that the run has to add the two
    // amount columns. The other three tables are created from the catalogue's own statements.
    db.execute("CREATE TABLE [ESCALON] ([EscaCod] smallint NOT null , PRIMARY KEY([EscaCod]))");
    for (const char* name : {"USUARI", "PREFCO", "CDOCUM"})
      for (const schema::Table& table : schema::model_tables())
        if (table.name == name) db.execute(schema::create_table_statement(table));
    // REORGPGM.GEN marks a reorganisation as pending. The run refuses without it and removes it
    // when it has finished, which is why some tests write it again.
    dir.write("REORGPGM.GEN", "pending\n");
    dir.write("REORGTBL.QSD", "reorganisation\n");
    testing_support::write_model_tables();
    register_programs();
  }

  // Opens the database anew on each call, so it shows what has really been stored, as "name type"
  // in table order.
  Lines columns(const std::string& table) {
    Lines names;
    for (const auto& c : SqliteCatalogue((dir / "ulksql.db").string()).columns(table))
      names.push_back(c.name + " " + c.type);
    return names;
  }

  // True iff the model version's columns and indexes are all there.
  void expect_current_version() {
    SqliteCatalogue db((dir / "ulksql.db").string());
    const Lines escalon = columns("ESCALON");
    // ADD puts new columns at the end of a table, so comparing the last ones checks both their
    // presence and their order.
    EXPECT_EQ(Lines(escalon.end() - 2, escalon.end()), (Lines{"EscaMontoU decimal( 12)", "EscaMontoM decimal( 12)"}));
    const Lines usuari = columns("USUARI");
    EXPECT_EQ(Lines(usuari.end() - 2, usuari.end()), (Lines{"Escalon money", "EscaCod smallint"}));
    EXPECT_EQ(columns("PREFCO").back(), "CPrefEScal smallint");
    const Lines cdocum = columns("CDOCUM");
    EXPECT_EQ(Lines(cdocum.end() - 5, cdocum.end()),
              (Lines{"CDocuPreSt smallint", "CDocuCoFec datetime", "CDocuCoUsu smallint", "CDocuApFec datetime",
                     "CDocuApUsu smallint"}));
    EXPECT_EQ(db.index_columns("USUARI.USUAESCA"), (Lines{"EscaCod", "Escalon"}));
    EXPECT_EQ(db.index_columns("PREFCO.PRFCESCA"), (Lines{"CPrefEScal"}));
    EXPECT_EQ(db.index_columns("CDOCUM.CDOCAPUS"), (Lines{"CDocuApUsu"}));
    EXPECT_EQ(db.index_columns("CDOCUM.CDOCCOUS"), (Lines{"CDocuCoUsu"}));
  }

  // Declared first and so destroyed last: the directory holding the database and marker files
  // outlives the dialogs. In the same way scoped goes before the dialogs it refers to.
  testing_support::WorkDir dir;
  desktop::ScriptedDialogs dialogs;
  desktop::ScopedDialogs scoped{dialogs};
};

TEST_F(Reorganise, ExecuteBringsTheDatabaseToTheModelAndLogsEveryStep) {
  qv_csc01();
  auto* window = new qvReorgWindow("spa", "REO");
  window->show();
  // click() returns only when the whole path has run, so log, captions and files can be checked
  // directly afterwards.
  window->okbutton->click();

  Lines log;
  for (int i = 0; i < window->output->count(); ++i) log.push_back(window->output->item(i)->text().toStdString());
  EXPECT_EQ(log, kReorganisationLog);
  EXPECT_EQ(window->messagetext->text().toStdString(), "Reorganizacion completa");
  // The cancel button turns into the way out, and the execute button stays disabled, so the
  // finished path cannot be started again from this window.
  EXPECT_EQ(window->cancelbutton->text().toStdString(), "Exit");
  EXPECT_TRUE(window->cancelbutton->isEnabled());
  EXPECT_FALSE(window->okbutton->isEnabled());
  EXPECT_TRUE(dialogs.shown().empty());

  expect_current_version();
  // The marker files are kept as .exp copies with the same contents, and the originals are gone.
  EXPECT_EQ(dir.read("REORGTBL.exp"), "reorganisation\n");
  EXPECT_EQ(dir.read("REORGPGM.exp"), "pending\n");
  EXPECT_FALSE(dir.exists("REORGTBL.QSD"));
  EXPECT_FALSE(dir.exists("REORGPGM.GEN"));
  EXPECT_EQ(dir.read("CPYMDL.DAT"), "    1\r\n    4\r\n");
  window->cancelbutton->click();
  EXPECT_FALSE(desktop::find_form("qvReorgWindow"));
}

TEST_F(Reorganise, UnattendedItPrintsTheLogAndEndsWithStatusZero) {
  const auto run = testing_support::run_unattended();
  EXPECT_EQ(run.status, 0);
  // The output is the log, then the closing caption, then a fixed word for success that does not
  // depend on the language.
  EXPECT_EQ(run.output, joined(kReorganisationLog) + "Reorganizacion completa\nQVReorgOk\n");
  expect_current_version();
}

TEST_F(Reorganise, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::vector<const char*> remove;
    Lines log;
  } cases[] = {
      {"no pending reorganisation", {"REORGPGM.GEN", "QV_ATT.DBF"}, {"No existen especificaciones de reorganizacion"}},
      {"no attribute table", {"QV_ATT.DBF"}, {"El archivo \"QV_ATT\" no existe"}},
  };
  const Lines before = columns("CDOCUM");
  for (const auto& c : cases) {
    // The previous case has erased files, so each one starts with the complete set and removes
    // only its own.
    dir.write("REORGPGM.GEN", "pending\n");
    testing_support::write_model_tables();
    for (const char* file : c.remove) desktop::erase_file(file);
    const auto run = testing_support::run_unattended();
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.output, joined(c.log) + "Reorganizacion no ompletada\n") << c.name;
    // The table is unchanged, and neither a copy nor CPYMDL.DAT was written: the refusal comes
    // before the first step that changes anything.
    EXPECT_EQ(columns("CDOCUM"), before) << c.name;
    EXPECT_FALSE(dir.exists("REORGTBL.exp")) << c.name;
    EXPECT_FALSE(dir.exists("CPYMDL.DAT")) << c.name;
  }
}

// This file is optional: without it the run still ends with status 0, and only its copy is
// missing.
TEST_F(Reorganise, WithoutReorgtblQsdNoCopyIsMade) {
  desktop::erase_file("REORGTBL.QSD");
  EXPECT_EQ(testing_support::run_unattended().status, 0);
  EXPECT_FALSE(dir.exists("REORGTBL.exp"));
  EXPECT_TRUE(dir.exists("REORGPGM.exp"));
}

TEST_F(Reorganise, ASecondRunOnTheCurrentModelFindsEverythingDone) {
  // Once aborted on the first column that was there, so that a run interrupted after its
  // first ALTER could never be completed.
  ASSERT_EQ(testing_support::run_unattended().status, 0);
  // The first run has removed the mark, and without it the second would be refused instead of
  // going through the steps again.
  dir.write("REORGPGM.GEN", "pending again\n");
  const auto run = testing_support::run_unattended();
  EXPECT_EQ(run.status, desktop::status::kDone);
  EXPECT_TRUE(dialogs.shown().empty());
  // Looks only for the word of success and not for the exact log, because this test is about the
  // outcome and the state of the database.
  EXPECT_NE(run.output.find("QVReorgOk\n"), std::string::npos);
  expect_current_version();
  EXPECT_FALSE(dir.exists("REORGPGM.GEN"));
}

TEST_F(Reorganise, ADatabaseHeldByAnotherRunIsLeftAlone) {
  // Shortens the wait for the lock so that the refusal comes quickly.
  dir.write("QV_posky.DAT", "qv_lock_bound = 0.3\n");
  ASSERT_GE(testing_support::hold_database_as_another_run(), 0);
  const Lines before = columns("CDOCUM");

  // The waiting notice goes to the error stream, so it is captured apart from the output, which
  // must hold the log alone.
  testing::internal::CaptureStderr();
  const auto run = testing_support::run_unattended();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.status, desktop::status::kRefused);
  EXPECT_EQ(run.output,
            "1. Bloqueando el uso de tablas a reorganizar.\n"
            "La base de datos está en uso por otra ejecución.\n"
            "Reorganizacion no ompletada\n");
  // The sign that the run waits, outside the log: once for the whole wait, not per repeat.
  EXPECT_EQ(errors, "Esperando a que se libere la base de datos ...\n");
  EXPECT_EQ(columns("CDOCUM"), before);
  // The mark stays after a refusal, so the reorganisation is still pending and can be started
  // again later.
  EXPECT_TRUE(dir.exists("REORGPGM.GEN"));
  EXPECT_TRUE(dialogs.shown().empty());
}

// The window's close waits while its path runs: a pause of the lock wait takes no user
// input and the close box only asks; the window goes once the path has returned.
TEST_F(Reorganise, ClosingTheWindowWhileTheRunWaitsForALockClosesItOnceThePathHasEnded) {
  qv_csc01();
  ASSERT_GE(testing_support::hold_database_as_another_run(), 0);
  // The wait has to last longer than the 400 ms of the timer below, or the close would come after
  // the path had ended.
  shared().qv_lock_bound = 1.5;
  // A QPointer becomes null when the window is deleted, so the checks below can ask whether it
  // still exists without touching freed memory.
  const QPointer<qvReorgWindow> window = new qvReorgWindow("ita", "REO");
  window->show();
  std::string waiting;
  bool open_after_close = false;
  // Fires while click() is still waiting for the lock. It may capture the locals by reference
  // because click() does not return before that.
  QTimer::singleShot(400, [&] {
    waiting = window->findChild<QLabel*>("lockwait")->text().toStdString();
    window->close();
    open_after_close = !window.isNull() && window->isVisible();
  });
  window->okbutton->click();

  EXPECT_EQ(waiting, "In attesa che la base dati sia libera ...");
  EXPECT_TRUE(open_after_close) << "the window went while its path ran";
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(window->state(), qvReorgWindow::State::refused);
  // The lock step and the refusal. The waiting notice has a label of its own and never becomes a
  // log item.
  EXPECT_EQ(window->output->count(), 2);
  EXPECT_TRUE(window->findChild<QLabel*>("lockwait")->text().isEmpty()) << "the wait is over";
  EXPECT_FALSE(desktop::find_form("qvReorgWindow")) << "the close asked for meanwhile was not carried out";
  // deleteLater only posts an event, and no event loop runs here to deliver it. That is why the
  // window still exists above although it is no longer found as a form, and is gone after this
  // line.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

}  // namespace
