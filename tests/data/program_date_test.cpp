/*
 * Tests the program date, the day the routines treat as today. With night-audit following on it
 * comes from the PTARIH row, and otherwise from the fixture's calendar day. A Hold keeps one
 * answer for a group of calls. An empty or dateless table is filled with today after a retry and
 * several messages, while a failing read or a non-date value is reported and the table is left
 * alone. The last tests start TFSDM to see the date on the status line and in the name of the
 * report-mode SQL journal.
 */
#include "data/DateHelpers.h"
#include "data/IniFile.h"
#include "data/TFSDM.h"
#include "support/RoutinesFixture.h"
#include "support/SessionState.h"

#include <QFile>

namespace {

class ProgramDateTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The routines are built after the engine fixture has set up, because they use its
        // database and interface.
        r = std::make_unique<RoutinesFixture>(*t);
    }
    void storeDay(const QDate &day)
    {
        t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {day});
    }
    QList<QDate> storedDays()
    {
        QList<QDate> out;
        QSqlQuery q = t->exec("SELECT TARIH FROM PTARIH");
        // Only the first ten characters are parsed, since an engine may return the date with a
        // time part as text.
        while (q.next())
            out << QDate::fromString(q.value(0).toString().left(10), Qt::ISODate);
        return out;
    }
    std::unique_ptr<RoutinesFixture> r;
    // A leap day that differs from the audited day, so each answer shows which source it came
    // from.
    const QDate today{2024, 2, 29};
    const QDate audited{2024, 2, 27};
};

TEST_P(ProgramDateTest, TheNightAuditDayIsTheAnswerOnlyWhenTheSwitchIsOn)
{
    storeDay(audited);
    EXPECT_EQ(r->programDate.ProgramDate(), audited);
    // The literal is the ISO day in single quotes, ready to be placed in SQL text.
    EXPECT_EQ(r->programDate.ProgramDateLiteral(), "'2024-02-27'");

    r->followsNightAudit = false;
    EXPECT_EQ(r->programDate.ProgramDate(), today) << "the calendar date, whatever PTARIH holds";
    EXPECT_EQ(r->programDate.lastDate(), today);
    EXPECT_TRUE(t->ui().shown.isEmpty());
    // Turning the switch off changes only the answer, and the stored day stays as it was.
    EXPECT_EQ(storedDays(), QList<QDate>{audited});
}

TEST_P(ProgramDateTest, AHeldDateIsReadOnceAndReadAfreshAfterwards)
{
    storeDay(audited);
    {
        // Reads during the Hold's lifetime share the first answer, and the Hold ends at the
        // closing brace.
        const ProgramDateSource::Hold oneDay(r->programDate);
        EXPECT_EQ(r->programDate.ProgramDate(), audited);
        t->exec("UPDATE PTARIH SET TARIH = ?", {today});
        EXPECT_EQ(r->programDate.ProgramDate(), audited) << "one day for the whole group";
    }
    EXPECT_EQ(r->programDate.ProgramDate(), today);
}

TEST_P(ProgramDateTest, AnEmptyTableIsFilledWithTodayAfterTwoReadsAndThreeMessages)
{
    int reads = 0;
    // The trace counts statements that read PTARIH, so the retry shows up in the count.
    t->db().setTrace(
        [&](const QString &s) { reads += s.contains("SELECT TARIH FROM PTARIH"); });
    EXPECT_EQ(r->programDate.ProgramDate(), today);
    // Two reads: the first one and one retry, before the table is filled.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(storedDays(), QList<QDate>{today});
    EXPECT_EQ(t->ui().texts("warning"),
              QStringList({"Tarih Okunamıyor; Yeniden Denenecek",
                           "Tarih Programdan Okunmadı; Değeri 29.02.2024 Olarak Ayarlanacak."}));
    ASSERT_EQ(t->ui().texts("info").size(), 1);
    EXPECT_TRUE(
        t->ui().texts("info")[0].startsWith("Tarih Değeri 29.02.2024 Olarak Ayarlandı."));
    EXPECT_EQ(t->ui().texts("error"),
              QStringList{"Günün Tarihi Okunmadı ve Yeni Tarih 29.02.2024 Olarak Set Edildi."});
    // The error is also written to the errors log file.
    EXPECT_TRUE(QFile::exists(r->errors.logPath()));

    // Messages are cleared so that only those of the second call count.
    t->ui().shown.clear();
    EXPECT_EQ(r->programDate.ProgramDate(), today);
    EXPECT_TRUE(t->ui().shown.isEmpty()) << "the stored day is read back quietly";
}

