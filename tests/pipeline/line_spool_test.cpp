/*
 * Tests the spool that keeps each workstation's unstored lines in a file, and the CaptureStation
 * name that picks the workstation. append numbers entries above both the last number handed out
 * and any number forgotten as stored. done and forgetStoredUpTo drop entries from the front, and
 * an emptied file keeps only a "#n" line so numbering goes on across runs. open takes a lock per
 * name and fails while another live program holds it, but takes over a lock left by a killed run.
 * Refused lines go to a separate rejected file with their reason and origin, and rejectedLines
 * reads them back.
 */
#include "pipeline/CaptureStation.h"
#include "pipeline/LineSpool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/file.h>

namespace {

// Each test gets a fresh temporary folder, and fileText reads the KAT1 spool file raw so a test
// can check its exact layout.
class LineSpoolTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/Spool"; }
    QByteArray fileText() const
    {
        QFile f(folder() + "/KAT1.spool");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(LineSpoolTest, EntriesSurviveTheProgramInOrderWithTheirNumbers)
{
    {
        LineSpool s(folder(), "KAT1");
        ASSERT_TRUE(s.open().ok());
        // append returns the entry's number, and the first entry of an empty spool gets 1.
        EXPECT_EQ(*s.append(true, false, "first line"), 1);
        // The tab and the trailing backslash must come back unchanged after the spool is reopened.
        EXPECT_EQ(*s.append(false, true, "second\tline\\"), 2);
        EXPECT_EQ(s.waiting(), 2);
    }
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    ASSERT_EQ(s.waiting(), 2);
    EXPECT_EQ(s.first()->number, 1);
    EXPECT_TRUE(s.first()->store);
    EXPECT_FALSE(s.first()->phoneCommand);
    EXPECT_EQ(s.first()->line, "first line");
    // done(1) drops the first waiting entry, so first() then returns the next one.
    s.done(1);
    EXPECT_EQ(s.first()->line, "second\tline\\");
    EXPECT_TRUE(s.first()->phoneCommand);
    s.done(1);
    EXPECT_EQ(s.waiting(), 0);
    EXPECT_EQ(fileText(), "#2\n") << "emptied, keeping the last number handed out";
    EXPECT_EQ(*s.append(true, false, "third"), 3);
}

TEST_F(LineSpoolTest, AnEntryCutShortByACrashIsIgnoredAndNotGluedToTheNext)
{
    QDir().mkpath(folder());
    QFile f(folder() + "/KAT1.spool");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A "#6" header, a complete entry 7 and a final entry with no newline, as a crash mid-write
    // leaves them. The cut entry is dropped, its number 8 is handed out again, and the new text
    // replaces it rather than being joined to it.
    f.write("#6\n7\tS\twhole\n8\tS\tcut sh");
    f.close();
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    ASSERT_EQ(s.waiting(), 1);
    EXPECT_EQ(s.first()->number, 7);
    EXPECT_EQ(*s.append(true, false, "next"), 8);
    EXPECT_EQ(fileText(), "#6\n7\tS\twhole\n8\tS\tnext\n");
}

TEST_F(LineSpoolTest, EntriesTheDatabaseHoldsAreForgotten)
{
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    for (int i = 0; i < 3; ++i)
        s.append(true, false, QString("line %1").arg(i));
    // forgetStoredUpTo drops the entries numbered up to the given one, here 1 and 2.
    s.forgetStoredUpTo(2);
    ASSERT_EQ(s.waiting(), 1);
    EXPECT_EQ(s.first()->number, 3);
    // Forgetting up to 40 when only 3 was handed out raises the numbering, so the next entry gets
    // 41.
    s.forgetStoredUpTo(40);
    EXPECT_EQ(s.waiting(), 0);
    EXPECT_EQ(*s.append(true, false, "x"), 41) << "numbers go on above the stored one";
}

TEST_F(LineSpoolTest, DoneEntriesAStepStillNeedsStayInTheFileUntilItLetsThemGo)
{
    {
        LineSpool s(folder(), "KAT1");
        ASSERT_TRUE(s.open().ok());
        // With keepDoneAbove(0), entries marked done stay in the file. keepDoneAbove(1) afterwards
        // still leaves both in it, as the next run finds them.
        s.keepDoneAbove(0);
        s.append(true, false, "first");
        s.append(true, false, "second");
        s.done(2);
        s.keepDoneAbove(1);
        EXPECT_EQ(s.waiting(), 0);
    }
    // The next run finds them, as entries the database already holds.
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    ASSERT_EQ(s.waiting(), 2);
    s.keepDoneAbove(0);
    s.forgetStoredUpTo(2);
    EXPECT_EQ(fileText(), "1\tS\tfirst\n2\tS\tsecond\n");
    // forgetStoredUpTo alone left both lines while the step kept them above 0. keepDoneAbove(2)
    // lets them go, and only the "#2" header with the last number remains.
    s.keepDoneAbove(2);
    EXPECT_EQ(fileText(), "#2\n");
    EXPECT_EQ(*s.append(true, false, "third"), 3);
}

TEST_F(LineSpoolTest, OneProgramAtATimeTakesAWorkstationsSpool)
{
    // The lock is per workstation name: a second LineSpool for KAT1 in the same folder fails while
    // the first holds it, but KAT2 opens.
    LineSpool first(folder(), "KAT1");
    ASSERT_TRUE(first.open().ok());
    LineSpool second(folder(), "KAT1");
    EXPECT_FALSE(second.open().ok());
    LineSpool other(folder(), "KAT2");
    EXPECT_TRUE(other.open().ok());
}

// A run killed at any moment leaves its lock in one of these states; only a live program's
// lock keeps the next run out.
TEST_F(LineSpoolTest, ALockLeftByAKilledRunIsTakenOverAndALiveOneIsNot)
{
    const struct
    {
        const char *what;
        QByteArray content; // what the lock file holds
        bool held;          // a live program has it open and locked
        bool takenOver;
    } cases[] = {
        {"killed between making the lock and writing its owner", "", false, true},
        {"killed in the middle of writing its owner", "99", false, true},
        {"a process of this machine that is gone",
         "999999999\nsantral\n" + QSysInfo::machineHostName().toUtf8() + "\n", false, true},
        {"a live program still writing its owner", "", true, false},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty folder holding only the lock file. The third case writes
        // a process number no process of this host has, together with the host's own name.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        const QString lockPath = folder() + "/KAT1.spool.lock";
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly)) << c.what;
        lock.write(c.content);
        lock.flush();
        // flock on the test's own open handle stands for a live program. Closing the file instead
        // leaves a lock nobody holds.
        if (c.held)
            ASSERT_EQ(flock(lock.handle(), LOCK_EX | LOCK_NB), 0) << c.what;
        else
            lock.close();
        LineSpool s(folder(), "KAT1");
        const Status opened = s.open();
        EXPECT_EQ(opened.ok(), c.takenOver) << c.what << ": " << opened.error().toStdString();
        if (!c.takenOver)
            EXPECT_TRUE(opened.error().contains("başka bir santral")) << c.what;
    }
}

