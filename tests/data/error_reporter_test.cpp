/*
 * Tests the error reporter of a RoutinesFixture: two Error Handling switches decide whether a
 * message is shown in an error box and whether it is written to an ini-style log under the home
 * folder. Entries go under a section per day, keyed by time and user, with a counter added instead
 * of overwriting a clashing key. Earlier entries are kept, and whatever stands at the log path and
 * cannot be read is moved under a dated name before a new log is started.
 */
#include "data/IniFile.h"
#include "support/RoutinesFixture.h"

#include <QDir>
#include <QFile>

namespace {

class ErrorReporterTest : public EngineTest
{
protected:
    // The base SetUp must run first, since the RoutinesFixture is built from what it prepares.
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
    }
    // Reads the log afresh on each call; the load result is not checked, so a missing log shows up
    // as failing value checks rather than as an assertion.
    IniFile log()
    {
        IniFile ini(r->errors.logPath());
        ini.load();
        return ini;
    }
    std::unique_ptr<RoutinesFixture> r;
};

TEST_P(ErrorReporterTest, TheTwoSwitchesDecideBetweenBoxAndLog)
{
    const struct
    {
        const char *show;
        const char *keep;
    } cases[] = {{"1", "1"}, {"1", "0"}, {"0", "1"}, {"0", "0"}};
    // Each round removes the old log and clears shown texts so both checks see only this round's
    // report.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("show=") + c.show + " keep=" + c.keep);
        QFile::remove(r->errors.logPath());
        t->ui().shown.clear();
        r->params.WriteParam("Error Handling", "Error Mesajlarini Goster", c.show);
        r->params.WriteParam("Error Handling", "Error Mesajlarini Kaydet", c.keep);
        r->errors.ReportError("Bağlantı koptu");
        EXPECT_EQ(t->ui().texts("error").size(), c.show == QString("1") ? 1 : 0);
        EXPECT_EQ(QFile::exists(r->errors.logPath()), c.keep == QString("1"));
    }
}

TEST_P(ErrorReporterTest, EntriesGoUnderTheDayKeyedByTimeAndUserAndNoneIsReplaced)
{
    r->errors.ReportError("birinci");
    r->errors.ReportError("ikinci\nsatır"); // the same second, the same user
    r->userCode.clear();
    r->now = r->now.addDays(1);
    r->errors.ReportError("üçüncü");

    const IniFile ini = log();
    // The fixture's clock and user give the keys: a second entry in the same second and user gets
    // ' (2)', a newline is stored as a space, and with no user code the key ends at ':'.
    EXPECT_EQ(ini.sections(), QStringList({"29.02.2024", "01.03.2024"}));
    EXPECT_EQ(ini.keys("29.02.2024"), QStringList({"10:15:30 : ALI", "10:15:30 : ALI (2)"}));
    EXPECT_EQ(ini.value("29.02.2024", "10:15:30 : ALI"), "birinci");
    EXPECT_EQ(ini.value("29.02.2024", "10:15:30 : ALI (2)"), "ikinci satır");
    EXPECT_EQ(ini.keys("01.03.2024"), QStringList{"10:15:30 :"});
    EXPECT_EQ(ini.value("01.03.2024", "10:15:30 :"), "üçüncü");
}

TEST_P(ErrorReporterTest, EarlierEntriesOfTheFileAreKept)
{
    QDir().mkpath(t->home().filePath("Errors"));
    QFile f(r->errors.logPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An older day written with CRLF endings must survive the new entry.
    f.write("[01.01.2020]\r\n09:00:00 : VELI=eski hata\r\n");
    f.close();
    r->errors.ReportError("yeni hata");
    EXPECT_EQ(log().value("01.01.2020", "09:00:00 : VELI"), "eski hata");
    EXPECT_EQ(log().value("29.02.2024", "10:15:30 : ALI"), "yeni hata");
}

TEST_P(ErrorReporterTest, ALogThatCannotBeReadIsMovedAsideAndANewOneStarted)
{
    // A folder in the log's place cannot be read as a file, whoever runs the test.
    QDir().mkpath(r->errors.logPath());
    QFile keep(r->errors.logPath() + "/eski.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    r->errors.ReportError("yeni");
    EXPECT_TRUE(QFile::exists(t->home().filePath("Errors/29.02.2024ErrorLog.Txt/eski.txt")))
        << "what stood there is kept under the dated name";
    EXPECT_EQ(log().value("29.02.2024", "10:15:30 : ALI"), "yeni");
}

} // namespace

INSTANTIATE_ENGINES(ErrorReporterTest);
