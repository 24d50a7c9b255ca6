/*
 * Tests ListController, the layer a list screen uses for column-click sorting, the branch
 * restriction, date ranges, column filters, drop-down values and tab captions. The sort test needs
 * no database. The ListControllerRows fixture starts a TFSDM on each engine, adds three branches
 * to SUBELER and lets a test change the logged-in user's allowed branches. Each row test points a
 * controller at a TDDSet, sets conditions, calls refresh and then reads the set's rows or
 * countRows.
 */
#include "data/ScriptedUserInterface.h"
#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/ListController.h"
#include "support/TestDatabase.h"

#include <QDateTime>

namespace {

TEST(ListControllerSort, TitleClicksGiveTheKeysInOrder)
{
    using Keys = QList<std::pair<QString, bool>>; // field, descending
    // Each case is a run of header clicks, with or without Shift, and the sort keys expected after
    // it. A plain click on the only key turns its direction. A plain click on any other column, or
    // on one of several keys, leaves that column alone and ascending. Shift adds a new key
    // ascending, or turns an existing key in place.
    const struct
    {
        const char *name;
        QList<std::pair<const char *, bool>> clicks; // field, with Shift
        Keys expected;
    } cases[] = {
        {"one click sorts up", {{"ICHAT", false}}, {{"ICHAT", false}}},
        {"a second click turns it", {{"ICHAT", false}, {"ICHAT", false}}, {{"ICHAT", true}}},
        {"a third turns it back", {{"ICHAT", false}, {"ICHAT", false}, {"ICHAT", false}},
            {{"ICHAT", false}}},
        {"another column replaces it", {{"ICHAT", false}, {"TARIH", false}}, {{"TARIH", false}}},
        {"Shift adds a key", {{"ICHAT", false}, {"TARIH", true}},
            {{"ICHAT", false}, {"TARIH", false}}},
        {"Shift on a key turns only that one", {{"ICHAT", false}, {"TARIH", true}, {"ICHAT", true}},
            {{"ICHAT", true}, {"TARIH", false}}},
        {"a plain click on one of several keys keeps it alone, upwards",
            {{"ICHAT", false}, {"TARIH", true}, {"TARIH", false}}, {{"TARIH", false}}},
        {"a column without a field changes nothing", {{"ICHAT", false}, {"", false}},
            {{"ICHAT", false}}},
    };
    ScriptedUserInterface ui;
    // The sort test builds a TFSDM over the temp folder and never starts it.
    TFSDM sdm(HomeFolder(QDir::tempPath()), &ui, {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh controller for each case keeps one case's keys out of the next.
        ListController list(sdm);
        for (const auto &[field, add] : c.clicks)
            list.sortByColumn(field, add);
        Keys got;
        for (const ListQuery::SortKey &k : list.sortKeys())
            got << std::pair {k.field, k.descending};
        EXPECT_EQ(got, c.expected);
    }
}

class ListControllerRows : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure())
            return;
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        ASSERT_TRUE(sdm->start());
        // Branch ids 1 to 3 hold IST, ANK and IZM in that order, so tests sorted by SUBEID see
        // that order.
        for (const auto &[id, code] : {std::pair {1, "IST"}, {2, "ANK"}, {3, "IZM"}})
            t->exec("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (?,?,?)",
                {id, code, QString(code) + " Şubesi"});
    }
    // The login state is copied, given the new codes and set back on the TFSDM.
    void allowBranches(const QStringList &codes)
    {
        LoginState state = sdm->login();
        state.allowedBranches = codes;
        sdm->setLogin(state);
    }
    // Reads one field of every loaded record, in the set's order.
    QStringList column(TDDSet &set, const char *field)
    {
        QStringList out;
        for (int i = 0; i < set.RecordCount(); ++i)
            out << set.value(i, set.FieldIndex(field)).toString();
        return out;
    }
    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
};

TEST_P(ListControllerRows, TheUsersOwnBranchesAlwaysNarrowTheChoice)
{
    const struct
    {
        const char *name;
        QStringList allowed;
        QString chosen;
        QStringList expected;
    } cases[] = {
        {"no restriction, no choice", {}, "", {"IST", "ANK", "IZM"}},
        {"a choice alone", {}, "ANK,IZM", {"ANK", "IZM"}},
        {"the restriction without a choice", {"IST", "ANK"}, "", {"IST", "ANK"}},
        {"a choice outside the restriction is cut", {"IST", "ANK"}, "ANK,IZM", {"ANK"}},
    };
    // The list holds the branches both allowed and chosen. An empty list on either side sets no
    // limit from that side.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        allowBranches(c.allowed);
        TDDSet set(&sdm->DB(), &ui);
        set.eTableName = "SUBELER";
        set.eOrder = "SUBEID";
        ListController list(*sdm, &set);
        list.setBranchChoice(c.chosen);
        const Status s = list.refresh(0);
        ASSERT_TRUE(s) << s.error().toStdString();
        EXPECT_EQ(column(set, "SUBEKODU"), c.expected);
        // In every case countRows agrees with the rows the set loaded.
        EXPECT_EQ(list.countRows(), c.expected.size());
    }
}

