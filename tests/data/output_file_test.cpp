/*
 * Tests OutputFile, which writes into a part file and replaces the target only on commit. Whether
 * a run commits, discards, is simply destroyed or is killed, the target keeps either its old bytes
 * or the whole new ones, and it keeps its permissions. A library may write the part by its path,
 * setOwnerOnly removes group and other read, and an unwritable place fails open with a message
 * naming the path and creates no folder. open() comes before device() or partPath() is used, and
 * commit() after a failed open also fails.
 */
#include "data/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as a marker text instead of empty bytes, so a missing
    // file never matches an expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

QStringList filesIn(const QString &dir)
{
    // Hidden entries are listed too, so no leftover file escapes the count below.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// However a run ends, the file of that name is the earlier one or the whole new one.
TEST(OutputFileTest, TheOldFileStaysUntilTheNewOneIsComplete)
{
    // The ways a run can end: commit, explicit discard, destruction with neither call, or SIGKILL
    // in a child process.
    enum class End { Committed, Discarded, Dropped, Killed };
    const struct
    {
        const char *name;
        End end;
        QByteArray expected;
        bool partMayStay;
    } cases[] = {
        {"committed", End::Committed, "yeni rapor\n", false},
        {"discarded after a failure", End::Discarded, "eski rapor\n", false},
        {"dropped without a word", End::Dropped, "eski rapor\n", false},
        // A killed process cannot clean up after itself.
        {"killed while writing", End::Killed, "eski rapor\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Rapor.txt");
        writeFile(path, "eski rapor\n");
        // This set of rights (owner read/write plus group read) is not the default one, so the
        // check below proves the replacement carried it over.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

        if (c.end == End::Killed) {
            // The kill happens in a forked child so the test process survives. The child writes
            // part of the text and flushes it so the part really holds bytes when it dies.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                OutputFile out(path);
                if (out.open().ok()) {
                    out.device()->write("yeni ");
                    static_cast<QFile *>(out.device())->flush();
                }
                raise(SIGKILL);
                // _exit runs only if the signal did not end the child, and the WIFSIGNALED check
                // below would then fail.
                _exit(3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            OutputFile out(path);
            ASSERT_TRUE(out.open().ok());
            out.device()->write("yeni rapor\n");
            // The written bytes are still in the part, so the target reads the old text until the
            // run ends.
            EXPECT_EQ(readAll(path), "eski rapor\n") << "nothing shows before the end";
            if (c.end == End::Committed)
                ASSERT_TRUE(out.commit().ok());
            else if (c.end == End::Discarded)
                out.discard();
        }
        EXPECT_EQ(readAll(path), c.expected);
        // 0x7077 keeps Qt's owner, group and other bits and drops the user bits, which only mirror
        // the owner's for the current user.
        EXPECT_EQ(QFile::permissions(path) & 0x7077,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
            << "a replaced file keeps its rights";
        // A killed run may leave its part beside the file, never in its place.
        const QStringList files = filesIn(dir.path());
        const QStringList parts = files.filter(QRegularExpression("^Rapor\\.txt\\..*\\.part$"));
        // Exactly one file besides any parts, which is the target itself.
        EXPECT_EQ(files.size() - parts.size(), 1) << files.join(' ').toStdString();
        // Only the killed case is allowed to leave a part behind.
        EXPECT_TRUE(parts.isEmpty() || c.partMayStay) << files.join(' ').toStdString();
    }
}

TEST(OutputFileTest, NewFilesLibrariesWritingByNameAndFailures)
{
    QTemporaryDir dir;
    // A library that opens the file by its name writes the part.
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir("Yeni"));
        OutputFile out(dir.filePath("Yeni/Liste.xlsx"));
        ASSERT_TRUE(out.open().ok());
        writeFile(out.partPath(), "kitap");
        ASSERT_TRUE(out.commit().ok());
        EXPECT_EQ(readAll(dir.filePath("Yeni/Liste.xlsx")), "kitap");
        // Without setOwnerOnly, the new file is readable by others.
        EXPECT_TRUE(QFile::permissions(dir.filePath("Yeni/Liste.xlsx")) & QFile::ReadOther);
    }
    {
        OutputFile out(dir.filePath("Database.ini"));
        // setOwnerOnly is called before open, so the part already has owner-only rights when it is
        // made.
        out.setOwnerOnly(true);
        ASSERT_TRUE(out.open().ok());
        out.device()->write("[SQL Server Params]\r\n");
        ASSERT_TRUE(out.commit().ok());
        EXPECT_FALSE(QFile::permissions(dir.filePath("Database.ini"))
                     & (QFile::ReadGroup | QFile::ReadOther));
    }
    // A place that cannot be written is named in the message; no folder is made for it.
    for (const QString &path : {QStringLiteral("/proc/rapor.txt"), dir.filePath("Yok/r.txt")}) {
        // /proc accepts no new files, and Yok is a folder that does not exist and must not be
        // created.
        OutputFile out(path);
        const Status s = out.open();
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().startsWith(path + " yazılamadı")) << s.error().toStdString();
        // commit after a failed open reports failure instead of creating the target.
        EXPECT_FALSE(out.commit().ok());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Yok")));
}

} // namespace
