/*
 * Checks the text rules that let SQL Server statements run on SQLite; no database is opened here.
 * translate turns one statement into the list of statements to run and hands back unchanged
 * whatever it does not recognise. native_error goes the other way, from a SQLite message to the
 * number SQL Server would give, and needs the statement as well as the message. lock_resource
 * picks out the application lock, which translate leaves as it is because the session handles it.
 */
#include "platform/qvdata/sqlite_dialect.h"

#include <gtest/gtest.h>

using qvdata::sqlite::native_error;
using qvdata::sqlite::translate;
using Statements = std::vector<std::string>;

TEST(SqliteDialect, CarriesTheProgramsStatementFormsOver) {
  struct Case {
    const char* tsql;
    Statements sqlite;
  } cases[] = {
      {"CREATE NONCLUSTERED INDEX [USUAESCA] ON [USUARI] ([EscaCod] ,[Escalon] )",
       {"CREATE INDEX [USUARI.USUAESCA] ON [USUARI] ([EscaCod] ,[Escalon] )"}},
      {"create unique clustered index i on t (a)", {"CREATE UNIQUE INDEX [t.i] ON t (a)"}},
      {"DROP INDEX [EYCPER].[EYCPER]", {"DROP INDEX [EYCPER.EYCPER]"}},
      {"DROP INDEX [I] ON [T]", {"DROP INDEX [T.I]"}},
      {"DROP INDEX [T].[I];", {"DROP INDEX [T.I]"}},  // once passed over, so that the index stayed
      {"DROP INDEX [I] ON [T] ;", {"DROP INDEX [T.I]"}},
      {"ALTER TABLE [CDOCUM] ADD [CDocuPreSt] smallint null , [CDocuCoFec] datetime null ",
       {"ALTER TABLE [CDOCUM] ADD COLUMN [CDocuPreSt] smallint null",
        "ALTER TABLE [CDOCUM] ADD COLUMN [CDocuCoFec] datetime null"}},
      {"ALTER TABLE [ESCALON] ADD [EscaMontoU] decimal( 12, 4) null ",
       {"ALTER TABLE [ESCALON] ADD COLUMN [EscaMontoU] decimal( 12, 4) null"}},
      {"CREATE TABLE [ELABOR] ([ElabCod] smallint NOT null , PRIMARY KEY([ElabCod])) ",
       {"CREATE TABLE [ELABOR] ([ElabCod] smallint NOT null , PRIMARY KEY([ElabCod])) "}},
      {"DROP TABLE [ACREED]", {"DROP TABLE [ACREED]"}},
      {"SELECT 'DROP INDEX [a].[b]'", {"SELECT 'DROP INDEX [a].[b]'"}},
      {"DROP INDEX [a].[b] extra", {"DROP INDEX [a].[b] extra"}},
      {"", {""}},
      {"[", {"["}},
  };
  for (const auto& c : cases) EXPECT_EQ(translate(c.tsql), c.sqlite) << c.tsql;
}

TEST(SqliteDialect, ReportsFailuresUnderSqlServerNumbers) {
  // The same message can stand for different numbers: "no such table" is 3701 for DROP TABLE, 4902
  // for ALTER TABLE, and has no number of its own for CREATE INDEX.
  struct Case {
    const char* sql;
    const char* message;
    int native;
  } cases[] = {
      {"DROP TABLE [X]", "[SQLite]no such table: X (1)", 3701},
      {"DROP INDEX [T].[I]", "[SQLite]no such index: T.I (1)", 3701},
      {"ALTER TABLE [X] ADD [a] int null ", "[SQLite]no such table: X (1)", 4902},
      {"CREATE TABLE [X] ([a] int NOT null , PRIMARY KEY([a])) ", "[SQLite]table [X] already exists (1)", 2714},
      {"CREATE NONCLUSTERED INDEX [I] ON [T] ([a] )", "[SQLite]index T.I already exists (1)", 1913},
      {"INSERT INTO T VALUES (1)", "[SQLite]UNIQUE constraint failed: T.a (19)", 2627},
      {"UPDATE T SET a = 1", "[SQLite]database is locked (5)", 1222},
      {"CREATE NONCLUSTERED INDEX [I] ON [T] ([nocol] )", "[SQLite]no such column: nocol (1)", 1},
      {"CREATE NONCLUSTERED INDEX [I] ON [NOTAB] ([a] )", "[SQLite]no such table: main.NOTAB (1)", 1},
      {"ALTER TABLE [T] ADD [a] int null ", "[SQLite]duplicate column name: a (1)", 2705},
  };
  // The last argument is the driver's own number, returned when no rule fits; the two cases that
  // expect 1 show this.
  for (const auto& c : cases) EXPECT_EQ(native_error(c.sql, c.message, 1), c.native) << c.sql;
}

