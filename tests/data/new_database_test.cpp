/*
 * Tests createNewDatabase. A new SQLite file gets every table, column and view that Schema
 * describes, and a second call on the same path is refused without changing the file or its
 * folder. The new file denies all group and other access, and a parent path that is a plain file
 * makes the call fail and leaves nothing behind. An empty PostgreSQL database is filled once and
 * refused the next time. Each result is opened through TVarneloDB and compared with
 * Schema::tables() and Schema::views().
 */
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every table and column of the description, as the engine reports them.
void expectWholeSchema(TVarneloDB &db)
{
    // Each table is asserted to exist before its columns are read, so a missing table stops the
    // check instead of failing once per column. Column names are compared without letter case
    // because the engine may report them in another case.
    for (const TableDef &t : Schema::tables()) {
        ASSERT_TRUE(db.dialect().tableExists(db.database(), t.name)) << t.name.toStdString();
        const QStringList have = db.dialect().columnNames(db.database(), t.name);
        for (const ColumnDef &c : t.columns)
            EXPECT_TRUE(have.contains(c.name, Qt::CaseInsensitive))
                << t.name.toStdString() << "." << c.name.toStdString();
    }
    // Views are only required to exist, so tableExists is the whole check for them.
    for (const ViewDef &v : Schema::views())
        EXPECT_TRUE(db.dialect().tableExists(db.database(), v.name)) << v.name.toStdString();
}

TEST(NewDatabaseTest, AFileGetsTheWholeSchemaAndAnExistingFileIsLeftAlone)
{
    QTemporaryDir dir;
    ConnectionSettings s;
    // The DB folder does not exist yet, so the call must create it as well as the file.
    s.filePath = dir.filePath("DB/Yeni.db");
    ASSERT_TRUE(createNewDatabase(s));
    {
        // The inner scope closes this connection before the file is read and the second create is
        // tried.
        TVarneloDB db("new_db_check");
        db.BuildConnectionString(s);
        ASSERT_TRUE(db.open());
        expectWholeSchema(db);
    }
    // The bytes are captured after the first run so the refused second run can be shown to have
    // written nothing.
    const QByteArray before = [&] {
        QFile f(s.filePath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const Status again = createNewDatabase(s);
    EXPECT_FALSE(again);
    EXPECT_TRUE(again.error().startsWith("Dosya zaten var"));
    QFile f(s.filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Only the database file is left in the folder, so the refused run left no temporary or part
    // file beside it.
    EXPECT_EQ(QDir(dir.filePath("DB")).entryList(QDir::Files), QStringList{"Yeni.db"});
}

// The file holds the users' password hashes, like Database.ini holds the server's password.
TEST(NewDatabaseTest, ANewFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    ConnectionSettings s;
    s.filePath = dir.filePath("Yeni.db");
    ASSERT_TRUE(createNewDatabase(s));
    // Every group and other bit (read, write and execute) must be clear, while the owner keeps
    // read.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(s.filePath) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(s.filePath) & QFile::ReadOwner);
}

TEST(NewDatabaseTest, AFolderThatCannotBeMadeLeavesNothingBehind)
{
    QTemporaryDir dir;
    // A plain file with the name the path needs as a folder makes creating that folder fail.
    QFile blocker(dir.filePath("dosya"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConnectionSettings s;
    s.filePath = dir.filePath("dosya/alt/Yeni.db");
    const Status st = createNewDatabase(s);
    EXPECT_FALSE(st);
    EXPECT_FALSE(st.error().isEmpty());
    // The temporary dir holds only the blocker afterwards, so the failed run made no folder, file
    // or part.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"dosya"});
}

TEST(NewDatabaseTest, AnEmptyServerDatabaseGetsTheWholeSchemaOnce)
{
    // Without a configured server the test is skipped locally, but it fails when CI is "true" so a
    // missing server there is not hidden.
    if (!TestDatabase::postgresConfigured()) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << "PostgreSQL test server not configured";
        GTEST_SKIP() << "PostgreSQL test server not configured";
    }
    // withSchema false gives a server database with no tables, which is the case createNewDatabase
    // accepts.
    TestDatabase empty(Dialect::Engine::Postgres, /*withSchema=*/false);
    ASSERT_TRUE(empty.ok()) << empty.error().toStdString();
    ASSERT_TRUE(createNewDatabase(empty.settings()));
    expectWholeSchema(empty.db());

    // The second run finds the tables the first one made and is refused with the not-empty
    // message.
    const Status again = createNewDatabase(empty.settings());
    EXPECT_FALSE(again);
    EXPECT_TRUE(again.error().startsWith("Veritabanı boş değil")) << again.error().toStdString();
}

} // namespace
