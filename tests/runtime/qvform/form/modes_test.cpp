/*
 * Tests how a form changes between its insert, update, delete and display modes and what this does
 * to the record pointer and to the first panel of the toolbar. The main test runs rows of starting
 * mode, table position and call, and builds form, toolbar and table anew for each row. The message
 * language, the toolbar and the open tables are shared by the whole program, so TearDown has to
 * put them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/tables/tables.h"
#include "runtime/qvform/form/qvform.h"
#include "runtime/qvform/qvtoolbar.h"
#include "startup/ground/shared.h"
#include "tests/support/work_dir.h"

namespace {

enum class Table { none, on_record, at_end };

class Modes : public testing::Test {
 protected:
  void SetUp() override {
    shared().qv_msgl = "eng";
    form.reset(forms::create<QVForm>());
  }
  void TearDown() override {
    release_qvtb();
    tables::close_all();
    // The language lives in shared state, and a later test would otherwise see English.
    shared().qv_msgl = "spa";
  }
  // A table of three records in the current work area, where the case puts it.
  void open_table(Table where) {
    // Without a table there is no current work area to ask, which is a case of its own for
    // SetMode.
    if (where == Table::none) return;
    // The same path is created again for the next row, so TearDown must have closed this table by
    // then.
    auto& t =
        tables::use(tables::Table::create((dir / "orders.dbf").string(), {{"NUM", tables::FieldType::number, 4, 0}}));
    for (int i = 1; i <= 3; ++i) t.append({{"NUM", double(i)}});
    if (where == Table::on_record) t.go_to(2);
    // The last append leaves the pointer on record 3; one step further is the end of the table,
    // where recno is 4.
    if (where == Table::at_end) t.skip(1);
  }
  // Needs an existing toolbar; qvtb() is null until create_qvtb has run.
  std::string panel1() const { return qvtb()->qvsb->Panels(1).Text(); }

  testing_support::WorkDir dir;
  std::unique_ptr<QVForm> form;
};

TEST_F(Modes, TheStateMachineAsATable) {
  struct Case {
    const char* what;
    const char* from;
    bool amode;
    Table table;
    const char* call;  // SetMode, SaveMode, ReloadAll
    const char* kind;
    const char* level;  // SetMode's level, SaveMode's mode
    const char* to;
    const char* shown;  // panel 1 afterwards
    // Zero also tells the loop not to touch tables::current(), which has no table to answer with
    // in those rows.
    int recno;          // the record pointer afterwards, 0: no table
  };
  // A kind that begins with FOR leads to insert and moves the pointer from record 2 to 4, one past
  // the three records. SaveMode with EOF does the same, but just when the mode becomes INS.
  // Display mode withstands both calls. With amode off, level 1 keeps its mode while level 2 is
  // still changed.
  const Case cases[] = {
      {"update stays on a record", "UPD", true, Table::on_record, "SetMode", "", "", "UPD", " Update", 2},
      {"the end of the table inserts", "UPD", true, Table::at_end, "SetMode", "", "", "INS", " Add", 4},
      {"FOR inserts and moves past the last record", "UPD", true, Table::on_record, "SetMode", "FOR", "", "INS", " Add",
       4},
      {"FORM is a kind beginning FOR", "DLT", true, Table::on_record, "SetMode", "FORM", "", "INS", " Add", 4},
      {"insert back to update", "INS", true, Table::on_record, "SetMode", "NEXT", "", "UPD", " Update", 2},
      {"no table: update", "INS", true, Table::none, "SetMode", "", "", "UPD", " Update", 0},
      {"no table: FOR inserts", "UPD", true, Table::none, "SetMode", "FOR", "", "INS", " Add", 0},
      {"amode off leaves level 1 alone", "INS", false, Table::on_record, "SetMode", "", "1", "INS", "", 2},
      {"amode off still moves level 2", "INS", false, Table::on_record, "SetMode", "", "2", "UPD", " Update", 2},
      {"display stays under SetMode", "DSP", true, Table::at_end, "SetMode", "FOR", "", "DSP", " DSP", 4},
      {"display stays under SaveMode", "DSP", true, Table::on_record, "SaveMode", "SubFile", "INS", "DSP", " DSP", 2},
      {"the grid's new row", "UPD", true, Table::on_record, "SaveMode", "SubFile", "INS", "INS", " Add", 2},
      {"generated code deletes", "UPD", true, Table::on_record, "SaveMode", "", "DLT", "DLT", " Delete", 2},
      {"SaveMode EOF moves past the end in insert", "UPD", true, Table::on_record, "SaveMode", "EOF", "INS", "INS",
       " Add", 4},
      {"SaveMode EOF leaves the pointer in update", "UPD", true, Table::on_record, "SaveMode", "EOF", "UPD", "UPD",
       " Update", 2},
      {"ReloadAll comes back and applies SetMode", "INS", true, Table::on_record, "ReloadAll", "", "", "UPD", " Update",
       2},
      {"ReloadAll at the end inserts", "UPD", true, Table::at_end, "ReloadAll", "", "", "INS", " Add", 4},
  };
  for (const Case& c : cases) {
    // The framework has already called this once and calls TearDown once more at the end, so both
    // must bear being repeated. Running them for each row keeps one row's mode or table out of the
    // next.
    SetUp();
    // A fresh toolbar has an empty panel, which the row with amode off relies on to show that
    // nothing was written.
    create_qvtb();
    open_table(c.table);
    form->qv_mode = c.from;
    form->amode = c.amode;
    const std::string call = c.call;
    if (call == "SetMode") form->SetMode(c.kind, c.level);
    // SaveMode takes the mode first and the kind second, the reverse of SetMode's order, so the
    // columns are swapped here.
    if (call == "SaveMode") form->SaveMode(c.level, c.kind);
    if (call == "ReloadAll") form->ReloadAll();
    EXPECT_EQ(form->qv_mode, c.to) << c.what;
    EXPECT_EQ(panel1(), c.shown) << c.what;
    // The toolbar is locked while it changes; a lock left on would stop it from repainting.
    EXPECT_FALSE(qvtb()->LockScreen()) << c.what;
    if (c.recno != 0) EXPECT_EQ(tables::current()->recno(), std::uint32_t(c.recno)) << c.what;
    // SaveMode and ReloadAll are left out, as the rows make no promise about this flag for them.
    if (call == "SetMode") EXPECT_FALSE(form->qv_mode_not_set) << c.what;
    TearDown();
  }
}

TEST_F(Modes, PanelOneSpeaksTheMessageLanguage) {
  const std::pair<const char*, const char*> languages[] = {
      {"spa", " Insertar"}, {"por", " Inserir"}, {"ita", " Inserimento"}, {"eng", " Add"}, {"deu", " Add"}};
  create_qvtb();
  for (const auto& [language, shown] : languages) {
    shared().qv_msgl = language;
    // Going through update first rewrites the panel in between. "eng" and "deu" expect the same
    // text, so a leftover insert text could otherwise pass for a new one.
    form->SaveMode("UPD", "");
    form->SetMode("FOR", "");
    EXPECT_EQ(panel1(), shown) << language;
  }
}

// The toolbar is optional: mode and record pointer still change as in the table above, from record
// 2 to 4.
TEST_F(Modes, WithoutAToolbarTheModeStillChangesAndNothingIsShown) {
  open_table(Table::on_record);
  form->SetMode("FOR", "");
  EXPECT_EQ(form->qv_mode, "INS");
  EXPECT_EQ(tables::current()->recno(), 4u);
  EXPECT_EQ(qvtb(), nullptr);
}

TEST_F(Modes, InRoutineMatchesPrefixesAndQualifiedNames) {
  // The name is trimmed and compared without regard to case. It must stand at the start of the
  // event or after a dot or underscore: LOADREC and BTN_LOAD match, UPLOADX does not.
  const std::pair<const char*, bool> events[] = {{"LOAD", true},     {"LOADREC", true},  {"FORM.LOAD", true},
                                                 {"BTN_LOAD", true}, {"UPLOADX", false}, {"", false}};
  for (const auto& [event, expected] : events) {
    form->SetEvent(event);
    EXPECT_EQ(form->InRoutine(" load "), expected) << event;
    EXPECT_TRUE(form->qv_in_event);
  }
  form->EndEvent();
  EXPECT_EQ(form->qv_currentevent, "");
  EXPECT_FALSE(form->qv_in_event);
  // No event is running any more, yet the form now counts as being inside its refresh routine.
  form->disableRefresh();
  EXPECT_TRUE(form->InRoutine("REFRESH"));
}

}  // namespace