TEST_F(LineSpoolTest, AFolderThatCannotBeWrittenIsSaidSoAndNotTakenForAnotherProgram)
{
    QDir().mkpath(dir.path());
    QFile plain(dir.path() + "/not-a-folder");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // /proc takes no new files, and the other path runs through a plain file. Either way the error
    // must say "yazılamıyor" and name the folder or its parent, never another program.
    const struct
    {
        const char *what;
        QString folder;
    } cases[] = {
        {"a file system that takes no files", "/proc/santral-spool-test/Spool"},
        {"a home whose spool path is a file", dir.path() + "/not-a-folder/Spool"},
    };
    for (const auto &c : cases) {
        LineSpool s(c.folder, "KAT1");
        const Status opened = s.open();
        ASSERT_FALSE(opened.ok()) << c.what;
        EXPECT_TRUE(opened.error().contains("yazılamıyor")) << c.what << ": "
                                                            << opened.error().toStdString();
        EXPECT_FALSE(opened.error().contains("başka bir santral")) << c.what;
        EXPECT_TRUE(opened.error().contains(QFileInfo(c.folder).path())
                    || opened.error().contains(c.folder))
            << "the message names the folder: " << opened.error().toStdString();
    }
}

TEST_F(LineSpoolTest, TheLastOwnerIsKeptBesideTheSpoolAndAFreshSpoolIsTold)
{
    {
        LineSpool s(folder(), "KAT1");
        ASSERT_TRUE(s.open().ok());
        // fresh() is true when no spool existed before. lastOwner is then empty, and firstUndone
        // is 1.
        EXPECT_TRUE(s.fresh());
        EXPECT_TRUE(s.lastOwner().isEmpty());
        EXPECT_EQ(s.firstUndone(), 1);
        // recordOwner keeps the owner text in a file beside the spool, and the next open returns
        // it through lastOwner.
        ASSERT_TRUE(s.recordOwner("otel-pc 123 0abc").ok());
        s.append(true, false, "a line");
    }
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    EXPECT_FALSE(s.fresh());
    EXPECT_EQ(s.lastOwner(), "otel-pc 123 0abc");
    // firstUndone is the number of the first waiting entry; once that entry is done, it is the
    // next number to be handed out, 2.
    EXPECT_EQ(s.firstUndone(), 1) << "the waiting line";
    s.done(1);
    EXPECT_EQ(s.firstUndone(), 2);
}

