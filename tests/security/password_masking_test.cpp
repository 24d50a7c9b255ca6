/*
 * Tests hiding passwords in text that can be shown or stored. SqlTraceMask replaces password
 * literals in SQL with '***'. PasswordParameters knows which section and key pairs are passwords,
 * hashes them for storage and masks them for display. Its HashPasswordValue hook is tested as the
 * CONFIG set's BeforePost. A last test checks that reading a password parameter with a default
 * stores the default already hashed. The engine-parameterized tests run through a RoutinesFixture
 * on each engine.
 */
#include "data/SqlTraceMask.h"
#include "data/TDDSet.h"
#include "security/PasswordHasher.h"
#include "security/PasswordParameters.h"
#include "support/RoutinesFixture.h"

namespace {

// A low round count keeps hashing fast in tests; verify reads the rounds from the stored value.
const PasswordHasher kFastHasher(1000);

TEST(SqlTraceMaskTest, HidesPasswordLiteralsOnly)
{
    struct Case
    {
        const char *statement;
        const char *shown;
    };
    // The cases show what is masked. SIFRESI literals are replaced, whether bracketed, quoted,
    // prefixed with a table alias or compared with <> or LIKE, and so are CONFIG values whose
    // KEYNAME is a password key. A literal with a doubled quote and a comma is masked as one
    // value. The masking follows the column position through multi-row VALUES. A value built by a
    // function call such as UPPER('p') stays. Text that only mentions SIFRESI inside a literal
    // stays. An unclosed literal is masked to the end.
    const Case cases[] = {
        // Bound statements carry no values; they pass as they are.
        { "UPDATE [USER] SET SIFRESI=? WHERE KODU=?", "UPDATE [USER] SET SIFRESI=? WHERE KODU=?" },
        { "UPDATE [USER] SET SIFRESI='GIZLI' WHERE KODU='A'",
            "UPDATE [USER] SET SIFRESI='***' WHERE KODU='A'" },
        { "update \"user\" set u.sifresi = N'a''b,c' where kodu='A'",
            "update \"user\" set u.sifresi = N'***' where kodu='A'" },
        { "SELECT KODU FROM [USER] WHERE [SIFRESI]<>'X' OR SIFRESI LIKE 'Y%'",
            "SELECT KODU FROM [USER] WHERE [SIFRESI]<>'***' OR SIFRESI LIKE '***'" },
        { "INSERT INTO [USER] (KODU,ADI,SIFRESI) VALUES ('A','Ali, (Veli)','P1'),('B','B','P2')",
            "INSERT INTO [USER] (KODU,ADI,SIFRESI) VALUES ('A','Ali, (Veli)','***'),"
            "('B','B','***')" },
        { "INSERT INTO [USER] (KODU,SIFRESI,ADI) VALUES ('A',UPPER('p'),'Ali')",
            "INSERT INTO [USER] (KODU,SIFRESI,ADI) VALUES ('A',UPPER('p'),'Ali')" },
        { "UPDATE CONFIG SET VALUESTR='1234' WHERE KEYNAME='Sistem Şifresi'",
            "UPDATE CONFIG SET VALUESTR='***' WHERE KEYNAME='Sistem Şifresi'" },
        { "UPDATE CONFIG SET VALUESTR='1' WHERE KEYNAME='Erisimleri izle'",
            "UPDATE CONFIG SET VALUESTR='1' WHERE KEYNAME='Erisimleri izle'" },
        { "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
          "('SANTRAL','Sistem','RAPORLAMA SIFRESI','RAPOR')",
            "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
            "('SANTRAL','Sistem','RAPORLAMA SIFRESI','***')" },
        { "SELECT 'SIFRESI=''X''' AS T FROM [USER]", "SELECT 'SIFRESI=''X''' AS T FROM [USER]" },
        { "UPDATE [USER] SET SIFRESI='UNCLOSED", "UPDATE [USER] SET SIFRESI='***'" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SqlTraceMask(QString::fromUtf8(c.statement)), QString::fromUtf8(c.shown));
}

TEST(PasswordParametersTest, KnowsThePasswordKeysAndMasksThem)
{
    struct Case
    {
        const char *section;
        const char *key;
        bool password;
    };
    // Both sections and keys compare without case, and also without Turkish letters. The key alone
    // is not enough: "Raporlama Şifresi" counts under "Sistem" but not under "Rapor". "Kapatma
    // Şifresi" counts under two sections.
    const Case cases[] = {
        { "Sistem", "Sistem Şifresi", true },
        { "Sistem", "Raporlama Şifresi", true },
        { "Sistem", "Rapor Tasarıma Giriş Şifresi", true },
        { "Sistem", "Ek Filitre Şifresi", true },
        { "SISTEM", "EK FİLİTRE ŞİFRESİ", true }, // sections and keys ignore case
        { "sistem", "ek filitre sifresi", true },
        { "Sistem", "Kapatma Şifresi", true },
        { "Yetkilendirme", "Kapatma Şifresi", true },
        { "Telefonla Komut", "Santralden İşlem İçin Şifre No", true },
        { "Yetkilendirme", "Güvenlik Sistemi Devrede", false },
        { "Sistem", "Erisimleri izle", false },
        { "Genel", "Form Tasarımını Kaydet Şifreli", false }, // a switch, not a password
        { "Rapor", "Raporlama Şifresi", false },
    };
    const QString hashed = kFastHasher.hash("GIZLI");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(PasswordParameters::isPasswordParameter(section, key), c.password);

        // storedValue hashes only password parameters. A value that is already a hash, and an
        // empty value, come back unchanged for every key.
        const QString stored = PasswordParameters::storedValue(section, key, "GIZLI", kFastHasher);
        EXPECT_EQ(PasswordHasher::isHash(stored), c.password);
        if (c.password) {
            EXPECT_TRUE(PasswordHasher::verify("GIZLI", stored));
        }
        EXPECT_EQ(PasswordParameters::storedValue(section, key, hashed, kFastHasher), hashed);
        EXPECT_EQ(PasswordParameters::storedValue(section, key, "", kFastHasher), "");

        // Password values display as four bullets whatever they hold; other values and empty
        // values display as stored.
        EXPECT_EQ(PasswordParameters::displayValue(section, key, hashed),
            c.password ? QStringLiteral("●●●●") : hashed);
        EXPECT_EQ(PasswordParameters::displayValue(section, key, ""), "");
    }
}

class PasswordParameterPostTest : public EngineTest
{
};

// The parameter table screen's post: a typed password reaches CONFIG only as its hash.
TEST_P(PasswordParameterPostTest, TypedPasswordsArePostedAsHashes)
{
    RoutinesFixture r(*t);
    TDDSet config(&t->db(), &t->ui());
    config.eTableName = "CONFIG";
    // The BeforePost hook runs on each Post, so the typed value is hashed before the row reaches
    // CONFIG.
    config.events.BeforePost
        = [](TDDSet &ds) { return PasswordParameters::HashPasswordValue(ds, kFastHasher); };
    ASSERT_TRUE(config.Open());
    const auto add = [&](const char *section, const char *key, const char *value) {
        ASSERT_TRUE(config.Append());
        ASSERT_TRUE(config.SetFieldValue("PROGNAME", "SANTRAL"));
        ASSERT_TRUE(config.SetFieldValue("SECTIONSTR", QString::fromUtf8(section)));
        ASSERT_TRUE(config.SetFieldValue("KEYNAME", QString::fromUtf8(key)));
        ASSERT_TRUE(config.SetFieldValue("VALUESTR", QString::fromUtf8(value)));
        ASSERT_TRUE(config.Post());
    };
    add("Sistem", "Raporlama Şifresi", "RAPOR");
    add("Sistem", "Erisimleri izle", "0");
    // The cache is cleared so ReadParam reads the row the set posted.
    r.params.ClearParamCache();
    const QString stored = r.params.ReadParam("Sistem", "Raporlama Şifresi", "");
    EXPECT_TRUE(PasswordHasher::verify("RAPOR", stored)) << stored.toStdString();
    EXPECT_EQ(r.params.ReadParam("Sistem", "Erisimleri izle", ""), "0");
}

// A default that is a password never reaches CONFIG in the clear, not even on the first read
// that creates its row.
TEST_P(PasswordParameterPostTest, APasswordDefaultIsStoredHashedFromItsFirstRead)
{
    RoutinesFixture r(*t);
    const QString section = "Telefonla Komut";
    const QString key = "Santralden İşlem İçin Şifre No";
    // Reading a password key that has no row stores and returns the hash of the default, not the
    // default itself.
    const QString read = r.params.ReadParam(section, key, "41639072");
    EXPECT_TRUE(PasswordHasher::isHash(read)) << read.toStdString();
    EXPECT_TRUE(PasswordHasher::verify("41639072", read));
    const QString stored
        = t->scalar("SELECT VALUESTR FROM CONFIG WHERE KEYNAME=?", { key }).toString();
    EXPECT_EQ(stored, read);
    r.params.ClearParamCache();
    // After the cache is cleared, the stored hash is returned as it is, not hashed again.
    EXPECT_EQ(r.params.ReadParam(section, key, "41639072"), stored) << "hashed once";
    EXPECT_EQ(r.params.ReadParam(section, "Oda Temiz", "10"), "10") << "other defaults as given";
    // No CONFIG row holds the default in clear text.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM CONFIG WHERE VALUESTR='41639072'").toInt(), 0);
}

INSTANTIATE_ENGINES(PasswordParameterPostTest);

} // namespace
