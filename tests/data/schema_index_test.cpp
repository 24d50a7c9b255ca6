#include "data/ParamStore.h"
#include "data/SchemaUpgrade.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class SchemaIndexTest : public EngineTest
{
protected:
    bool hasIndex(const QString &name)
    {
        const QString sql = t->engine() == Dialect::Engine::Sqlite
                                ? "SELECT 1 FROM sqlite_master WHERE type = 'index' "
                                  "AND lower(name) = lower(?)"
                                : "SELECT 1 FROM pg_indexes WHERE indexname = lower(?)";
        QSqlQuery q = t->exec(sql, {name});
        return q.next();
    }

    // The plan the server makes for a search by a number's start, a full read forbidden.
    QString searchPlan()
    {
        t->exec("SET enable_seqscan = off");
        QSqlQuery q = t->exec("EXPLAIN SELECT * FROM SANTRAL WHERE ARANANNO LIKE '0212%'");
        QString plan;
        while (q.next())
            plan += q.value(0).toString() + '\n';
        return plan;
    }
};

TEST_P(SchemaIndexTest, ANumberSearchedByItsStartHasItsIndex)
{
    for (const char *index : {"IX_SANTRAL_ARANANNO", "IX_SANTARV_ARANANNO"})
        EXPECT_TRUE(hasIndex(index)) << index;
    // The server's collation is not byte order: without its pattern ordering the index could
    // not serve LIKE, and a search would read every call.
    if (t->engine() == Dialect::Engine::Postgres)
        EXPECT_TRUE(searchPlan().contains("ix_santral_arananno")) << searchPlan().toStdString();
}

TEST_P(SchemaIndexTest, AnOlderDatabaseGetsTheIndexOnceAndKeepsOneMadeAlready)
{
    ParamStore params(&t->db(), &t->ui(), &t->home());
    t->exec("DROP INDEX " + t->db().dialect().quoteIdentifier("IX_SANTRAL_ARANANNO"));
    ASSERT_FALSE(hasIndex("IX_SANTRAL_ARANANNO"));

    SchemaUpgrade upgrade(t->db(), params, &t->ui());
    upgrade.EnsureIndex("SANTRAL", "IX_SANTRAL_ARANANNO");
    // The archive's index was there: the step passes over it without a failure.
    upgrade.EnsureIndex("SANTARV", "IX_SANTARV_ARANANNO");

    EXPECT_TRUE(hasIndex("IX_SANTRAL_ARANANNO"));
    EXPECT_EQ(params.ReadParam("Guncelleme YeniIndeksler", "IX_SANTRAL_ARANANNO Eklendi", "0"),
              "1");
    EXPECT_EQ(params.ReadParam("Guncelleme YeniIndeksler", "IX_SANTARV_ARANANNO Eklendi", "0"),
              "1");
    // Marked done, the step is not tried again: an index an administrator dropped stays so.
    t->exec("DROP INDEX " + t->db().dialect().quoteIdentifier("IX_SANTRAL_ARANANNO"));
    upgrade.EnsureIndex("SANTRAL", "IX_SANTRAL_ARANANNO");
    EXPECT_FALSE(hasIndex("IX_SANTRAL_ARANANNO"));
}

INSTANTIATE_ENGINES(SchemaIndexTest);

} // namespace
