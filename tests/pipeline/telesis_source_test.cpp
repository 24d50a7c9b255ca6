/*
 * Tests TelesisSource, which polls the CADATA table of another program's database instead of a
 * serial port. It turns each unread row into a fixed-width display line for the Intake's pass and
 * marks the row read through its KNO column. start() connects with the connection string from the
 * parameters and adds KNO when the table lacks it. tick() reads the unread rows, hands them on,
 * marks them and gives how many it handled, or a value that tests false when it cannot read. The
 * clock is injected as kNow so every line carries the same date and time.
 */
#include "pipeline/TelesisSource.h"

#include "LinePassIntake.h"

#include <QSqlQuery>

using namespace LinePassTesting;

namespace {

// The injected clock; the date and time columns of every shown line come from it.
const QDateTime kNow(QDate(2024, 3, 6), QTime(14, 5, 9));

// The line as the display shows it: six columns of 15.
QString shown(const QString &ext, const QString &number, const QString &duration,
              const QString &pulses)
{
    QString line;
    // Each column is padded or cut to 15 characters. For example, "2034" gets 11 spaces, and an
    // 18-digit number keeps only its first 15 digits.
    for (const QString &column : {QStringLiteral("06.03.2024"), QStringLiteral("14:05:09"), ext,
                                  number, duration, pulses})
        line += column.leftJustified(15, ' ', true);
    return line;
}

// The exchange software's own database on either engine; the program's parameters stay in
// the SQLite database of the intake.
class TelesisSourceTest : public testing::TestWithParam<Dialect::Engine>
{
protected:
    // CADATA is created without a KNO column, the reading mode is switched on, and the connection
    // string is stored under a key that ends in a space, written exactly as it stands.
    void SetUp() override
    {
        ASSERT_TRUE(telesis.ok()) << telesis.error().toStdString();
        telesis.exec("CREATE TABLE CADATA (cport VARCHAR(10), xdata VARCHAR(30), "
                     "duration VARCHAR(10), rpulse INTEGER, trunk VARCHAR(5))");
        in.set("Telesis", "ComPort Yerine Telesis MDB den Oku", "1");
        in.params.WriteParam("Telesis", "MDB Connection String ", connectionString());
    }

    // A SQLite database is named by its file path alone. Other engines use four words: database
    // name, host:port, login, and "-" for no password.
    QString connectionString() const
    {
        const ConnectionSettings &s = telesis.settings();
        if (s.engine == Dialect::Engine::Sqlite)
            return s.filePath;
        return QStringLiteral("%1 %2:%3 %4 -").arg(s.databaseName, s.host).arg(s.port)
            .arg(s.login);
    }

    // The read mark is written only where a case sets one: before the source has started
    // the table has no such column.
    void call(const QString &ext, const QString &number, const QString &duration, int pulses,
              const QVariant &mark = QVariant())
    {
        if (!mark.isValid()) {
            telesis.exec("INSERT INTO CADATA (cport, xdata, duration, rpulse, trunk) "
                         "VALUES (?, ?, ?, ?, '001')",
                         {ext, number, duration, pulses});
            return;
        }
        telesis.exec("INSERT INTO CADATA (cport, xdata, duration, rpulse, trunk, KNO) "
                     "VALUES (?, ?, ?, ?, '001', ?)",
                     {ext, number, duration, pulses, mark});
    }

    // Rows whose mark is NULL count as unread; rows already read carry 0.
    int unread()
    {
        return telesis.scalar("SELECT COUNT(*) FROM CADATA WHERE KNO IS NULL").toInt();
    }

    QStringList errors() { return in.t.ui().texts("error"); }

