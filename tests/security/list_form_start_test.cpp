/*
 * Tests ListFormStart::prepare, which puts a TDDSet into the state a list screen starts in, based
 * on a mode and a filter. Mode -1 opens an empty insert, with eFilter set to "1=0". Mode 1 edits
 * the matching record, or inserts a new one after a warning. Modes 0 and 2 add a non-empty filter
 * to the set's own eFilter, joined by AND, and leave the set inactive; without a filter the set
 * browses. A second test checks that a field declared on the set but absent from the table is
 * added, and that preparing still succeeds.
 */
#include "data/TDDSet.h"
#include "security/ListFormStart.h"
#include "support/RoutinesFixture.h"

namespace {

class ListFormStartTest : public EngineTest
{
};

TEST_P(ListFormStartTest, TheModeDecidesWhereTheScreenStarts)
{
    RoutinesFixture r(*t);
    t->exec("INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('A','Ali',0)");
    // "G" is a group row (YGRUBU=1), so the set's YGRUBU=0 filter hides it. The unfiltered browse
    // therefore lands on "A".
    t->exec("INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('G','Grup',1)");
    struct Case
    {
        const char *name;
        int mode;
        const char *filter;
        bool openBefore;
        TDDSet::State state;
        const char *eFilter;
        const char *code; // the current KODU, when open
        bool warned;
    };
    // Only modes 0 and 2 end with an inactive set, and only when a filter was given. The
    // unfiltered mode 0 case stays browsing on "A".
    const Case cases[] = {
        { "new record", -1, "KODU='A'", true, TDDSet::dsInsert, "1=0", "", false },
        { "record found", 1, "KODU='A'", false, TDDSet::dsEdit, "YGRUBU=0 AND KODU='A'", "A",
            false },
        { "record missing", 1, "KODU='Z'", false, TDDSet::dsInsert, "YGRUBU=0 AND KODU='Z'", "",
            true },
        { "list narrowed", 0, "KODU='A'", true, TDDSet::dsInactive, "YGRUBU=0 AND KODU='A'", "",
            false },
        { "detail narrowed", 2, "KODU='A'", true, TDDSet::dsInactive, "YGRUBU=0 AND KODU='A'", "",
            false },
        { "list unfiltered", 0, "", true, TDDSet::dsBrowse, "YGRUBU=0", "A", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the shown messages makes the warning check see only this case's output.
        t->ui().shown.clear();
        TDDSet users(&t->db(), &t->ui());
        users.eTableName = "USER";
        users.eFilter = "YGRUBU=0";
        if (c.openBefore) {
            ASSERT_TRUE(users.Open());
        }
        EXPECT_TRUE(ListFormStart::prepare(users, c.mode, c.filter, r.messages));
        EXPECT_EQ(users.state(), c.state);
        EXPECT_EQ(users.eFilter, c.eFilter);
        // KODU is checked only when the set is active, since inactive cases have no current
        // record.
        if (users.Active()) {
            EXPECT_EQ(users.FieldByName("KODU").toString(), c.code);
        }
        EXPECT_EQ(t->ui().texts("warning"),
            c.warned ? QStringList { "Aradığınız kayıt olmadığından yeni kayıt açılacaktır!" }
                     : QStringList());
    }
}

// A screen that declares a column its older table lacks still opens on its record.
TEST_P(ListFormStartTest, AMissingColumnIsAddedAndTheScreenGoesOn)
{
    RoutinesFixture r(*t);
    TDDSet ds(&t->db(), &t->ui());
    ds.eTableName = "USER";
    ds.AddFieldDef(Col::text("KODU", 10));
    ds.AddFieldDef(Col::text("NOTU", 12));
    // NOTU is not in the USER table. The expectations show prepare adds it, then finds no match
    // and inserts.
    const Status s = ListFormStart::prepare(ds, 1, "NOTU='X'", r.messages);
    ASSERT_TRUE(s) << s.error().toStdString();
    EXPECT_EQ(ds.state(), TDDSet::dsInsert);
    EXPECT_GE(ds.FieldIndex("NOTU"), 0);
}

INSTANTIATE_ENGINES(ListFormStartTest);

} // namespace
