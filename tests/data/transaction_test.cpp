#include "data/Transaction.h"
#include "support/TestDatabase.h"

namespace {

class TransactionTest : public EngineTest
{
protected:
    int rows() { return t->scalar("SELECT COUNT(*) FROM ODALAR").toInt(); }
    bool insert(const QString &room)
    {
        QSqlQuery q(t->db().database());
        q.prepare("INSERT INTO ODALAR (ODANO) VALUES (?)");
        q.addBindValue(room);
        return q.exec();
    }
};

TEST_P(TransactionTest, ANestedFailureUndoesOnlyItself)
{
    {
        Transaction outer(t->db());
        ASSERT_TRUE(outer.begun()) << outer.error().toStdString();
        ASSERT_TRUE(insert("101"));
        {
            Transaction inner(t->db());
            ASSERT_TRUE(inner.begun()) << inner.error().toStdString();
            EXPECT_FALSE(inner.outermost());
            ASSERT_TRUE(insert("102"));
            EXPECT_FALSE(insert("102")) << "the key is taken: the statement fails";
            EXPECT_TRUE(inner.rollback());
        }
        {
            Transaction inner(t->db());
            ASSERT_TRUE(insert("103"));
            ASSERT_TRUE(inner.commit().ok());
        }
        ASSERT_TRUE(outer.commit().ok());
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ODALAR WHERE ODANO='102'").toInt(), 0);
    EXPECT_EQ(t->db().transactionDepth(), 0);
}

TEST_P(TransactionTest, WorkNotCommittedIsRolledBack)
{
    {
        Transaction tx(t->db());
        ASSERT_TRUE(insert("101"));
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(t->db().transactionDepth(), 0);
}

TEST_P(TransactionTest, AConnectionLostInsideATransactionIsNotReopenedUntilItEnds)
{
    Transaction tx(t->db());
    ASSERT_TRUE(insert("101"));
    t->db().close(); // as the executor does when the server went away
    const Status reopened = t->db().open();
    EXPECT_FALSE(reopened.ok()) << "a statement now would write outside the transaction";
    EXPECT_EQ(reopened.kind(), ErrorKind::Outage);
    EXPECT_FALSE(tx.commit().ok());
    EXPECT_TRUE(t->db().open().ok()) << "the transaction has ended";
    EXPECT_EQ(rows(), 0);
}

INSTANTIATE_ENGINES(TransactionTest);

} // namespace
