/*
 * Runs the whole call path with alerts on, either through the program started by StationFixture or
 * through capture service processes. Exchange lines are fed in, and then SANTRAL, ALARM and
 * ALARMSIRA are read to see what was stored, raised and looked at. The fixture drops calls without
 * pulses and maps extension 105 to room 105. Helpers write hook scripts, wait for the alert step's
 * background actions through actionsDone, and add a trigger that makes every update of ALARMSIRA
 * fail. Two local servers are built in the file: an aiosmtpd mail server run from smtp_server.py,
 * and a private D-Bus session bus that records desktop notifications.
 */
#include "alerts/AlarmStep.h"
#include "data/TFSDM.h"
#include "pipeline/TFDM.h"
#include "support/StationFixture.h"
#include "support/FeedProcess.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QEventLoop>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <functional>

namespace {

// A call line in the fixture's columns.
QString callLine(int extension, const QString &number, int pulses)
{
    // The extension is right-aligned in 4 characters, the number left-aligned in 20, the duration
    // padded to 8 and the pulses right-aligned in 5, so callLine(105, "112", 0) fills the columns
    // the fixture's parser reads.
    return QStringLiteral("01.03.24 08:00 %1 %2 %3 %4   003")
        .arg(extension, 4)
        .arg(number, -20)
        .arg(QStringLiteral("00:00:20"), -8)
        .arg(pulses, 5);
}

// The call path of the program with alerts on, over a room 105 with a guest.
class AlarmStepTest : public StationFixture
{
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        // Calls without pulses are dropped by pricing, as an exchange without IP trunks has it.
        param("IPPhone", "Koc Net Aktif", "0");
        param("Alarm", "Alarmlar Açık", "1");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('105', '105')");
        t->exec("INSERT INTO ODALAR (ODANO) VALUES ('105')");
    }
    void guest(const QString &name)
    {
        t->exec("INSERT INTO CIN (KNO, ODANO, MADI1) VALUES (1, '105', ?)", {name});
    }
    // A program of the test's own that the hook runs; it writes its arguments one a line.
    QString hookProgram(const QString &body)
    {
        // The counter gives each script its own path, so a rewritten Komut parameter always names
        // a new file.
        const QString path = t->homePath() + "/hook-" + QString::number(++m_hooks) + ".sh";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        f.close();
        // The owner's execute bit is needed because the hook is run as a program, not handed to a
        // shell.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    void waitForActions()
    {
        // When no action is running, actionsDone may never come, so there is nothing to wait for.
        // Otherwise the loop ends on actionsDone, or after 30 seconds with code 1, which fails the
        // assertion.
        if (!dm->alarms().actionsRunning())
            return;
        QEventLoop loop;
        QObject::connect(&dm->alarms(), &AlarmStep::actionsDone, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, [&loop] { loop.exit(1); });
        ASSERT_EQ(loop.exec(), 0) << "the actions did not end";
    }

    // A trigger that fails every write of the number of the lines looked at for alerts.
    void blockAlertWrites(bool block)
    {
        QSqlQuery q(t->sql());
        QStringList sql;
        // SQLite aborts the update with RAISE inside the trigger. PostgreSQL needs a plpgsql
        // function and a trigger that calls it, and the trigger is dropped before the function it
        // depends on.
        if (GetParam() == Dialect::Engine::Sqlite)
            sql << (block ? "CREATE TRIGGER ALARMSIRA_KILIT BEFORE UPDATE ON ALARMSIRA "
                            "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"
                          : "DROP TRIGGER ALARMSIRA_KILIT");
        else if (block)
            sql << "CREATE FUNCTION alarmsira_kilit() RETURNS trigger AS $$ BEGIN "
                   "RAISE EXCEPTION 'kilitli'; END $$ LANGUAGE plpgsql"
                << "CREATE TRIGGER alarmsira_kilit BEFORE UPDATE ON alarmsira "
                   "FOR EACH ROW EXECUTE FUNCTION alarmsira_kilit()";
        else
            sql << "DROP TRIGGER alarmsira_kilit ON alarmsira" << "DROP FUNCTION alarmsira_kilit()";
        for (const QString &statement : sql)
            ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
    }

    int m_hooks = 0;
};

TEST_P(AlarmStepTest, AnEmergencyCallAlertsThoughPricingDropsItsLine)
{
    guest("AYŞE YILMAZ");
    startProgram();
    feed(callLine(105, "112", 0));
    feed(callLine(105, "02125550001", 3));
    // Only the priced call is in SANTRAL; the pulse-less 112 call was dropped yet still raised
    // ACIL.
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
    // The hook writes each argument it receives on a line of its own into args.txt.
    param("Alarm", "Komut", hookProgram("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + args));
    startProgram();
    t->exec("UPDATE ALARMKURAL SET KOMUT = 1 WHERE KOD = 'ACIL'");
    feed(callLine(105, "112", 0));
    waitForActions();
    QFile f(args);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList got = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Exactly ten arguments arrive, and the guest name comes back whole as a single argument.
    ASSERT_EQ(got.size(), 10) << got.join('|').toStdString();
    EXPECT_EQ(got[0], "ACIL");
    EXPECT_EQ(got[1], "1");
    EXPECT_EQ(got[3], "105");
    EXPECT_EQ(got[4], "105");
    EXPECT_EQ(got[5], name);
    EXPECT_EQ(got[6], "112");
    EXPECT_FALSE(QFile::exists(t->homePath() + "/pwned"));
    // KOMUTDURUM 2 marks a hook that ran successfully; the retry test below shows 1 after a
    // failure.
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
    // A one-second timeout makes "sleep 5" count as a hook that did not end.
    param("Alarm", "Komut Zaman Aşımı Saniye", "1");
    startProgram();
    t->exec("UPDATE ALARMKURAL SET KOMUT = 1 WHERE KOD = 'ACIL'");
    for (const auto &c : failures) {
        SCOPED_TRACE(c.name);
        // Each failure gets a new script, and ALARM is emptied so the scalars read this round's
        // single row.
        sdm->params().WriteParam("Alarm", "Komut", hookProgram(c.body));
        t->exec("DELETE FROM ALARM");
        feed(callLine(105, "112", 0));
        waitForActions();
        EXPECT_EQ(t->scalar("SELECT KOMUTDURUM FROM ALARM").toInt(), 1);
        EXPECT_EQ(t->scalar("SELECT DENEME FROM ALARM").toInt(), 1);
        EXPECT_TRUE(t->scalar("SELECT SONHATA FROM ALARM").toString().contains(c.why));
        sdm->params().WriteParam("Alarm", "Komut", hookProgram("exit 0"));
        // runActions retries the pending hook, now one that exits with 0, and the status turns to
        // 2.
        dm->alarms().runActions();
        waitForActions();
        EXPECT_EQ(t->scalar("SELECT KOMUTDURUM FROM ALARM").toInt(), 2);
    }
}

TEST_P(AlarmStepTest, TheCaptureServiceTellsAlertsOnStandardErrorWithTheirLevel)
{
    FeedProcess program(t->homePath() + "/service", t->programArgs(), {"SANTRAL_STATION=KAT1"});
    program.write((callLine(105, "112", 0) + "\r").toLatin1());
    ASSERT_EQ(program.finish(), 0) << program.errors().toStdString();
    // journald takes "<2>" for critical.
    EXPECT_TRUE(program.errors().contains("<2>ALARM ACIL öncelik 1: Acil numara arandı: 112"))
        << program.errors().toStdString();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM").toInt(), 1);
}

TEST_P(AlarmStepTest, AnEmergencyCallAlertsThoughTheDatabaseRefusesItsRow)
{
    // Pulses make it a call to store; the note column the definitions name is gone.
    t->exec("ALTER TABLE SANTRAL RENAME COLUMN NOTE TO ESKINOTE");
    startProgram();
    feed(callLine(105, "112", 1));
    EXPECT_TRUE(QFile::exists(t->homePath() + "/Spool/KAT1.rejected"));
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM WHERE KURAL = 'ACIL'").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM").toInt(), 1)
        << "a call without a row raises nothing else";
}

TEST_P(AlarmStepTest, ALessUrgentAlertIsWrittenShortlyAfterItsLineWithoutAnother)
{
    startProgram();
    // With SINIR 0 for UZUN, every priced call raises UZUN.
    t->exec("UPDATE ALARMKURAL SET SINIR = 0 WHERE KOD = 'UZUN'");
    feed(callLine(105, "02125550001", 3)); // the first alerts are written at once
    feed(callLine(105, "02125550002", 3));
    EXPECT_TRUE(waitFor(
        [&] { return t->scalar("SELECT COUNT(*) FROM ALARM WHERE KURAL = 'UZUN'").toInt() == 2; },
        30000));
    // SIRANO 2 shows that both lines were looked at, and an empty spool shows that they were let
    // go once their alerts were written.
    EXPECT_EQ(t->scalar("SELECT SIRANO FROM ALARMSIRA WHERE ISTASYON = 'KAT1'").toInt(), 2);
    EXPECT_EQ(spoolEntries(t->homePath()), 0) << "the lines are let go once their alerts are in";
}

// The capture service dies after storing lines whose alerts it could not write yet; the
// next start raises those alerts, once.
TEST_P(AlarmStepTest, AlertsARunDiedBeforeWritingAreRaisedOnceAtTheNextStart)
{
    const struct
    {
        const char *name;
        std::function<void(FeedProcess &)> end;
    } deaths[] = {
        {"killed", [](FeedProcess &p) { p.kill(); }},
        {"stopped", [](FeedProcess &p) { EXPECT_EQ(p.stop(), 0); }},
    };
    guest("AYŞE YILMAZ");
    const QString alarms = "SELECT COUNT(*) FROM ALARM WHERE KURAL = ?";
    int round = 0;
    for (const auto &death : deaths) {
        SCOPED_TRACE(death.name);
        // Each round gets its own home and station, so spool files and ALARMSIRA rows from the
        // first round cannot count in the second.
        const QString home = t->homePath() + "/service-" + QString::number(++round);
        const QString station = "KAT" + QString::number(round);
        const QStringList env = {"SANTRAL_STATION=" + station};
        t->exec("DELETE FROM ALARM");
        t->exec("DELETE FROM SANTRAL");
        {
            FeedProcess run(home, t->programArgs(), env);
            run.write((callLine(105, "02125550001", 3) + "\r").toLatin1());
            // Looked at for alerts, under the rules as shipped.
            ASSERT_TRUE(waitFor([&] {
                return t->scalar("SELECT SIRANO FROM ALARMSIRA WHERE ISTASYON = ?", {station})
                           .toInt()
                       == 1;
            }));
            // The limit is lowered only after the first line has been looked at, so only the later
            // priced line raises UZUN.
            t->exec("UPDATE ALARMKURAL SET SINIR = 0 WHERE KOD = 'UZUN'");
            // From here on the alerts cannot be written; the lines still are.
            blockAlertWrites(true);
            run.write((callLine(105, "112", 0) + "\r" + callLine(105, "02125550002", 3) + "\r")
                          .toLatin1());
            // calls() reaches 2 because the two priced lines are stored while the pulse-less 112
            // line is dropped.
            ASSERT_TRUE(waitFor([&] { return calls() == 2; }));
            death.end(run);
        }
        // Neither ACIL nor UZUN was written before the process ended.
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM").toInt(), 0);
        blockAlertWrites(false);
        // Two starts in a row each leave one ACIL and one UZUN; the second start repeats nothing
        // and stores no call twice.
        for (int start = 0; start < 2; ++start) {
            FeedProcess again(home, t->programArgs(), env);
            ASSERT_EQ(again.finish(), 0) << again.errors().toStdString();
            EXPECT_EQ(t->scalar(alarms, {"ACIL"}).toInt(), 1) << "start " << start;
            EXPECT_EQ(t->scalar(alarms, {"UZUN"}).toInt(), 1) << "start " << start;
            EXPECT_EQ(t->scalar("SELECT ARANANNO FROM ALARM WHERE KURAL = 'UZUN'").toString(),
                      "02125550002");
        }
        EXPECT_EQ(calls(), 2);
        // The limit goes back to 60 so that the next round's first line raises no UZUN before it
        // is looked at.
        t->exec("UPDATE ALARMKURAL SET SINIR = 60 WHERE KOD = 'UZUN'");
    }
}

// The Debian-packaged aiosmtpd on 127.0.0.1, with STARTTLS required under a certificate the
// test makes, and a login.
class SmtpServer
{
public:
    explicit SmtpServer(const QString &folder) : m_folder(folder)
    {
        // Listening on port 0 makes the system pick a free port; the probe is closed so the mail
        // server can bind that port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                  "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1", "-keyout", key(), "-out",
                                  cert()});
        openssl.waitForFinished(60000);
        QDir().mkpath(mailFolder());
    }
    ~SmtpServer() { stop(); }
    QString cert() const { return m_folder + "/smtp-cert.pem"; }
    QString key() const { return m_folder + "/smtp-key.pem"; }
    QString mailFolder() const { return m_folder + "/mails"; }
    quint16 port() const { return m_port; }
    bool start()
    {
        const QString script = QFileInfo(QStringLiteral(__FILE__)).absolutePath()
                                + "/smtp_server.py";
        // The Debian package is for the system interpreter, whatever python3 the PATH finds.
        m_process.start("/usr/bin/python3", {script, QString::number(m_port), cert(), key(),
                                             mailFolder(), "alarm", kPassword});
        // The server counts as up only when its first output within 30 seconds contains "ready".
        return m_process.waitForReadyRead(30000)
               && m_process.readAllStandardOutput().contains("ready");
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QStringList mails() const { return QDir(mailFolder()).entryList(QDir::Files); }
    // The quote and semicolon test that the password is passed through intact; its "s3cr" part is
    // searched for later in CONFIG and the error log.
    static constexpr const char *kPassword = "s3cr\"et;1";

private:
    QString m_folder;
    quint16 m_port = 0;
    QProcess m_process;
};

