/*
 * Tests the branch SQL conditions. First the static builders BranchListCondition and BranchFilter
 * are checked as plain text. Then, for each engine, conditions run against SUBELER rows seeded in
 * SetUp, and the pick dialogs are driven through a scripted interface. Each pick call takes its
 * answer from the interface's `picks` queue, so answers are enqueued before the call.
 */
#include "support/RoutinesFixture.h"

namespace {

TEST(BranchConditions, BranchListConditionQuotesEachCode)
{
    // Empty items and a trailing space are dropped, a quote inside a code is doubled, and a list
    // with no codes yields " 1=1 ".
    const struct
    {
        const char *list;
        const char *condition;
    } cases[] = {
        {",IST,ANK,",
         " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('IST','ANK') )) "},
        {"IST", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('IST') )) "},
        {",IST,,ANK, ",
         " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('IST','ANK') )) "},
        {",O'B,", " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('O''B') )) "},
        {"", " 1=1 "},
        {",,", " 1=1 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Branches::BranchListCondition(c.list), c.condition) << c.list;
}

TEST(BranchConditions, TheListFormFilterFollowsTheLoginBranch)
{
    EXPECT_EQ(Branches::BranchFilter("3"), " (SUBEID=3 OR SUBEID IS NULL OR SUBEID=0) ");
    EXPECT_EQ(Branches::BranchFilter(""), " 1=1 ");
    // A login branch that is not a plain number never enters the SQL; it gives the match-all
    // condition.
    EXPECT_EQ(Branches::BranchFilter("1 OR 1=1"), " 1=1 ");
}

class BranchesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Built after EngineTest::SetUp, because the fixture needs the engine fixture's `t`.
        r = std::make_unique<RoutinesFixture>(*t);
        const struct
        {
            int id;
            const char *code;
            // A QVariant, so IZM's name can be stored as a null string.
            QVariant name;
        } branches[] = {{1, "IST", "İstanbul"},
                        {2, "ANK", "Ankara"},
                        {3, "IZM", QVariant(QMetaType(QMetaType::QString))}};
        for (const auto &b : branches)
            t->exec("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (?, ?, ?)",
                    {b.id, b.code, b.name});
    }
    // Returns the SUBEKODU of each row the condition selects, ordered so results compare as fixed
    // lists.
    QStringList matching(const QString &condition)
    {
        QStringList out;
        QSqlQuery q = t->exec("SELECT SUBEKODU FROM SUBELER WHERE " + condition
                              + " ORDER BY SUBEKODU");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    std::unique_ptr<RoutinesFixture> r;
};

TEST_P(BranchesTest, ConditionsSelectTheRowsOfTheirCodes)
{
    EXPECT_EQ(matching(Branches::BranchListCondition(",IST,ANK,")), QStringList({"ANK", "IST"}));
    EXPECT_EQ(matching(Branches::BranchListCondition("")).size(), 3);

    // USER-like rows: SUBEKODU stands in for a comma list field of each row.
    t->exec("UPDATE SUBELER SET SUBEADI=',IST,ANK,' WHERE SUBEID=1");
    t->exec("UPDATE SUBELER SET SUBEADI=',IZM,' WHERE SUBEID=2");
    const QString condition = r->branches.CodeListCondition("IST,XX", "SUBEADI");
    EXPECT_EQ(matching(condition), QStringList({"IST", "IZM"}))
        << "a row whose list holds a code, or whose list is empty";
    // SUBEID=2 is ANK, which the condition excludes, so an empty result shows the condition is not
    // split by AND precedence.
    EXPECT_EQ(matching("SUBEID=2 AND " + condition), QStringList())
        << "the condition holds together behind an AND";
    // No codes gives an empty string, not " 1=1 ".
    EXPECT_EQ(r->branches.CodeListCondition("", "SUBEADI"), "");
}

TEST_P(BranchesTest, PickCodesTicksTheListedCodesAndAnswersTheTickedOnes)
{
    const QString sql = "SELECT SUBEKODU FROM SUBELER ORDER BY SUBEKODU";
    struct Case
    {
        const char *why;
        QString list;
        std::optional<QStringList> picked;
        QStringList ticked;
        QString answer;
    };
    // nullopt stands for cancel. The answer follows the query's order rather than the pick's
    // (IZM,ANK becomes ",ANK,IZM,"), and an empty pick answers "" rather than ",,".
    const Case cases[] = {
        {"OK with two ticked", ",IST,", QStringList{"IZM", "ANK"}, {"IST"}, ",ANK,IZM,"},
        {"OK with nothing ticked", ",IST,ANK,", QStringList{}, {"ANK", "IST"}, ""},
        {"cancel keeps the list", ",IST,", std::nullopt, {"IST"}, ",IST,"},
        {"a list without outer commas", "IST,ANK", QStringList{"IST"}, {"ANK", "IST"},
         ",IST,"},
    };
    for (const Case &c : cases) {
        // One queued answer is used per PickCodes call.
        t->ui().picks.enqueue(c.picked);
        EXPECT_EQ(r->branches.PickCodes(sql, c.list), c.answer) << c.why;
        EXPECT_EQ(t->ui().lastPickChecked, c.ticked) << c.why;
    }
    // Each of the four calls showed one pick titled "Liste".
    EXPECT_EQ(t->ui().texts("pick"), QStringList(4, "Liste"));
}

TEST_P(BranchesTest, PickBranchesOffersOnlyTheUsersBranches)
{
    t->ui().picks.enqueue(QStringList{});
    r->branches.PickBranches("");
    QStringList offered;
    for (const auto &item : t->ui().lastPickItems)
        offered << item.code + "=" + item.caption;
    // Each caption is the code, a space and the name, so IZM's null name leaves a trailing space.
    EXPECT_EQ(offered, QStringList({"ANK=ANK Ankara", "IST=IST İstanbul", "IZM=IZM "}));

    // With allowed branches set, only those codes are offered, in order.
    r->allowedBranches = {"IST", "IZM"};
    t->ui().picks.enqueue(QStringList{"IZM"});
    EXPECT_EQ(r->branches.PickBranches(",IST,"), ",IZM,");
    ASSERT_EQ(t->ui().lastPickItems.size(), 2);
    EXPECT_EQ(t->ui().lastPickItems[0].code, "IST");
    EXPECT_EQ(t->ui().lastPickItems[1].code, "IZM");
}

} // namespace

INSTANTIATE_ENGINES(BranchesTest);
