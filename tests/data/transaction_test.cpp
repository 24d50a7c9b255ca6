/*
 * Tests Transaction, a scoped transaction on a TVarneloDB. Nested objects share one
 * connection-wide depth, an inner rollback undoes only its own work, and a Transaction that ends
 * without commit rolls back. After trustParts, inner parts set no savepoint, and a part that
 * cannot stand is reported through partUndone. While a transaction is open, a closed connection
 * refuses to reopen until the transaction ends.
 */
#include "data/TVarneloDB.h"
#include "data/Transaction.h"
#include "support/TestDatabase.h"

namespace {

class TransactionTest : public EngineTest
{
protected:
    int rows() { return t->scalar("SELECT COUNT(*) FROM ODALAR").toInt(); }
    // The statement runs on the same connection, so it joins whatever transaction is open.
    bool insert(const QString &room)
    {
        QSqlQuery q(t->db().database());
        q.prepare("INSERT INTO ODALAR (ODANO) VALUES (?)");
        q.addBindValue(room);
        return q.exec();
    }
};

// The inner rollback undoes 102 only. 101 and 103 are kept, so two rows remain and the depth
// returns to 0.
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

TEST_P(TransactionTest, TrustedPartsSetNoSavepointAndAskForTheWorkAgainWhenOneCannotStand)
{
    QStringList statements;
    // Every statement the connection runs is collected, so the test can check afterwards that no
    // savepoint was ever set.
    t->db().setTrace([&statements](const QString &sql) { statements << sql; });
    const auto add = [this](const QString &room) {
        return t->db().run("INSERT INTO ODALAR (ODANO) VALUES (?)", {room}).ok();
    };
    {
        Transaction outer(t->db());
        outer.trustParts();
        {
            Transaction part(t->db());
            ASSERT_TRUE(part.begun());
            ASSERT_TRUE(add("101"));
            EXPECT_TRUE(part.commit().ok());
        }
        EXPECT_FALSE(outer.partUndone());
        {
            Transaction part(t->db());
            // A part whose statement fails cannot undo itself alone on the server, so the whole
            // outer transaction has to be rolled back and the work asked for again.
            EXPECT_FALSE(add("101")) << "the key is taken";
            // The server took nothing after the failure, so the part cannot stand; SQLite
            // undid only the statement.
            EXPECT_EQ(part.commit().ok(), GetParam() == Dialect::Engine::Sqlite);
        }
        EXPECT_EQ(outer.partUndone(), GetParam() != Dialect::Engine::Sqlite);
        {
            Transaction part(t->db());
            EXPECT_EQ(add("102"), GetParam() == Dialect::Engine::Sqlite)
                << "the server refuses everything after a failure";
            EXPECT_TRUE(part.rollback());
        }
        EXPECT_TRUE(outer.partUndone()) << "a trusted part cannot undo itself alone";
        EXPECT_TRUE(outer.rollback());
    }
    EXPECT_FALSE(statements.join('\n').contains("SAVEPOINT")) << statements.join('\n').toStdString();
    EXPECT_FALSE(t->db().partsTrusted()) << "only until the transaction ends";
    EXPECT_FALSE(t->db().partUndone());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(t->db().transactionDepth(), 0);
}

// The Transaction leaves scope without commit, so its insert is rolled back.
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
    // Reopening is refused with ErrorKind::Outage while the transaction is open. Commit then fails
    // and ends it, after which open succeeds and the insert is gone.
    const Status reopened = t->db().open();
    EXPECT_FALSE(reopened.ok()) << "a statement now would write outside the transaction";
    EXPECT_EQ(reopened.kind(), ErrorKind::Outage);
    EXPECT_FALSE(tx.commit().ok());
    EXPECT_TRUE(t->db().open().ok()) << "the transaction has ended";
    EXPECT_EQ(rows(), 0);
}

INSTANTIATE_ENGINES(TransactionTest);

} // namespace