TEST_P(AlarmStepTest, AMailWaitsWhileTheServerIsDownAndIsSentOnceWhenItReturns)
{
    SmtpServer smtp(t->homePath());
    param("Alarm", "SMTP Sunucu", QStringLiteral("127.0.0.1:%1").arg(smtp.port()));
    param("Alarm", "SMTP Kullanıcı", "alarm");
    param("Alarm", "Alıcılar", "onburo@otel.test; mudur@otel.test");
    param("Alarm", "SMTP CA Dosyası", smtp.cert());
    startProgram();
    // The password goes into Database.ini through WriteDatabaseIni, never through param.
    ASSERT_TRUE(sdm->params().WriteDatabaseIni("Alarm", "SMTP Şifre", SmtpServer::kPassword));
    t->exec("UPDATE ALARMKURAL SET EPOSTA = 1 WHERE KOD = 'ACIL'");

    feed(callLine(105, "112", 0));
    waitForActions();
    // With the server down, EPOSTADURUM stays 1 after the first try and DENEME counts that one
    // try.
    EXPECT_EQ(t->scalar("SELECT EPOSTADURUM FROM ALARM").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT DENEME FROM ALARM").toInt(), 1);

    ASSERT_TRUE(smtp.start());
    dm->alarms().runActions();
    waitForActions();
    EXPECT_EQ(t->scalar("SELECT EPOSTADURUM FROM ALARM").toInt(), 2)
        << t->scalar("SELECT SONHATA FROM ALARM").toString().toStdString();
    // A further runActions sends nothing, so a delivered mail is sent exactly once.
    dm->alarms().runActions();
    waitForActions();
    ASSERT_EQ(smtp.mails().size(), 1);
    QFile mail(smtp.mailFolder() + "/" + smtp.mails().first());
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QByteArray text = mail.readAll();
    EXPECT_TRUE(text.contains("To: onburo@otel.test, mudur@otel.test"));
    // The body after the first blank line is base64, and it is decoded before the alert text is
    // searched for.
    EXPECT_TRUE(QByteArray::fromBase64(text.mid(text.indexOf("\r\n\r\n") + 4))
                    .contains("Acil numara arandı: 112"));

    // The password is kept only in the owner's Database.ini, never in CONFIG or a log.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [CONFIG] WHERE VALUESTR LIKE '%s3cr%'").toInt(), 0);
    // Database.ini must grant no read permission to the group or to others.
    EXPECT_EQ(QFileInfo(t->homePath() + "/Database.ini").permissions()
                  & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    QFile log(t->homePath() + "/Errors/ErrorLog.Txt");
    if (log.open(QIODevice::ReadOnly))
        EXPECT_FALSE(log.readAll().contains("s3cr"));
}

// A session bus of the test's own (the Debian package dbus), with a notification service
// on it that keeps what it is asked to show.
class NotificationService : public QDBusVirtualObject
{
public:
    struct Notice
    {
        QString summary;
        QString body;
        int urgency = -1;
    };

    explicit NotificationService(const QString &folder)
    {
        // The daemon prints its bus address on standard output, and the first line read is used as
        // the address.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        m_daemon.setWorkingDirectory(folder);
        if (m_daemon.waitForReadyRead(30000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            return;
        // The connection is named, so the destructor can disconnect it before the daemon is
        // killed.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, "notifications");
        if (bus.registerService("org.freedesktop.Notifications")
            && bus.registerVirtualObject("/org/freedesktop/Notifications", this))
            m_ready = true;
    }
    ~NotificationService() override
    {
        QDBusConnection::disconnectFromBus("notifications");
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    bool ready() const { return m_ready; }
    const QString &address() const { return m_address; }
    const QList<Notice> &notices() const { return m_notices; }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // A Notify call has eight arguments under the desktop notifications specification:
        // argument 3 is the summary, 4 the body, and 6 the hints map with an urgency byte.
        if (message.member() != "Notify" || message.arguments().size() != 8)
            return false;
        const QList<QVariant> args = message.arguments();
        const QVariantMap hints = qdbus_cast<QVariantMap>(args.at(6));
        m_notices.append({args.at(3).toString(), args.at(4).toString(),
                          hints.contains("urgency") ? int(hints.value("urgency").value<uchar>())
                                                    : -1});
        // The reply carries the notice count as the notification id, so the ids run 1, 2 and so
        // on.
        connection.send(message.createReply(QVariant::fromValue(uint(m_notices.size()))));
        return true;
    }

private:
    QProcess m_daemon;
    QString m_address;
    bool m_ready = false;
    QList<Notice> m_notices;
};

TEST_P(AlarmStepTest, EachAlertReachesTheDesktopsNotificationServiceWithItsUrgency)
{
    guest("AYŞE YILMAZ");
    NotificationService desktop(t->homePath());
    ASSERT_TRUE(desktop.ready()) << "dbus-daemon (scripts/setup installs it)";
    const QStringList env = {"SANTRAL_STATION=KAT1",
                             "DBUS_SESSION_BUS_ADDRESS=" + desktop.address()};
    {
        // A first run with no input creates the rules, so the UZUN limit can be lowered before the
        // real run.
        FeedProcess first(t->homePath() + "/service", t->programArgs(), env); // makes the rules
        ASSERT_EQ(first.finish(), 0) << first.errors().toStdString();
    }
    t->exec("UPDATE ALARMKURAL SET SINIR = 0 WHERE KOD = 'UZUN'");
    {
        FeedProcess program(t->homePath() + "/service", t->programArgs(), env);
        program.write((callLine(105, "112", 0) + "\r" + callLine(105, "02125550002", 3) + "\r")
                          .toLatin1());
        ASSERT_EQ(program.finish(), 0) << program.errors().toStdString();
    }
    ASSERT_TRUE(waitFor([&] { return desktop.notices().size() == 2; }))
        << desktop.notices().size();
    const NotificationService::Notice &urgent = desktop.notices().at(0);
    EXPECT_EQ(urgent.summary, "Alarm ACIL (öncelik 1)");
    EXPECT_TRUE(urgent.body.contains("Acil numara arandı: 112")) << urgent.body.toStdString();
    EXPECT_TRUE(urgent.body.contains("Oda 105 AYŞE YILMAZ")) << urgent.body.toStdString();
    // Urgency 2 is critical under the specification, and the UZUN notice below gets 0, which is
    // low.
    EXPECT_EQ(urgent.urgency, 2) << "critical: it stays until closed";
    const NotificationService::Notice &low = desktop.notices().at(1);
    EXPECT_EQ(low.summary, "Alarm UZUN (öncelik 3)");
    EXPECT_EQ(low.urgency, 0);
}

TEST_P(AlarmStepTest, WithoutASessionBusTheAlertIsStoredAndNothingWaits)
{
    FeedProcess program(t->homePath() + "/service", t->programArgs(),
                        {"SANTRAL_STATION=KAT1",
                         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + t->homePath() + "/no-bus"});
    program.write((callLine(105, "112", 0) + "\r").toLatin1());
    ASSERT_EQ(program.finish(), 0) << program.errors().toStdString();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ALARM WHERE KURAL = 'ACIL'").toInt(), 1);
}

INSTANTIATE_ENGINES(AlarmStepTest);

} // namespace
