/*
 * Runs the built santral program headless on a feed file and checks what it stores for each
 * exchange line. The checks cover SANTRAL call rows, folio postings in FOLYOISL, room states in
 * ODALAR, its standard output and the daily log in Actions. SetUp sets the parameters and one
 * extension with a room, one without, and a guest in that room. feed writes the bytes to a file in
 * the home folder and starts the program on it. Each test then queries the database the program
 * wrote into.
 */
#include "support/CaptureFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A call line in the simulator's columns: extension 16-19, dialled number 21-40,
// duration 42-49, pulses 51-55, trunk 57-59.
QString callLine(const QString &ext, const QString &number, const QString &duration, int pulses,
                 const QString &trunk = "003")
{
    // A negative width in QString::arg pads on the right, so the number, duration and trunk are
    // left-aligned and the extension and pulses are right-aligned. For example, "105" becomes "
    // 105".
    return QStringLiteral("01.03.24 08:00 %1 %2 %3 %4 %5   0001")
        .arg(ext, 4)
        .arg(number, -20)
        .arg(duration, -8)
        .arg(pulses, 5)
        .arg(trunk, -3);
}

class CaptureTest : public CaptureFixture
{
protected:
    void SetUp() override
    {
        CaptureFixture::SetUp();
        // Extension 105 is tied to room 105 and to the CIN row with KNO 7001. Extension 201 has no
        // room, and extension 999, used below, is not defined at all.
        param("IPPhone", "Koc Net Aktif", "0");
        param("Sistem", "Telefonla Komut Sistemini Kullan", "1");
        param("Genel", "Telefon Departman", "TEL");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('105', '105')");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('201', '')");
        t->exec("INSERT INTO ODALAR (ODANO, DURUM) VALUES ('105', NULL)");
        t->exec("INSERT INTO CIN (KNO, ODANO, FOLYOIND, KONAKLAMA, EK3) "
                "VALUES (7001, '105', 0, 'SATIS', '')");
    }

    // Feeds the bytes to the built program as the exchange would send them.
    int feed(const QByteArray &bytes, QString *out = nullptr)
    {
        const QString path = t->homePath() + "/feed.txt";
        QFile f(path);
        // The file is rewritten on each call, so a test can feed more than once.
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        QProcess p;
        p.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral",
                QStringList{"--home", t->homePath(), "--headless", "--feed", path}
                    + t->programArgs());
        // A five-minute wait leaves room for the 1500-line simulator feed.
        p.waitForFinished(300000);
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Any line containing the program's error marker on standard error fails the test, even
        // when the exit code is 0.
        EXPECT_FALSE(err.contains("Hata:")) << err.toStdString();
        // A crash or kill gives -1, so it can never look like a clean exit.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    int count(const QString &sql, const QVariantList &binds = {})
    {
        return t->scalar(sql, binds).toInt();
    }
};

