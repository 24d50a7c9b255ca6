#include "alerts/AlarmStep.h"
#include "data/TFSDM.h"
#include "pipeline/TFDM.h"
#include "support/CaptureFixture.h"
#include "support/FeedProcess.h"

#include <QFile>
#include <QEventLoop>
#include <QTimer>

namespace {

// A call line in the fixture's columns.
QString callLine(int extension, const QString &number, int pulses)
{
    return QStringLiteral("01.03.24 08:00 %1 %2 %3 %4   003")
        .arg(extension, 4)
        .arg(number, -20)
        .arg(QStringLiteral("00:00:20"), -8)
        .arg(pulses, 5);
}

// The call path of the program with alerts on, over a room 105 with a guest.
class AlarmStepTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        // Calls without pulses are dropped by pricing, as an exchange without IP trunks has it.
        param("IPPhone", "Koc Net Aktif", "0");
        param("Alarm", "Alarmlar Açık", "1");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('105', '105')");
        t->exec("INSERT INTO ODALAR (ODANO) VALUES ('105')");
        qputenv("SANTRAL_STATION", "KAT1");
    }
    void TearDown() override
    {
        dm.reset();
        sdm.reset();
        qunsetenv("SANTRAL_STATION");
    }
    void startProgram()
    {
        sdm = std::make_unique<TFSDM>(t->home(), &ui, databaseArgs());
        ASSERT_TRUE(sdm->start().ok());
        dm = std::make_unique<TFDM>(*sdm);
        const Status started = dm->start();
        ASSERT_TRUE(started.ok()) << started.error().toStdString();
    }
    void feed(const QString &line) { dm->linePass().ComPortRxFlag((line + "\r").toLatin1()); }
    void guest(const QString &name)
    {
        t->exec("INSERT INTO CIN (KNO, ODANO, MADI1) VALUES (1, '105', ?)", {name});
    }
    // A program of the test's own that the hook runs; it writes its arguments one a line.
    QString hookProgram(const QString &body)
    {
        const QString path = t->homePath() + "/hook-" + QString::number(++m_hooks) + ".sh";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    void waitForActions()
    {
        if (!dm->alarms().actionsRunning())
            return;
        QEventLoop loop;
        QObject::connect(&dm->alarms(), &AlarmStep::actionsDone, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, [&loop] { loop.exit(1); });
        ASSERT_EQ(loop.exec(), 0) << "the actions did not end";
    }

    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
    std::unique_ptr<TFDM> dm;
    int m_hooks = 0;
};

TEST_P(AlarmStepTest, AnEmergencyCallAlertsThoughPricingDropsItsLine)
{
    guest("AYŞE YILMAZ");
    startProgram();
    feed(callLine(105, "112", 0));
    feed(callLine(105, "02125550001", 3));
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO = '112'").toInt(), 0);
    ASSERT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT KURAL FROM ALARM").toString(), "ACIL");
    EXPECT_EQ(t->scalar("SELECT ARANANNO FROM ALARM").toString(), "112");
    EXPECT_EQ(t->scalar("SELECT ODANO FROM ALARM").toString(), "105");
    EXPECT_EQ(t->scalar("SELECT MISAFIR FROM ALARM").toString(), "AYŞE YILMAZ");
    EXPECT_EQ(t->scalar("SELECT ONCELIK FROM ALARM").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT ISTASYON FROM ALARM").toString(), "KAT1");
}

TEST_P(AlarmStepTest, OffUntilTheSiteTurnsItOn)
{
    param("Alarm", "Alarmlar Açık", "0");
    startProgram();
    feed(callLine(105, "112", 0));
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM").toInt(), 0);
}

TEST_P(AlarmStepTest, TheHookGetsTheFieldsAsArgumentsNeverThroughAShell)
{
    // A guest name a shell would take for two commands; the hook runs in the home folder.
    const QString name = "O'Neil \"Bob\"; touch pwned";
    guest(name);
    const QString args = t->homePath() + "/args.txt";
    param("Alarm", "Komut", hookProgram("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + args));
    startProgram();
    t->exec("UPDATE ALARMKURAL SET KOMUT = 1 WHERE KOD = 'ACIL'");
    feed(callLine(105, "112", 0));
    waitForActions();
    QFile f(args);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList got = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(got.size(), 10) << got.join('|').toStdString();
    EXPECT_EQ(got[0], "ACIL");
    EXPECT_EQ(got[1], "1");
    EXPECT_EQ(got[3], "105");
    EXPECT_EQ(got[4], "105");
    EXPECT_EQ(got[5], name);
    EXPECT_EQ(got[6], "112");
    EXPECT_FALSE(QFile::exists(t->homePath() + "/pwned"));
    EXPECT_EQ(t->scalar("SELECT KOMUTDURUM FROM ALARM").toInt(), 2);
}

TEST_P(AlarmStepTest, AFailedHookIsTriedAgainUntilItWorks)
{
    const struct
    {
        const char *name;
        const char *body;
        const char *why;
    } failures[] = {
        {"exits with a code", "exit 3", "çıkış kodu 3"},
        {"outlasts its time", "sleep 5", "bitmedi"},
    };
    param("Alarm", "Komut Zaman Aşımı Saniye", "1");
    startProgram();
    t->exec("UPDATE ALARMKURAL SET KOMUT = 1 WHERE KOD = 'ACIL'");
    for (const auto &c : failures) {
        SCOPED_TRACE(c.name);
        sdm->params().WriteParam("Alarm", "Komut", hookProgram(c.body));
        t->exec("DELETE FROM ALARM");
        feed(callLine(105, "112", 0));
        waitForActions();
        EXPECT_EQ(t->scalar("SELECT KOMUTDURUM FROM ALARM").toInt(), 1);
        EXPECT_EQ(t->scalar("SELECT DENEME FROM ALARM").toInt(), 1);
        EXPECT_TRUE(t->scalar("SELECT SONHATA FROM ALARM").toString().contains(c.why));
        sdm->params().WriteParam("Alarm", "Komut", hookProgram("exit 0"));
        dm->alarms().runActions();
        waitForActions();
        EXPECT_EQ(t->scalar("SELECT KOMUTDURUM FROM ALARM").toInt(), 2);
    }
}

TEST_P(AlarmStepTest, TheCaptureServiceTellsAlertsOnStandardErrorWithTheirLevel)
{
    FeedProcess program(t->homePath() + "/service", databaseArgs(), {"SANTRAL_STATION=KAT1"});
    program.write((callLine(105, "112", 0) + "\r").toLatin1());
    ASSERT_EQ(program.finish(), 0) << program.errors().toStdString();
    // journald takes "<2>" for critical.
    EXPECT_TRUE(program.errors().contains("<2>ALARM ACIL öncelik 1: Acil numara arandı: 112"))
        << program.errors().toStdString();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM").toInt(), 1);
}

INSTANTIATE_ENGINES(AlarmStepTest);

} // namespace
