/*
 * Tests ParamStore on each engine. Parameters are CONFIG rows keyed by section and key without
 * regard to letter case. They are read through a per-store cache that ReadParam fills and that
 * WriteParam and ClearParamCache drop. Station parameters put the workstation name and a hyphen in
 * front of the section. Further tests cover quoted text, the 200-character width, a store without
 * a database, failed reads and writes, writes inside the caller's transaction, and the INI and
 * definition files kept under the home folder. The fixture's helpers run SQL directly so each test
 * can check the stored rows without going through ParamStore.
 */
#include "data/IniFile.h"
#include "data/ParamStore.h"
#include "data/Transaction.h"
#include "support/TestDatabase.h"

#include <QFile>

namespace {

class ParamStoreTest : public EngineTest
{
protected:
    // Counts the rows for this section and key straight from the table, so the store's cache plays
    // no part.
    int rows(const QString &section, const QString &key)
    {
        return t->scalar("SELECT COUNT(*) FROM [CONFIG] WHERE SECTIONSTR=? AND KEYNAME=?",
                         {section, key})
            .toInt();
    }
    // Changes the stored value directly in the table, so a cached read and a fresh read give
    // different answers.
    void setStored(const QString &section, const QString &key, const QString &value)
    {
        t->exec("UPDATE [CONFIG] SET VALUESTR=? WHERE SECTIONSTR=? AND KEYNAME=?",
                {value, section, key});
    }
};

TEST_P(ParamStoreTest, MissingParameterIsCreatedOnceAndThenServedFromTheCache)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    // A missing key is inserted with the caller's default, and its PROGNAME is SANTRAL when the
    // constructor is given none.
    EXPECT_EQ(p.ReadParam("Sistem", "Yeni Ayar", "7"), "7");
    EXPECT_EQ(rows("Sistem", "Yeni Ayar"), 1);
    EXPECT_EQ(t->scalar("SELECT PROGNAME FROM [CONFIG] WHERE KEYNAME='Yeni Ayar'").toString(),
              "SANTRAL");

    setStored("Sistem", "Yeni Ayar", "8");
    // The cache answers, so the 8 written directly into the table is not seen.
    EXPECT_EQ(p.ReadParam("Sistem", "Yeni Ayar", "7"), "7") << "second read is the cached one";
    EXPECT_EQ(rows("Sistem", "Yeni Ayar"), 1);

    p.ClearParamCache();
    EXPECT_EQ(p.ReadParam("Sistem", "Yeni Ayar", "7"), "8") << "a cleared cache reads again";
}

TEST_P(ParamStoreTest, WithTheCacheOffEveryReadGoesToTheDatabase)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    p.setCacheEnabled(false);
    EXPECT_EQ(p.ReadParam("Sistem", "A", "1"), "1");
    setStored("Sistem", "A", "2");
    EXPECT_EQ(p.ReadParam("Sistem", "A", "1"), "2");
    // A read with the cache off still fills it, but never overwrites a cached row.
    EXPECT_TRUE(p.isCached("Sistem", "A"));
}

TEST_P(ParamStoreTest, SectionAndKeyIgnoreLetterCase)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    ASSERT_TRUE(p.WriteParam("Santral Alanlar", "ICHAT Bas Kolon No", "5"));
    EXPECT_EQ(p.ReadParam("SANTRAL ALANLAR", "ichat bas kolon no", "0"), "5");
    ASSERT_TRUE(p.WriteParam("SANTRAL ALANLAR", "ICHAT BAS KOLON NO", "6"));
    // Both spellings are matched, so a second row with other letter case would raise the count to
    // 2.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [CONFIG] WHERE KEYNAME LIKE '%Kolon%' OR "
                        "KEYNAME LIKE '%KOLON%'")
                  .toInt(),
              1)
        << "a write replaces the row whatever its spelling";
    EXPECT_EQ(p.ReadParam("Santral Alanlar", "ICHAT Bas Kolon No", "0"), "6")
        << "a write drops the cached value";
}