TEST_P(CaptureTest, LinesBecomePricedRowsFolioPostingsAndRoomStates)
{
    // The string is exactly 20 characters and fills the dialled-number field. The later checks
    // show that it is stored with its spaces removed and that CIN still holds its single row.
    const QString hostile = "0'; DROP TABLE CIN--"; // fills the 20 columns
    const QStringList lines = {
        callLine("105", "02125551234", "00:03:10", 12),
        callLine("201", hostile, "00:01:00", 3),
        callLine("105", "8811", "00:00:05", 0), // a room command; no pulses, so no call row
        callLine("999", "05321112233", "00:00:40", 2),
        "NO CARRIER",
        callLine("105", "02125550000", "00:00:10", 1), // arrives without its line end
    };
    QString out;
    // Lines are separated by carriage returns, and the join leaves the last line unterminated.
    // Together with the command line and the NO CARRIER line, this leaves three stored calls.
    ASSERT_EQ(feed((lines.join("\r") ).toLatin1(), &out), 0);

    EXPECT_EQ(count("SELECT COUNT(*) FROM SANTRAL"), 3) << "complete call lines only";
    QSqlQuery q = t->exec("SELECT ICHAT, ARANANNO, SURE, KONTUR, FIYAT, NOTE, AKTARILDI, TARIH "
                          "FROM SANTRAL ORDER BY NO");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "105");
    EXPECT_EQ(q.value(1).toString(), "02125551234");
    EXPECT_EQ(q.value(2).toString(), "00:03:10");
    EXPECT_EQ(q.value(3).toInt(), 12);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 0.12);
    EXPECT_EQ(q.value(6).toInt(), 1) << "posted to the guest's folio";
    EXPECT_EQ(q.value(7).toDate(), QDate(2026, 12, 1)) << "the program date, not the clock's";
    ASSERT_TRUE(q.next());
    // The second row is the call from extension 201.
    EXPECT_EQ(q.value(1).toString(), QString(hostile).remove(' '));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CIN"), 1);
    EXPECT_EQ(q.value(6).toInt(), 0) << "an extension without a room is not posted";
    ASSERT_TRUE(q.next());
    // The third row is the call from undefined extension 999. Its NOTE carries the program's
    // marker for that case.
    EXPECT_TRUE(q.value(5).toString().contains("İç Hat Tanımları Listesinde Yok"));

    EXPECT_EQ(count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO=7001"), 1);
    EXPECT_DOUBLE_EQ(t->scalar("SELECT BORC FROM FOLYOISL").toDouble(), 0.12);
    EXPECT_EQ(t->scalar("SELECT DURUM FROM ODALAR WHERE ODANO='105'").toString(), "KIRLI");

    EXPECT_TRUE(out.contains(">>> TANIMLI ARALIKLAR   ICHAT :16-19")) << out.toStdString();
    EXPECT_TRUE(out.contains(lines[0]));
    const QDir actions(t->homePath() + "/Actions");
    const QStringList logs = actions.entryList({"*.SNT"});
    ASSERT_EQ(logs, QStringList{"01.12.2026.SNT"});
    QFile log(actions.filePath(logs[0]));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // Only the first four lines are checked in the log. The fifth is NO CARRIER, and the sixth
    // never ended.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(logged.contains(lines[i])) << i;
}

TEST_P(CaptureTest, WithoutDatabaseTransferLinesAreLoggedAndCommandsStillWork)
{
    param("Genel", "Database Aktar", "0");
    ASSERT_EQ(feed((callLine("105", "02125551234", "00:03:10", 12) + "\r"
                    + callLine("105", "8812", "00:00:05", 0) + "\r")
                       .toLatin1()),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SANTRAL"), 0);
    // Even with transfer off, the room command 8812 is still carried out, and one daily log is
    // still written.
    EXPECT_EQ(t->scalar("SELECT DURUM FROM ODALAR WHERE ODANO='105'").toString(), "ARIZALI");
    EXPECT_EQ(QDir(t->homePath() + "/Actions").entryList({"*.SNT"}).size(), 1);
}

TEST_P(CaptureTest, EverySimulatedLineIsStoredOnce)
{
    param("IPPhone", "Koc Net Aktif", "1"); // every line that passes the filters is a call
    QProcess sim;
    sim.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/tools/sim/santral-sim",
              {"--count", "1500", "--seed", "7", "--to", "-"});
    ASSERT_TRUE(sim.waitForFinished(60000));
    const QByteArray bytes = sim.readAllStandardOutput();
    int expected = 0;
    // The count keeps lines of more than 10 bytes that do not start with 'W' and do not contain
    // the ">>>" header. With IP phone mode on, each of these is one call.
    for (const QByteArray &line : bytes.split('\r'))
        if (line.size() > 10 && !line.startsWith('W') && !line.contains(">>>"))
            ++expected;
    // More than 1000 expected calls shows that the filter kept most of the output, so the equality
    // below proves something.
    ASSERT_GT(expected, 1000);
    ASSERT_EQ(feed(bytes), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SANTRAL"), expected);
    // The right side counts the rows of an always-empty select, so it is 0 on every engine. Any
    // group of identical ICHAT, ARANANNO and SURE therefore fails the test.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT ICHAT, ARANANNO, SURE, COUNT(*) AS N FROM "
                    "SANTRAL GROUP BY ICHAT, ARANANNO, SURE HAVING COUNT(*) > 1) D"),
              count("SELECT COUNT(*) FROM (SELECT 1 AS X) D WHERE 1=0"))
        << "no line stored twice";
}

INSTANTIATE_ENGINES(CaptureTest);

} // namespace
