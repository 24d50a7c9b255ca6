/*
 * Checks TFSDM start-up on each engine. start reads parameters from the CONFIG table, keeps each
 * expected key stored once, creates the RPR, TSR and MNU folders and reports the login on the
 * status line. Further tests cover the SQL trace level, and the loginChanged and startupChanged
 * signals raised by changeLogin and changeStartup. They also cover the one-time server upgrade
 * steps and the failure when no database is chosen.
 */
#include "data/ParamStore.h"
#include "data/TFSDM.h"
#include "support/SessionState.h"
#include "support/TestDatabase.h"

#include <QDir>

#include <functional>

namespace {

class StartupTest : public EngineTest
{
protected:
    // Reads a value straight from CONFIG with bound section and key, bypassing ParamStore and its
    // cache.
    QString stored(const QString &section, const QString &key)
    {
        return t->scalar("SELECT VALUESTR FROM [CONFIG] WHERE SECTIONSTR=? AND KEYNAME=?",
                         {section, key})
            .toString();
    }
};

TEST_P(StartupTest, StartReadsItsParametersInOrderAndPreparesTheFolders)
{
    // A separate ParamStore writes the values before TFSDM exists, so start must read them from
    // the table.
    ParamStore admin(&t->db(), &t->ui(), &t->home());
    ASSERT_TRUE(admin.WriteParam("TL", "TL Kodu", "USD"));
    ASSERT_TRUE(admin.WriteParam("Sistem", "Parametreleri Hafızada Tut", "0"));
    // A value that is not a number, to check that the list size keeps its default.
    ASSERT_TRUE(admin.WriteParam("DataSet", "Listelerde Std Kayit Sayisi", "abc"));

    ScriptedUserInterface ui;
    TFSDM sdm(t->home(), &ui, t->programArgs());
    const Status s = sdm.start();
    ASSERT_TRUE(s) << s.error().toStdString();

    EXPECT_EQ(stored("TL", "TL Kodu"), "TL") << "the home currency code is reset at every start";
    EXPECT_EQ(sdm.startup().homeCurrency, "TL");
    // Writing 0 to Parametreleri Hafızada Tut above turns the parameter cache off.
    EXPECT_FALSE(sdm.params().cacheEnabled());
    EXPECT_EQ(sdm.startup().standardListSize, 1000)
        << "a value that is not a number keeps the default";
    for (const char *key : {"Güvenlik Sistemi Devrede", "Ozel Yetkiniz Yok Mesajı",
                            "Form Adı Kaydet Modu", "MDI Sistem Std Olarak Aktif"})
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [CONFIG] WHERE KEYNAME=?", {key}).toInt(), 1)
            << key;
    // The list output kind is stored under a section named after the workstation with -Printer
    // appended.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [CONFIG] WHERE SECTIONSTR=? AND KEYNAME LIKE "
                        "'Listeden%'",
                        {sdm.startup().stationName + "-Printer"})
                  .toInt(),
              1)
        << "the list output kind is a workstation value";
    for (const char *folder : {"RPR", "TSR", "MNU"})
        EXPECT_TRUE(QDir(t->home().filePath(folder)).exists()) << folder;
    EXPECT_TRUE(sdm.startup().userMenuFile.endsWith(sdm.startup().stationName + ".MNU"));

    const QString line = ui.lastStatus(1);
    EXPECT_TRUE(line.contains(" (0) Logged In ")) << line.toStdString();
    EXPECT_TRUE(line.contains(sdm.DB().databaseLabel()));
    EXPECT_TRUE(line.endsWith("TL TURKISH")) << line.toStdString();
}

// Clearing the cache makes each read go to the table, and a key not yet stored leads to an INSERT.
// The trace shows that INSERT only after the level is raised to 6.
TEST_P(StartupTest, TheSqlTraceRunsOnlyAboveLevelFive)
{
    ScriptedUserInterface ui;
    TFSDM sdm(t->home(), &ui, t->programArgs());
    ASSERT_TRUE(sdm.start());
    sdm.params().ClearParamCache();
    sdm.params().ReadParam("Sistem", "İz", "0");
    EXPECT_TRUE(ui.lastStatus(0).isEmpty());
    changeLogin(sdm, [&](LoginState &s) { s.level = 6; });
    sdm.params().ReadParam("Sistem", "İz 2", "0");
    EXPECT_TRUE(ui.lastStatus(0).contains(" : INSERT INTO ")) << ui.lastStatus(0).toStdString();
}