TEST(SqliteDialect, RecognisesTheApplicationLockByItsOneText) {
  const std::string lock =
      "DECLARE @qv_lock int; EXEC @qv_lock = sp_getapplock @Resource = N'qvreorg', @LockMode = N'Exclusive', "
      "@LockOwner = N'Session', @LockTimeout = 0; IF @qv_lock < 0 RAISERROR(N'The database is in use by another "
      "run.', 16, 1)";
  EXPECT_EQ(qvdata::sqlite::lock_resource(lock), "qvreorg");
  // Case and the amount of white space, line ends included, do not matter, but the resource name
  // keeps its case.
  std::string spaced = "  declare   @QV_LOCK int;\nEXEC @qv_lock = SP_GETAPPLOCK @Resource = N'Other_2'," +
                       lock.substr(lock.find(" @LockMode")) + " ";
  EXPECT_EQ(qvdata::sqlite::lock_resource(spaced), "Other_2");
  // Each case changes one piece of the lock text, and that is enough for it not to count as the
  // lock. A resource name that is empty or holds dots, slashes or blanks is refused too.
  struct Case {
    const char* from;
    const char* to;
  } not_the_lock[] = {{"N'qvreorg'", "N'../x'"},     {"N'qvreorg'", "N''"},
                      {"N'qvreorg'", "N'a b'"},      {"@LockTimeout = 0", "@LockTimeout = 10"},
                      {"N'Exclusive'", "N'Shared'"}, {"another run.", "another job."}};
  for (const auto& c : not_the_lock) {
    std::string text = lock;
    // The piece to replace has to occur in the lock text: if find fails, replace throws
    // std::out_of_range.
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    EXPECT_EQ(qvdata::sqlite::lock_resource(text), std::nullopt) << text;
  }
  EXPECT_EQ(qvdata::sqlite::lock_resource("SELECT 1"), std::nullopt);
  EXPECT_EQ(translate(lock), Statements{lock});  // the session takes it; no SQL for it
}

TEST(SqliteDialect, TheForeignKeyQueryBecomesAQueryWithoutRows) {
  // The replacement keeps four columns, the first called name, so that a reader of the result
  // finds the shape it expects; WHERE 0 leaves it without rows. Only the full query is recognised,
  // and the shorter one below passes unchanged.
  const Statements none = {
      "SELECT CAST(NULL AS TEXT) AS name, CAST(NULL AS TEXT), CAST(NULL AS TEXT), CAST(NULL AS TEXT) WHERE 0"};
  EXPECT_EQ(translate("SELECT fk.name, OBJECT_NAME(fk.parent_object_id), OBJECT_NAME(fk.referenced_object_id), "
                      "OBJECT_SCHEMA_NAME(fk.parent_object_id) FROM sys.foreign_keys AS fk"),
            none);
  EXPECT_EQ(translate("SELECT fk.name FROM sys.foreign_keys AS fk"),
            Statements{"SELECT fk.name FROM sys.foreign_keys AS fk"});
}