    TestDatabase telesis{GetParam(), /*withSchema=*/false};
    Intake in;
    TelesisSource source{in.params, in.t.ui(), in.t.home(), in.display, in.pass,
                         [] { return kNow; }};
};

TEST_P(TelesisSourceTest, UnreadRowsAreShownOnceAndMarked)
{
    source.start();
    ASSERT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_TRUE(source.stateGreen());
    EXPECT_EQ(in.t.ui().lastStatus(0), "Telesis MDBye Baglanıldı.");
    // start() records in the parameters that it added the KNO column.
    EXPECT_EQ(in.params.ReadParam("Telesis", "Tabloda KNO Olusturuldu", "0"), "1");
    EXPECT_EQ(in.display.line(0), ">>>Varnelo Telesis Programından Okuyacak... Lütfen Telesis "
                                  "Programını Açınız");

    call("105", "02125551234", "190", 12);
    call("2034", "009021255512345678", "65", 3); // the number is cut to 15
    call("301", "05321112233", "40", 2, 0);      // marked before: never shown
    // Only the two new rows are handled; the row marked 0 beforehand is skipped.
    EXPECT_EQ(*source.tick(), 2);
    const QStringList first = {shown("105", "02125551234", "190", "12"),
                               shown("2034", "009021255512345", "65", "3")};
    EXPECT_EQ(in.stored, first);
    // Six columns of 15 give 90 characters.
    EXPECT_EQ(in.stored[1].size(), 90);
    EXPECT_EQ(unread(), 0);

    EXPECT_EQ(*source.tick(), 0);
    call("106", "4444", "5", 1);
    EXPECT_EQ(*source.tick(), 1);
    EXPECT_EQ(in.stored, first + QStringList{shown("106", "4444", "5", "1")});
    // All four rows, including the one marked beforehand, now carry 0.
    EXPECT_EQ(telesis.scalar("SELECT COUNT(*) FROM CADATA WHERE KNO = 0").toInt(), 4);
}

TEST_P(TelesisSourceTest, ARowWrittenBetweenReadAndMarkIsShownAtTheNextTick)
{
    source.start();
    call("105", "02125551234", "190", 12);
    bool written = false;
    // The hook runs after tick has read the rows and before it marks them. The row it inserts once
    // is left unmarked, so the mark covers only the rows that were read, and the next tick picks
    // the late row up.
    source.setAfterRead([&](QSqlDatabase &db) {
        if (written)
            return;
        written = true;
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO CADATA (cport, xdata, duration, rpulse) "
                           "VALUES ('106', '4444', '5', 1)"));
    });
    EXPECT_EQ(*source.tick(), 1);
    EXPECT_EQ(unread(), 1) << "the late row keeps its mark empty";
    EXPECT_EQ(*source.tick(), 1);
    EXPECT_EQ(*source.tick(), 0);
    EXPECT_EQ(in.stored, QStringList({shown("105", "02125551234", "190", "12"),
                                      shown("106", "4444", "5", "1")}));
}

TEST_P(TelesisSourceTest, ColumnNamesFromParametersMustBeRealColumns)
{
    // Ichat Field is given in upper case and still matches cport. Kontur Field is given a text
    // that is no column of CADATA, so start reports one error saying "alanı yok", stays not green
    // and keeps its timer running.
    in.set("Telesis", "Ichat Field", "CPORT"); // letter case does not matter
    in.set("Telesis", "Kontur Field", "rpulse FROM CADATA; DROP TABLE CADATA; --");
    source.start();
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith("Lütfen Konfig Tablosundan Telesis MDB Connection "
                                       "Stringi Belirleyiniz"));
    EXPECT_TRUE(errors()[0].contains("alanı yok")) << errors()[0].toStdString();
    EXPECT_FALSE(source.stateGreen());
    EXPECT_TRUE(source.isRunning()) << "the timer stays on";

    call("105", "02125551234", "190", 12);
    // While the column is still wrong, a tick fails and the table is left as it was.
    EXPECT_FALSE(source.tick());
    EXPECT_EQ(telesis.scalar("SELECT COUNT(*) FROM CADATA").toInt(), 1)
        << "the table is still there";

    // Mended in the parameters: the next tick connects and reads.
    in.set("Telesis", "Kontur Field", "RPULSE");
    EXPECT_EQ(*source.tick(), 1);
    EXPECT_TRUE(source.stateGreen());
}

