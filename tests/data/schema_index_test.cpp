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

    // The plan the server makes for `sql`, a full read forbidden.
    QString plan(const QString &sql)
    {
        t->exec("SET enable_seqscan = off");
        QSqlQuery q = t->exec("EXPLAIN " + sql);
        QString plan;
        while (q.next())
            plan += q.value(0).toString() + '\n';
        return plan;
    }

    QString quoted(const QString &name) { return t->db().dialect().quoteIdentifier(name); }
};

// The indexes a list's searches need, each closed by the key so that a page's keys are
// read from the index alone; the ones they replaced are gone.
const struct
{
    const char *table, *index, *replaced, *keys;
} kListIndexes[] = {
    {"SANTRAL", "IX_SANTRAL_ARANANNO_NO", "IX_SANTRAL_ARANANNO",
     "SELECT NO FROM SANTRAL WHERE ARANANNO LIKE '0212%' ORDER BY NO LIMIT 101"},
    {"SANTRAL", "IX_SANTRAL_ICHAT_NO", "IX_SANTRAL_ICHAT",
     "SELECT NO FROM SANTRAL WHERE ICHAT = '101' AND TARIH BETWEEN '2024-03-01' AND "
     "'2024-03-02' ORDER BY NO LIMIT 101"},
    {"SANTARV", "IX_SANTARV_ARANANNO_NO", "IX_SANTARV_ARANANNO", nullptr},
    {"SANTARV", "IX_SANTARV_ICHAT_NO", "IX_SANTARV_ICHAT", nullptr},
};

TEST_P(SchemaIndexTest, AListsSearchesHaveIndexesHoldingTheKey)
{
    for (const auto &c : kListIndexes) {
        SCOPED_TRACE(c.index);
        EXPECT_TRUE(hasIndex(c.index));
        EXPECT_FALSE(hasIndex(c.replaced));
        // The server's collation is not byte order: without its pattern ordering the index
        // could not serve LIKE, and a search would read every call; without the key in it
        // every matching call would be read to sort out a page's keys.
        if (t->engine() == Dialect::Engine::Postgres && c.keys) {
            const QString p = plan(c.keys);
            EXPECT_TRUE(p.contains("Index Only Scan using " + QString(c.index).toLower()))
                << p.toStdString();
        }
    }
}

TEST_P(SchemaIndexTest, AnOlderDatabaseGetsTheIndexesOnceAndKeepsOnesMadeAlready)
{
    ParamStore params(&t->db(), &t->ui(), &t->home());
    // The calls as an older program made them; the archive had its new indexes already.
    for (const auto &c : kListIndexes)
        if (QString(c.table) == "SANTRAL") {
            t->exec("DROP INDEX " + quoted(c.index));
            t->exec("CREATE INDEX " + quoted(c.replaced) + " ON SANTRAL (ICHAT)");
        }

    SchemaUpgrade(t->db(), params, &t->ui()).run();

    for (const auto &c : kListIndexes) {
        SCOPED_TRACE(c.index);
        EXPECT_TRUE(hasIndex(c.index));
        EXPECT_FALSE(hasIndex(c.replaced)) << "it would slow every insert for nothing";
        EXPECT_EQ(
            params.ReadParam("Guncelleme YeniIndeksler", QString(c.index) + " Eklendi", "0"),
            "1");
    }
    // Marked done, the step is not tried again: an index an administrator dropped stays so.
    t->exec("DROP INDEX " + quoted("IX_SANTRAL_ARANANNO_NO"));
    SchemaUpgrade(t->db(), params, &t->ui()).run();
    EXPECT_FALSE(hasIndex("IX_SANTRAL_ARANANNO_NO"));
}

INSTANTIATE_ENGINES(SchemaIndexTest);

} // namespace
