/*
 * Checks how TDDSet composes its SELECT from its properties and how the SQLite and PostgreSQL
 * dialects translate it. composeStatement produces the program's bracketed form. Each dialect's
 * translate turns brackets into double quotes and moves TOP into a trailing LIMIT, and PostgreSQL
 * also lowercases quoted identifiers. A second test checks TableNameFind, which prefers eTableName
 * and otherwise reads the name after FROM in the command text.
 */
#include "data/Dialect.h"
#include "data/SqlComposer.h"
#include "data/TDDSet.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: name labels the trace, set fills the fresh dataset, and the three strings
// are the composed text and its two translations.
struct ComposeCase
{
    const char *name;
    std::function<void(TDDSet &)> set;
    QString program; // the program's SQL form
    QString sqlite;
    QString postgres;
};

TEST(SqlComposer, StatementFromTheDatasetProperties)
{
    // Spacing is exact. An unused TOP or DISTINCT slot leaves two spaces after SELECT. When TOP
    // becomes LIMIT, the translation keeps one space. The last two cases show that a 31-character
    // name, or a subquery with an alias, is left unbracketed and passes through every dialect
    // unchanged.
    const std::vector<ComposeCase> cases = {
        {"table only", [](TDDSet &d) { d.eTableName = "ODALAR"; },
         "SELECT  * FROM [ODALAR]", R"(SELECT  * FROM "ODALAR")", R"(SELECT  * FROM "odalar")"},
        {"top and order",
         [](TDDSet &d) {
             d.eTableName = "SANTRAL";
             d.eTop = "5";
             d.eOrder = "TARIH DESC,SAAT DESC";
         },
         "SELECT TOP 5  * FROM [SANTRAL] ORDER BY TARIH DESC,SAAT DESC ",
         R"(SELECT * FROM "SANTRAL" ORDER BY TARIH DESC,SAAT DESC LIMIT 5)",
         R"(SELECT * FROM "santral" ORDER BY TARIH DESC,SAAT DESC LIMIT 5)"},
        {"distinct columns with top",
         [](TDDSet &d) {
             d.eTableName = "ICHAT";
             d.eColumns = "GRUBU";
             d.eDistinct = true;
             d.eTop = "10";
         },
         "SELECT DISTINCT TOP 10 GRUBU FROM [ICHAT]",
         R"(SELECT DISTINCT GRUBU FROM "ICHAT" LIMIT 10)",
         R"(SELECT DISTINCT GRUBU FROM "ichat" LIMIT 10)"},
        {"screen filter",
         [](TDDSet &d) {
             d.eTableName = "ODALAR";
             d.eFilter = "[DURUM] = :DURUM";
         },
         "SELECT  * FROM [ODALAR] WHERE ( ([DURUM] = :DURUM) )",
         R"(SELECT  * FROM "ODALAR" WHERE ( ("DURUM" = :DURUM) ))",
         R"(SELECT  * FROM "odalar" WHERE ( ("durum" = :DURUM) ))"},
        {"three slots in order screen, user, branch",
         [](TDDSet &d) {
             // The branch filter is set first, yet the WHERE clause always joins the filters in
             // the order screen, user, branch. Each one sits in its own parentheses, the whole
             // clause is wrapped once more, and the parts are joined by AND.
             d.eTableName = "SUBELER";
             d.eFilterSube = "SUBEID=1";
             d.eFilterUser = "SUBEKODU LIKE 'I%'";
             d.eFilter = "TEL IS NULL";
         },
         "SELECT  * FROM [SUBELER] WHERE ( (TEL IS NULL)  AND  (SUBEKODU LIKE 'I%')  AND  "
         "(SUBEID=1) )",
         R"(SELECT  * FROM "SUBELER" WHERE ( (TEL IS NULL)  AND  (SUBEKODU LIKE 'I%')  AND  )"
         "(SUBEID=1) )",
         R"(SELECT  * FROM "subeler" WHERE ( (TEL IS NULL)  AND  (SUBEKODU LIKE 'I%')  AND  )"
         "(SUBEID=1) )"},
        {"screen filter switched off",
         [](TDDSet &d) {
             d.eTableName = "ODALAR";
             d.eFilter = "DURUM='K'";
             // foNotUseFilter drops only the screen filter, so with no other filter set no WHERE
             // clause is written at all.
             d.eFilterOptions = TDDSet::foNotUseFilter;
         },
         "SELECT  * FROM [ODALAR]", R"(SELECT  * FROM "ODALAR")", R"(SELECT  * FROM "odalar")"},
        {"user and branch filters switched off, screen filter kept",
         [](TDDSet &d) {
             d.eTableName = "ODALAR";
             d.eFilter = "DURUM='K'";
             d.eFilterUser = "1=0";
             d.eFilterSube = "1=0";
             // The flags combine bitwise, switching off both the user and branch slots while the
             // screen filter still applies.
             d.eFilterOptions = TDDSet::foNotUseUserFilter | TDDSet::foNotUseSubeFilter;
         },
         "SELECT  * FROM [ODALAR] WHERE ( (DURUM='K') )",
         R"(SELECT  * FROM "ODALAR" WHERE ( (DURUM='K') ))",
         R"(SELECT  * FROM "odalar" WHERE ( (DURUM='K') ))"},
        {"blank filters add nothing",
         [](TDDSet &d) {
             d.eTableName = "ODALAR";
             // A screen filter of only spaces adds no clause. A branch filter that is not blank
             // keeps its own surrounding spaces inside the parentheses.
             d.eFilter = "  ";
             d.eFilterSube = " 1=1 ";
         },
         "SELECT  * FROM [ODALAR] WHERE ( ( 1=1 ) )",
         R"(SELECT  * FROM "ODALAR" WHERE ( ( 1=1 ) ))",
         R"(SELECT  * FROM "odalar" WHERE ( ( 1=1 ) ))"},
        {"31 characters are not bracketed",
         [](TDDSet &d) { d.eTableName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"; },
         "SELECT  * FROM ABCDEFGHIJKLMNOPQRSTUVWXYZ12345",
         "SELECT  * FROM ABCDEFGHIJKLMNOPQRSTUVWXYZ12345",
         "SELECT  * FROM ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"},
        {"a short subquery with an alias stands as written",
         [](TDDSet &d) { d.eTableName = "(SELECT 1 AS A) X"; },
         "SELECT  * FROM (SELECT 1 AS A) X", "SELECT  * FROM (SELECT 1 AS A) X",
         "SELECT  * FROM (SELECT 1 AS A) X"},
    };
    // Each dialect translates the program text, not the dataset, so a mistake in composing shows
    // in all three expectations of a case.
    const auto sqlite = Dialect::create(Dialect::Engine::Sqlite);
    const auto postgres = Dialect::create(Dialect::Engine::Postgres);
    for (const ComposeCase &c : cases) {
        SCOPED_TRACE(c.name);
        TDDSet ds;
        c.set(ds);
        const QString program = ds.composeStatement();
        EXPECT_EQ(program, c.program);
        EXPECT_EQ(sqlite->translate(program), c.sqlite);
        EXPECT_EQ(postgres->translate(program), c.postgres);
    }
}

// A set eTableName wins over the command text. Otherwise the word after FROM is taken without
// brackets and with its case kept. A column name that merely starts with FROM is skipped, a line
// break may follow FROM, a trailing semicolon is cut, and a statement with no FROM gives an empty
// name.
TEST(SqlComposer, TableNameFind)
{
    const struct
    {
        QString tableName;
        QString commandText;
        QString expected;
    } cases[] = {
        {"ICHAT", "SELECT * FROM SANTRAL", "ICHAT"},
        {"", "SELECT * FROM [ODALAR] WHERE DURUM='K'", "ODALAR"},
        {"", "select kodu from doviz order by kodu", "doviz"},
        {"", "SELECT DATEFROM FROM SANTRAL", "SANTRAL"},
        {"", "SELECT COUNT(*) FROM\nREHBER;", "REHBER"},
        {"", "SELECT 1", ""},
    };
    for (const auto &c : cases) {
        TDDSet ds;
        ds.eTableName = c.tableName;
        ds.setCommandText(c.commandText);
        EXPECT_EQ(ds.TableNameFind(), c.expected) << c.commandText.toStdString();
    }
}

} // namespace