TEST_P(TelesisSourceTest, AMissingTableOrAnOldConnectionStringIsNotConfigured)
{
    // Each case builds a fresh Intake and source, writes the working connection string first, and
    // then overrides one key. The cases are a table named CDATA that does not exist, the default
    // connection string, and a SQLite file that cannot be found. The same words must appear in the
    // single error and in the state text.
    const struct
    {
        const char *section;
        const char *key;
        QString value;
        const char *said;
    } cases[] = {
        {"Telesis", "Okunacak Bilgi Tablosu", "CDATA", "CDATA tablosu yok"},
        {"Telesis", "MDB Connection String ", TelesisSource::defaultConnectionString(),
         "tanımlı değil"},
        {"Telesis", "MDB Connection String ", "yok/telesis.db", "bulunamadı"},
    };
    for (const auto &c : cases) {
        Intake fresh;
        fresh.params.WriteParam("Telesis", "MDB Connection String ", connectionString());
        fresh.params.WriteParam(c.section, c.key, c.value);
        TelesisSource s{fresh.params, fresh.t.ui(), fresh.t.home(), fresh.display, fresh.pass,
                        [] { return kNow; }};
        s.start();
        const QStringList said = fresh.t.ui().texts("error");
        ASSERT_EQ(said.size(), 1) << c.value.toStdString();
        EXPECT_TRUE(said[0].contains(c.said)) << said[0].toStdString();
        EXPECT_FALSE(s.stateGreen());
        EXPECT_TRUE(s.stateText().contains(c.said)) << s.stateText().toStdString();
    }
}

INSTANTIATE_ENGINES(TelesisSourceTest);

TEST(TelesisConnectionString, FormsUnderstood)
{
    // Relative SQLite paths are resolved against this folder with backslashes turned into slashes,
    // so "DB\\Telesis.db" becomes "/srv/santral/DB/Telesis.db".
    const HomeFolder home("/srv/santral");
    const struct
    {
        QString text;
        bool ok;
        Dialect::Engine engine;
        QString fileOrDatabase;
        QString host;
        int port;
        QString password;
    } cases[] = {
        {"/data/telesis.db", true, Dialect::Engine::Sqlite, "/data/telesis.db", "", 0, ""},
        {"DB\\Telesis.db", true, Dialect::Engine::Sqlite, "/srv/santral/DB/Telesis.db", "", 0,
         ""},
        {"telesis tsrv:5433 okur gizli", true, Dialect::Engine::Postgres, "telesis", "tsrv",
         5433, "gizli"},
        {" telesis tsrv okur - ", true, Dialect::Engine::Postgres, "telesis", "tsrv", 5432, ""},
        {TelesisSource::defaultConnectionString(), false, {}, "", "", 0, ""},
        {"Data Source=x.mdb", false, {}, "", "", 0, ""},
        {"  ", false, {}, "", "", 0, ""},
    };
    for (const auto &c : cases) {
        const Result<ConnectionSettings> r = TelesisSource::parseConnectionString(c.text, home);
        ASSERT_EQ(r.ok(), c.ok) << c.text.toStdString();
        if (!c.ok)
            continue;
        EXPECT_EQ(r->engine, c.engine) << c.text.toStdString();
        if (c.engine == Dialect::Engine::Sqlite) {
            EXPECT_EQ(r->filePath, c.fileOrDatabase);
            continue;
        }
        EXPECT_EQ(r->databaseName, c.fileOrDatabase);
        EXPECT_EQ(r->host, c.host);
        EXPECT_EQ(r->port, c.port);
        EXPECT_EQ(r->password, c.password);
    }
}

} // namespace
