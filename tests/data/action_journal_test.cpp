/*
 * Tests the journal writer against a temporary home folder and a clock the test controls. Each
 * entry is expected in a file's "Liste" section, keyed by date-time plus a two-digit number. The
 * tests also check that entries in the same second never overwrite each other and that a file
 * removed between writes is started again. They cover the statement journal's file name and value,
 * and that a writer killed mid-write keeps every earlier entry. Tests move time by assigning to
 * the fixture's `now`, which the clock reads on every call.
 */
#include "data/ActionJournal.h"
#include "data/HomeFolder.h"
#include "data/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ActionJournalTest : public testing::Test
{
protected:
    // Loads the named journal through the journal's own path. EXPECT rather than ASSERT, so a
    // failed load is reported but the IniFile is still returned.
    IniFile read(const QString &name)
    {
        IniFile ini(journal.filePath(name));
        EXPECT_TRUE(ini.load());
        return ini;
    }
    QTemporaryDir dir;
    HomeFolder home{dir.path()};
    // A leap day two seconds before midnight, so adding two seconds rolls the key over to
    // "01.03.2024 00:00:00".
    QDateTime now{QDate(2024, 2, 29), QTime(23, 59, 58)};
    // Captures `this` and reads `now` at each call, so a later assignment to `now` changes the
    // time of later entries.
    Clock clock = [this] { return now; };
    // Members are built in declaration order: dir, then home on dir's path, then the journal on
    // home and clock.
    ActionJournal journal{home, clock};
};

TEST_F(ActionJournalTest, EntriesAreKeyedByDateTimeAndANumberFromTenToNinetyEight)
{
    ASSERT_TRUE(journal.JournalAction("SANTRAL.ACT", "ALI: SANTRALI AçTı"));
    const IniFile ini = read("SANTRAL.ACT");
    EXPECT_EQ(ini.sections(), QStringList{"Liste"});
    const QStringList keys = ini.keys("Liste");
    ASSERT_EQ(keys.size(), 1);
    // The key must read "dd.MM.yyyy hh:mm:ss (NN)", with the fixed clock's time and a two-digit
    // number captured for the range check.
    const QRegularExpression form("^29\\.02\\.2024 23:59:58 \\((\\d\\d)\\)$");
    const QRegularExpressionMatch m = form.match(keys[0]);
    ASSERT_TRUE(m.hasMatch()) << keys[0].toStdString();
    EXPECT_GE(m.captured(1).toInt(), 10);
    EXPECT_LE(m.captured(1).toInt(), 98);
    EXPECT_EQ(ini.value("Liste", keys[0]), "ALI: SANTRALI AçTı");
}

TEST_F(ActionJournalTest, EntriesOfOneSecondNeverReplaceEachOther)
{
    // More entries than there are numbers in the range.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(journal.JournalAction("15.02.2001.SNT", QString::number(i)));
    now = now.addSecs(2);
    journal.JournalAction("15.02.2001.SNT", "sonraki");
    const IniFile ini = read("15.02.2001.SNT");
    const QStringList keys = ini.keys("Liste");
    ASSERT_EQ(keys.size(), 121);
    // The file's key order must match the order of writing, even though the numbers are not
    // sequential.
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(ini.value("Liste", keys[i]), QString::number(i)) << "in the order written";
    // The entry written after the clock moved carries the new day's time.
    EXPECT_TRUE(keys.last().startsWith("01.03.2024 00:00:00 ("));
}

TEST_F(ActionJournalTest, AJournalRemovedWhileWrittenIsStartedAgainWithItsSection)
{
    // The line log stays open between lines; another journal written between them and a
    // removed file must still each get their entries.
    ASSERT_TRUE(journal.JournalAction("01.03.2024.SNT", "birinci"));
    ASSERT_TRUE(journal.JournalAction("SANTRAL.ACT", "arada"));
    ASSERT_TRUE(journal.JournalAction("01.03.2024.SNT", "ikinci"));
    // The file disappears while the journal may still hold it open from the previous write.
    ASSERT_TRUE(QFile::remove(journal.filePath("01.03.2024.SNT")));
    // This write must recreate the file, with the "Liste" section and only the new entry.
    ASSERT_TRUE(journal.JournalAction("01.03.2024.SNT", "üçüncü"));
    const IniFile ini = read("01.03.2024.SNT");
    EXPECT_EQ(ini.sections(), QStringList{"Liste"});
    const QStringList keys = ini.keys("Liste");
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(ini.value("Liste", keys[0]), "üçüncü");
    // The journal written in between still got its one entry.
    EXPECT_EQ(read("SANTRAL.ACT").keys("Liste").size(), 1);
}

TEST_F(ActionJournalTest, TheStatementJournalNamesTheProgramDateProgramAndUser)
{
    // The statement's newline becomes a space in the stored value, and the file is named "SQL"
    // followed by the given date as dd.MM.yyyy.
    ASSERT_TRUE(journal.JournalStatement(QDate(2024, 2, 27), "ALI",
                                         "DELETE FROM SANTRAL\nWHERE X='1'"));
    const IniFile ini = read("SQL27.02.2024");
    ASSERT_EQ(ini.keys("Liste").size(), 1);
    EXPECT_EQ(ini.value("Liste", ini.keys("Liste")[0]),
              " Program : " + QCoreApplication::applicationFilePath()
                  + " Kullanıcı : ALI \"DELETE FROM SANTRAL WHERE X='1'\"");
}

TEST_F(ActionJournalTest, AWriterKilledAtAnyMomentLeavesEveryEarlierEntry)
{
    const QString path = journal.filePath("SANTRAL.ACT");
    // The child writes numbered entries in an endless loop and never leaves it; only the parent's
    // SIGKILL ends it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0;; ++i)
            journal.JournalAction("SANTRAL.ACT", QString::number(i));
    }
    // Wait until the writer is well under way, then kill it in the middle of whatever it
    // is doing.
    int seen = 0;
    // Polls every 2 ms until 200 entries are readable; a load that fails mid-write just leaves
    // `seen` unchanged.
    while (seen < 200) {
        // With WNOHANG, waitpid answers 0 while the child still runs; anything else means it ended
        // on its own.
        ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the writer stopped by itself";
        QThread::usleep(2000);
        IniFile probe(path);
        if (probe.load())
            seen = int(probe.keys("Liste").size());
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const IniFile ini = read("SANTRAL.ACT");
    const QStringList keys = ini.keys("Liste");
    // Everything seen before the kill must survive, and each value must equal its index, so no
    // entry is missing or partly written.
    ASSERT_GE(keys.size(), seen);
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_EQ(ini.value("Liste", keys[i]), QString::number(i)) << "no entry lost or torn";
}

} // namespace