TEST_P(ProgramDateTest, ARowWithoutADateCountsAsNoRow)
{
    // A row whose TARIH is NULL is treated as an empty table and replaced by today.
    t->exec("INSERT INTO PTARIH (TARIH) VALUES (NULL)");
    EXPECT_EQ(r->programDate.ProgramDate(), today);
    EXPECT_EQ(storedDays(), QList<QDate>{today});
}

TEST_P(ProgramDateTest, AFailedReadNeverRewritesTheHotelsDate)
{
    // The read fails while DELETE would still succeed: the table is there, the column
    // the read names is not.
    t->exec("ALTER TABLE PTARIH RENAME COLUMN TARIH TO GUN");
    t->exec("INSERT INTO PTARIH (GUN) VALUES (?)", {audited});
    EXPECT_EQ(r->programDate.ProgramDate(), today);
    // The one row is still there, so nothing was deleted or inserted.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM PTARIH").toInt(), 1);
    EXPECT_TRUE(t->ui().texts("warning").isEmpty()) << "no retry and no repair";
    ASSERT_EQ(t->ui().texts("error").size(), 1);
    EXPECT_TRUE(t->ui().texts("error")[0].startsWith("Query Calismadi : "));
}

TEST_P(ProgramDateTest, AValueThatIsNoDateIsReportedAndKept)
{
    // Only SQLite keeps text that is not a date in a date column.
    if (GetParam() != Dialect::Engine::Sqlite)
        GTEST_SKIP() << "a server date column holds only dates";
    t->exec("INSERT INTO PTARIH (TARIH) VALUES ('dün')");
    EXPECT_EQ(r->programDate.ProgramDate(), today);
    // The text is kept exactly as it was.
    EXPECT_EQ(t->scalar("SELECT TARIH FROM PTARIH").toString(), "dün");
    EXPECT_TRUE(t->ui().texts("warning").isEmpty());
}

TEST_P(ProgramDateTest, StartEstablishesTheProgramDateForTheStatusLine)
{
    storeDay(audited);
    ScriptedUserInterface ui;
    TFSDM sdm(t->home(), &ui, t->programArgs());
    ASSERT_TRUE(sdm.start());
    // lastDate holds the day that start read, which is the audited day.
    EXPECT_EQ(sdm.programDates().lastDate(), audited);
    // Status panel 1 begins with the program date in day.month.year form.
    EXPECT_TRUE(ui.lastStatus(1).startsWith("27.02.2024 : ")) << ui.lastStatus(1).toStdString();
}

TEST_P(ProgramDateTest, InReportModeCommandsGoToTheJournalOfTheProgramDate)
{
    storeDay(audited);
    ScriptedUserInterface ui;
    TFSDM sdm(t->home(), &ui, t->programArgs());
    ASSERT_TRUE(sdm.start());
    changeLogin(sdm, [&](LoginState &s) { s.userCode = "ALI"; });
    // Only the UPDATE lands in the journal: the SELECT changes no data, and the DELETE runs after
    // report mode is off.
    sdm.setReportMode(true);
    sdm.sql().RunSQL("UPDATE DOVIZ SET ADI='x'");
    sdm.sql().RunSQL("SELECT KODU FROM DOVIZ");
    sdm.setReportMode(false);
    sdm.sql().RunSQL("DELETE FROM DOVIZ WHERE KODU='YOK'");
    // The journal file is named SQL followed by the program date, not the calendar date.
    IniFile journal(sdm.journal().filePath("SQL27.02.2024"));
    ASSERT_TRUE(journal.load());
    const QStringList keys = journal.keys("Liste");
    ASSERT_EQ(keys.size(), 1);
    EXPECT_TRUE(journal.value("Liste", keys[0]).endsWith(" Kullanıcı : ALI \"UPDATE DOVIZ SET "
                                                         "ADI='x'\""));
}

} // namespace

INSTANTIATE_ENGINES(ProgramDateTest);