TEST_P(ParamStoreTest, ApostrophesAndStatementTextAreStoredAsTheyAre)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    const QString key = "Ali'nin Ayarı";
    // A value shaped like a statement must be stored as data. The single remaining row and the
    // empty info list show that it ran as data.
    const QString value = "x'); DELETE FROM [CONFIG]; --";
    ASSERT_TRUE(p.WriteParam("O'Brien", key, value));
    // Clearing the cache makes the next read come from the row, not from memory.
    p.ClearParamCache();
    EXPECT_EQ(p.ReadParam("O'Brien", key, "yok"), value);
    EXPECT_EQ(p.ReadParam("Sistem", "Tırnak ' Varsayılan", "a'b"), "a'b");
    EXPECT_EQ(rows("O'Brien", key), 1);
    // No info message means no step on the way failed.
    EXPECT_TRUE(t->ui().texts("info").isEmpty());
}

TEST_P(ParamStoreTest, LongTextsAreCutToTheColumnWidth)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    const QString longValue(300, QLatin1Char('x'));
    // The write succeeds even though 300 characters exceed VALUESTR, and 200 of them come back.
    ASSERT_TRUE(p.WriteParam("Sistem", "Uzun", longValue));
    EXPECT_EQ(p.ReadParam("Sistem", "Uzun", "").size(), 200);
}

TEST_P(ParamStoreTest, StationParametersKeepOneRowPerWorkstation)
{
    // The last argument names the workstation, and both stores share one database.
    ParamStore a(&t->db(), &t->ui(), &t->home(), "SANTRAL", "RESEPSIYON");
    ParamStore b(&t->db(), &t->ui(), &t->home(), "SANTRAL", "MUHASEBE");
    EXPECT_EQ(a.ReadStationParam("Printer", "Yazıcı", "1"), "1");
    ASSERT_TRUE(b.WriteStationParam("Printer", "Yazıcı", "2"));
    EXPECT_EQ(b.ReadStationParam("Printer", "Yazıcı", "1"), "2");
    EXPECT_EQ(a.ReadStationParam("Printer", "Yazıcı", "1"), "1");
    // Each station has its own row, under its name, a hyphen and the section.
    EXPECT_EQ(rows("RESEPSIYON-Printer", "Yazıcı"), 1);
    EXPECT_EQ(rows("MUHASEBE-Printer", "Yazıcı"), 1);
}

TEST_P(ParamStoreTest, WithoutTheDataModuleAReadReturnsTheCallersValue)
{
    // With no database, the caller's default is returned and nothing is written.
    ParamStore p(nullptr, &t->ui(), &t->home());
    EXPECT_EQ(p.ReadParam("Sistem", "Hiç", "kendi"), "kendi");
    EXPECT_EQ(rows("Sistem", "Hiç"), 0);
}

TEST_P(ParamStoreTest, AFailedReadIsReportedAndNotCached)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    // Renaming the table makes the next read fail.
    t->exec("ALTER TABLE [CONFIG] RENAME TO CONFIG_YEDEK");
    EXPECT_EQ(p.ReadParam("Yetkilendirme", "Güvenlik Sistemi Devrede", "0"), "0");
    // The failure is shown once as an error, and the default is returned.
    EXPECT_EQ(t->ui().texts("error").size(), 1);
    // Nothing is cached for a failed read, so the read after the table comes back sees the new
    // row.
    EXPECT_FALSE(p.isCached("Yetkilendirme", "Güvenlik Sistemi Devrede"));

    t->exec("ALTER TABLE CONFIG_YEDEK RENAME TO [CONFIG]");
    t->exec("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
            "VALUES ('SANTRAL','Yetkilendirme','Güvenlik Sistemi Devrede','1')");
    EXPECT_EQ(p.ReadParam("Yetkilendirme", "Güvenlik Sistemi Devrede", "0"), "1");
}

TEST_P(ParamStoreTest, AFailedWriteKeepsTheOldValue)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    ASSERT_TRUE(p.WriteParam("Sistem", "Şifre Sor", "1"));
    // Make the insert half of the next write fail.
    if (t->engine() == Dialect::Engine::Sqlite) {
        // SQLite cannot add a CHECK constraint to an existing table, so a trigger rejects the
        // value there.
        t->exec("CREATE TRIGGER red BEFORE INSERT ON [CONFIG] WHEN NEW.VALUESTR='bozuk' "
                "BEGIN SELECT RAISE(ABORT, 'reddedildi'); END");
    } else {
        t->exec("ALTER TABLE [CONFIG] ADD CONSTRAINT red CHECK (VALUESTR <> 'bozuk')");
    }
    // Only the insert half fails, yet the old row and value survive, so both halves are undone
    // together.
    EXPECT_FALSE(p.WriteParam("Sistem", "Şifre Sor", "bozuk"));
    EXPECT_EQ(t->ui().texts("info").size(), 1) << "the error is shown";
    EXPECT_EQ(p.ReadParam("Sistem", "Şifre Sor", "0"), "1");
    EXPECT_EQ(rows("Sistem", "Şifre Sor"), 1);
}