TEST_P(ListControllerRows, ADayOfADateTimeColumnIsWholeAndTheCountIsTheServers)
{
    // Instants on both sides of each midnight check that 28 February covers 00:00:00 to 23:59:59
    // and nothing from the 27th or the 29th.
    for (const char *at : {"2024-02-27 23:59:00", "2024-02-28 00:00:00", "2024-02-28 18:30:00",
             "2024-02-28 23:59:59", "2024-02-29 00:00:00"})
        t->exec("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) VALUES (?,'A','B','x',0)",
            {t->db().dialect().toDatabase(QDateTime::fromString(at, "yyyy-MM-dd HH:mm:ss"))});
    TDDSet set(&sdm->DB(), &ui);
    set.eTableName = "MESAJ";
    set.eOrder = "TARIH";
    set.ePacketRecords = 1; // a list read a row at a time is still counted in full
    ListController list(*sdm, &set);
    list.setDateRange("TARIH", QDate(2024, 2, 28), QDate(2024, 2, 28));
    ASSERT_TRUE(list.refresh(0));
    EXPECT_EQ(list.countRows(), 3);
    // Of the five rows, the three on the 28th all stay although refresh is given a limit of two.
    ASSERT_TRUE(list.refresh(2));
    EXPECT_EQ(list.countRows(), 3) << "a narrowed list is never cut";
    list.clearDateRange();
    ASSERT_TRUE(list.refresh(2));
    // With the range cleared, the limit of two applies, and countRows reports those two rows, not
    // the table's five.
    EXPECT_EQ(list.countRows(), 2) << "a cut list counts what it may show";
    list.setDateRange("TARIH", QDate(2024, 2, 28), QDate(2024, 2, 28));

    // An unreadable Bool filter is refused with a message naming Evet/Hayır and leaves the earlier
    // conditions as they were, so the date range alone still gives three rows.
    ASSERT_TRUE(list.filterColumn("OKUNDU", "belki").error().contains("Evet/Hayır"));
    ASSERT_TRUE(list.refresh(0));
    EXPECT_EQ(list.countRows(), 3) << "a filter that cannot be read leaves the list alone";
}

TEST_P(ListControllerRows, ColumnValuesAreOfferedUnderTheOtherConditions)
{
    TDDSet set(&sdm->DB(), &ui);
    set.eTableName = "SUBELER";
    ListController list(*sdm, &set);
    ASSERT_TRUE(list.refresh(0));
    // 'I' matches codes starting with I, that is IST and IZM, and '%Şube' matches every name.
    ASSERT_TRUE(list.filterColumn("SUBEKODU", "I"));
    ASSERT_TRUE(list.filterColumn("SUBEADI", "%Şube"));
    ASSERT_TRUE(list.refresh(0));
    const Result<QVariantList> codes = list.distinctValues("SUBEKODU", 10);
    ASSERT_TRUE(codes) << codes.error().toStdString();
    // The SUBEKODU filter is left out when offering SUBEKODU values, so all three codes come back.
    // The SUBEADI values stay narrowed by that filter, which leaves two names.
    EXPECT_EQ(*codes, (QVariantList {"ANK", "IST", "IZM"})) << "its own filter is left out";
    const Result<QVariantList> names = list.distinctValues("SUBEADI", 10);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (QVariantList {"IST Şubesi", "IZM Şubesi"}));
    // The second argument caps how many values come back.
    EXPECT_EQ(list.distinctValues("SUBEADI", 1)->size(), 1);
}

TEST_P(ListControllerRows, TheTabStripIsNamedInTheUsersLanguage)
{
    ListController list(*sdm);
    const QString sql = "SELECT SUBEKODU FROM SUBELER ORDER BY SUBEKODU";
    // Captions from a statement are numbered &1 onwards after &0 HEPSI. The given list is used
    // only when the statement is empty, so &9 unused is ignored here.
    EXPECT_EQ(list.tabCaptions(sql, {"&9 unused"}),
        (QStringList {"&0 HEPSI", "&1 ANK", "&2 IST", "&3 IZM"}));
    // The given caption keeps its text, with the trailing blank trimmed. No statement and no list
    // give no tabs, and a failing statement gives none either.
    EXPECT_EQ(list.tabCaptions("", {"&1 5:: Beş "}), (QStringList {"&0 HEPSI", "&1 5:: Beş"}));
    EXPECT_TRUE(list.tabCaptions("", {}).isEmpty());
    EXPECT_TRUE(list.tabCaptions("SELECT NOPE FROM NOWHERE", {}).isEmpty());
    LoginState english = sdm->login();
    english.language = "ENGLISH";
    sdm->setLogin(english);
    // The all-rows caption follows the login language: ENGLISH gives &0 ALL.
    EXPECT_EQ(list.tabCaptions("", {"&1 X"}).value(0), "&0 ALL");
}

INSTANTIATE_ENGINES(ListControllerRows);

} // namespace