// The workstation name under which a home's capture program numbers its lines.
TEST(CaptureStation, EachHomeFolderHasANameOfItsOwnThatItKeeps)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a/Spool", b = dir.path() + "/b/Spool";
    // name takes the home's spool folder and the host name, and returns the host name, a dash and
    // a suffix kept in that home.
    const Result<QString> first = CaptureStation::name(a, "otel-pc");
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    EXPECT_TRUE(first->startsWith("otel-pc-")) << first->toStdString();
    EXPECT_EQ(*CaptureStation::name(a, "otel-pc"), *first) << "kept in the home folder";
    EXPECT_EQ(*CaptureStation::name(a, "renamed-pc"), *first) << "a renamed host keeps it";
    EXPECT_NE(*CaptureStation::name(b, "otel-pc"), *first) << "another home, another name";
    EXPECT_EQ(*CaptureStation::name(b, "otel-pc", "KAT1"), "KAT1") << "a chosen name wins";
    // An 80-character host name still yields a name of at most 50 characters.
    EXPECT_LE(CaptureStation::name(dir.path() + "/c", QString(80, 'h'))->size(), 50);

    // A home whose spool was named after the host keeps that name and its waiting lines.
    const QString old = dir.path() + "/old/Spool";
    QDir().mkpath(old);
    QFile spool(old + "/otel-pc.spool");
    ASSERT_TRUE(spool.open(QIODevice::WriteOnly));
    spool.write("#12\n13\tS\tline\n");
    spool.close();
    EXPECT_EQ(*CaptureStation::name(old, "otel-pc"), "otel-pc");

    const Result<QString> unwritable = CaptureStation::name("/proc/santral-test/Spool", "pc");
    ASSERT_FALSE(unwritable.ok());
    EXPECT_TRUE(unwritable.error().contains("yazılamıyor")) << unwritable.error().toStdString();
}

TEST_F(LineSpoolTest, RefusedLinesAreKeptOnceWithTheirReasonAndOriginAndReadBack)
{
    // A slash in the name becomes an underscore in the rejected file's name, as the last path
    // check shows, while the origin keeps "KAT/1" as given.
    LineSpool s(folder(), "KAT/1");
    ASSERT_TRUE(s.open().ok());
    const LineSpool::Entry e{5, true, false, "a\tline"};
    // A rejected line is written as time, reason, escaped line, origin station and origin number,
    // separated by tabs. An entry without an origin gets this spool's name and its own number.
    ASSERT_TRUE(s.reject(e, "no such column: NOTE", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
                    .ok());
    // keepRejection keeps the record just made, so the later withdrawRejection removes only the
    // record written after it.
    s.keepRejection();
    // The same entry refused again is not written a second time.
    ASSERT_TRUE(s.reject(e, "again", QDateTime::currentDateTime()).ok());
    // A line fed again keeps where it was first kept.
    const LineSpool::Entry fedAgain{9, true, false, "old", {"KAT2", 3}};
    // This entry carries its own origin, KAT2 and 3, which the record keeps instead of this
    // spool's name and the number 9.
    ASSERT_TRUE(s.reject(fedAgain, "still", QDateTime::currentDateTime()).ok());
    QFile f(s.rejectedPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    EXPECT_TRUE(text.startsWith(LineSpool::rejectedHeader()));
    EXPECT_TRUE(text.contains("2026-01-02 03:04:05\tno such column: NOTE\ta\\tline\tKAT/1\t5\n"));
    const QList<LineSpool::Entry> read = LineSpool::rejectedLines(text);
    ASSERT_EQ(read.size(), 2) << "the same line is kept once";
    EXPECT_EQ(read[0].line, "a\tline");
    EXPECT_EQ(read[0].origin.station, "KAT/1");
    EXPECT_EQ(read[0].origin.number, 5);
    EXPECT_TRUE(read[0].store);
    EXPECT_EQ(read[1].origin.station, "KAT2");
    EXPECT_EQ(read[1].origin.number, 3);
    EXPECT_TRUE(s.rejectedPath().endsWith("KAT_1.rejected"));

    // Its transaction failed: the line stays in the spool only.
    s.withdrawRejection();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(LineSpool::rejectedLines(f.readAll()).size(), 1);

    // Files of earlier versions carry no origin: their lines are new ones.
    const QList<LineSpool::Entry> old =
        LineSpool::rejectedLines(LineSpool::rejectedHeader() + "\n2026-01-02 03:04:05\tx\tline\n");
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old[0].line, "line");
    EXPECT_FALSE(old[0].origin.isSet());
}

TEST_F(LineSpoolTest, ALineFedAgainKeepsItsOriginInTheSpool)
{
    {
        LineSpool s(folder(), "KAT1");
        ASSERT_TRUE(s.open().ok());
        // append takes an optional origin, which is written with the entry and read back on the
        // next open.
        ASSERT_TRUE(s.append(true, false, "fed\tagain", {"KAT 2", 17}).ok());
    }
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    ASSERT_EQ(s.waiting(), 1);
    EXPECT_EQ(s.first()->line, "fed\tagain");
    EXPECT_EQ(s.first()->origin.station, "KAT 2");
    EXPECT_EQ(s.first()->origin.number, 17);
}

TEST(LineSpoolEscape, EveryLineComesBackAsItWas)
{
    // The set covers the empty string, a literal backslash-t that must not become a tab, a real
    // tab, CR, LF, a trailing backslash, Turkish letters and control bytes.
    for (const QString &line : {QString(), QString("plain"), QString("\\t is not a tab"),
                                QString("tab\tcr\rlf\n\\"), QString("İç Hat ğüşöç \x01\x7f")})
        EXPECT_EQ(LineSpool::unescape(LineSpool::escape(line)), line) << line.toStdString();
}

} // namespace