TEST_P(StartupTest, AChangeIsSeenByEveryReaderAndSignalledOnce)
{
    using Check = std::function<bool(TFSDM &)>;
    const struct
    {
        const char *what;
        std::function<void(TFSDM &)> change; // handed over twice: the second is no change
        int loginSignals;
        int startupSignals;
        Check seen;
    } cases[] = {
        {"a user logs in",
         [](TFSDM &sdm) {
             changeLogin(sdm, [](LoginState &s) {
                 s.userCode = "AYSE";
                 s.groupCode = "KAT";
                 s.level = 4;
                 s.allowedBranches = {"IST", "IZM"};
             });
         },
         1, 0,
         [](TFSDM &sdm) {
             return sdm.userLevel() == 4 && sdm.login().groupCode == "KAT"
                    && sdm.statusLine().contains(" : AYSE (4) Logged In ")
                    && sdm.statusLine().contains(" Şubeler : IST,IZM ");
         }},
        {"a language the user's messages are translated into",
         [](TFSDM &sdm) {
             changeLogin(sdm, [](LoginState &s) {
                 s.language = "ENGLISH";
                 s.translationOn = true;
             });
         },
         1, 0,
         [](TFSDM &sdm) {
             return sdm.statusLine().endsWith(" ENGLISH")
                    && sdm.statusLine().contains(" All Branches ")
                    && sdm.translator().active();
         }},
        {"a language kept without translation",
         [](TFSDM &sdm) { changeLogin(sdm, [](LoginState &s) { s.language = "ENGLISH"; }); },
         1, 0,
         [](TFSDM &sdm) {
             return sdm.statusLine().endsWith(" ENGLISH")
                    && !sdm.translator().active();
         }},
        {"a list's opening row limit",
         [](TFSDM &sdm) {
             changeStartup(sdm, [](StartupSettings &v) { v.standardListSize = 50; });
         },
         0, 1, [](TFSDM &sdm) { return sdm.startup().standardListSize == 50; }},
        {"the output kind last chosen",
         [](TFSDM &sdm) {
             changeStartup(sdm, [](StartupSettings &v) { v.listOutputKind = 2; });
         },
         0, 1, [](TFSDM &sdm) { return sdm.startup().listOutputKind == 2; }},
    };
    // Each case gets its own TFSDM and counters, and the change is applied twice. The counts must
    // equal one signal of the expected kind, so an identical second change emits nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedUserInterface ui;
        TFSDM sdm(t->home(), &ui, t->programArgs());
        ASSERT_TRUE(sdm.start());
        int logins = 0;
        int startups = 0;
        QObject::connect(&sdm, &TFSDM::loginChanged, [&] { ++logins; });
        QObject::connect(&sdm, &TFSDM::startupChanged, [&] { ++startups; });
        c.change(sdm);
        c.change(sdm);
        EXPECT_EQ(logins, c.loginSignals);
        EXPECT_EQ(startups, c.startupSignals);
        EXPECT_TRUE(c.seen(sdm)) << sdm.statusLine().toStdString();
    }
}

// The first start runs each upgrade step and marks it 1 in CONFIG. After the column is dropped and
// its marks are reset to 0, the next start adds the column again, marks the step and shows no
// error box.
TEST_P(StartupTest, ServerUpgradeRunsOncePerDatabase)
{
    if (t->engine() != Dialect::Engine::Postgres)
        GTEST_SKIP() << "the upgrade steps belong to the server database";
    // With a business day in place start-up has nothing to say but the upgrade's errors.
    t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {QDate::currentDate()});
    ScriptedUserInterface ui;
    {
        TFSDM sdm(t->home(), &ui, t->programArgs());
        ASSERT_TRUE(sdm.start());
    }
    EXPECT_EQ(stored("Guncelleme", "ERISIM Tablosu 1Yaratildi"), "1");
    EXPECT_EQ(stored("Guncelleme YeniAlanlar", "OTEL CEP Eklendi"), "1");
    EXPECT_EQ(stored("Guncelleme YeniTablolar", "ERISIM Olusturuldu"), "1");

    // An older database: the column is missing and its step was never done.
    t->exec("ALTER TABLE OTEL DROP COLUMN CEP");
    t->exec("UPDATE [CONFIG] SET VALUESTR='0' WHERE KEYNAME IN ('ERISIM Tablosu 1Yaratildi', "
            "'OTEL CEP Eklendi')");
    {
        TFSDM sdm(t->home(), &ui, t->programArgs());
        ASSERT_TRUE(sdm.start());
    }
    // The column is looked up in lowercase, as the server stores unquoted names.
    EXPECT_TRUE(t->db().dialect().columnNames(t->db().database(), "OTEL").contains("cep"));
    EXPECT_EQ(stored("Guncelleme YeniAlanlar", "OTEL CEP Eklendi"), "1");
    EXPECT_TRUE(ui.texts("error").isEmpty());
}

// With empty program arguments no database is chosen, so start fails and its message names the
// missing Server Name.
TEST_P(StartupTest, WithoutAChoiceStartStopsAndSaysWhy)
{
    ScriptedUserInterface ui;
    TFSDM sdm(t->home(), &ui, {});
    const Status s = sdm.start();
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.error().contains("Server Name")) << s.error().toStdString();
    EXPECT_FALSE(sdm.databaseChosen());
}

// Runs each StartupTest case once for every engine given by INSTANTIATE_ENGINES.
INSTANTIATE_ENGINES(StartupTest);

} // namespace