TEST_P(ParamStoreTest, AWriteInsideTheCallersTransactionStandsOrFallsWithIt)
{
    const struct
    {
        const char *key;
        bool commit;
        int rows;
    } cases[] = {
        {"Kabul", true, 1},
        {"Vazgec", false, 0},
    };
    ParamStore p(&t->db(), &t->ui(), &t->home());
    for (const auto &c : cases) {
        {
            // This is the caller's own transaction, and WriteParam must work inside it instead of
            // committing on its own.
            Transaction work(t->db());
            ASSERT_TRUE(work.begun()) << work.error().toStdString();
            EXPECT_TRUE(p.WriteParam("Sistem", c.key, "1")) << c.key;
            // When commit is skipped, the Transaction is destroyed at the closing brace and the
            // row goes with it, giving 0 rows.
            if (c.commit)
                EXPECT_TRUE(work.commit()) << c.key;
        }
        EXPECT_EQ(rows("Sistem", c.key), c.rows) << c.key;
    }
    // No info message: writing inside an open transaction is not reported as a failure.
    EXPECT_TRUE(t->ui().texts("info").isEmpty());
}

TEST_P(ParamStoreTest, IniReadsWriteMissingKeysAndDatabaseIniIsNeverCached)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    const QString dbIni = t->home().filePath("Database.ini");
    // A missing key in Database.ini is written to the file with the default.
    EXPECT_EQ(p.ReadDatabaseIni("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1"), "1");
    ASSERT_TRUE(QFile::exists(dbIni));
    IniFile written(dbIni);
    ASSERT_TRUE(written.load());
    EXPECT_EQ(written.value("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "-"), "1");

    ASSERT_TRUE(p.WriteDatabaseIni("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "0"));
    // The new value is seen at once because Database.ini is read from the file on each call.
    EXPECT_EQ(p.ReadDatabaseIni("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1"), "0");

    // Other INI files are cached for the run.
    EXPECT_EQ(p.ReadIniParam("Yazici", "Ayar", "Kağıt", "A4"), "A4");
    IniFile other(t->home().filePath("Yazici.Ini"));
    ASSERT_TRUE(other.load());
    other.setValue("Ayar", "Kağıt", "A5");
    ASSERT_TRUE(other.save());
    // The value saved directly to the file is not seen, because the first read of this file is
    // cached.
    EXPECT_EQ(p.ReadIniParam("Yazici", "Ayar", "Kağıt", "A4"), "A4");

    // A missing section or key is "XXX".
    EXPECT_EQ(p.ReadIniParam("Bos", "", "", "d"), "d");
    IniFile bos(t->home().filePath("Bos.Ini"));
    ASSERT_TRUE(bos.load());
    EXPECT_EQ(bos.value("XXX", "XXX"), "d");
}

TEST_P(ParamStoreTest, DefinitionFilesTakeTheirDefaultWhenEmpty)
{
    ParamStore p(&t->db(), &t->ui(), &t->home());
    // The definition file is Tnm/<form>.Tnm under the home folder, and a missing value is written
    // there as the default.
    EXPECT_EQ(p.ReadDefinitionFile("TFGorusme", "Liste", "Baslik", "Görüşmeler"), "Görüşmeler");
    IniFile tnm(t->home().filePath("Tnm/TFGorusme.Tnm"));
    ASSERT_TRUE(tnm.load());
    EXPECT_EQ(tnm.value("Liste", "Baslik"), "Görüşmeler");
    tnm.setValue("Liste", "Baslik", "Aramalar");
    ASSERT_TRUE(tnm.save());
    // Definition files are read again on each call, so the edit is seen.
    EXPECT_EQ(p.ReadDefinitionFile("TFGorusme", "Liste", "Baslik", "Görüşmeler"), "Aramalar");
}

INSTANTIATE_ENGINES(ParamStoreTest);

} // namespace
