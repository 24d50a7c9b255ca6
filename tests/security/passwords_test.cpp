/*
 * Tests password storage and checking. PasswordHasher makes salted hashes with a round count and
 * verifies typed text against a hash, a clear value from an older database, or an empty value.
 * SystemPasswords asks for named and system passwords through a replaceable asker and stores them
 * hashed. PasswordChange validates and confirms a user's change, and RecordHistory logs it. The
 * last test logs in, changes passwords, edits users and parameters and runs failing SQL. It then
 * scans every table, file, trace line and shown message for the typed secrets.
 */
#include "data/TDDSet.h"
#include "security/Login.h"
#include "security/PasswordChange.h"
#include "security/PasswordHasher.h"
#include "security/PasswordParameters.h"
#include "security/RecordHistory.h"
#include "security/SystemPasswords.h"
#include "security/UserRecords.h"
#include "support/RoutinesFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlRecord>

namespace {

const PasswordHasher kFastHasher(1000);

TEST(PasswordHasherTest, HashesAreSaltedAndVerifyOnlyTheirPassword)
{
    const QString a = kFastHasher.hash("GİZLİ");
    const QString b = kFastHasher.hash("GİZLİ");
    EXPECT_NE(a, b) << "a new salt each time";
    EXPECT_FALSE(a.contains("GİZLİ"));
    // The stored form starts with the algorithm and the round count, separated by '$'. The salt
    // and hash follow, which `section('$', 2)` later reuses.
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_LE(a.size(), 200) << "fits the parameter value column";

    struct Case
    {
        QString typed;
        QString stored;
        bool matches;
    };
    // Changes one character three from the end (to 'B' if it was 'A', else 'A'). The hash no
    // longer verifies.
    const QString damaged
        = QString(a).replace(a.size() - 3, 1, a.at(a.size() - 3) == 'A' ? "B" : "A");
    // An empty stored value matches only an empty entry. Any other non-hash value is compared as
    // clear text, with case. A stored form with 0 rounds, or with a round count far above the one
    // used, is refused.
    const Case cases[] = {
        { "GİZLİ", a, true },
        { "GIZLI", a, false },
        { "", a, false },
        { "", "", true }, // no password
        { "X", "", false },
        { "OLD", "OLD", true }, // clear text of an older database
        { "OLD2", "OLD", false },
        { "", "OLD", false },
        { "GİZLİ", damaged, false },
        { "GİZLİ", "pbkdf2-sha256$0$xx$yy", false },
        { "GİZLİ", "pbkdf2-sha256$999999999$" + a.section('$', 2), false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasswordHasher::verify(c.typed, c.stored), c.matches)
            << c.typed.toStdString() << " vs " << c.stored.toStdString();
    // Hashing an empty password gives an empty string, so "no password" stays empty.
    EXPECT_TRUE(kFastHasher.hash("").isEmpty());
    // Only non-empty clear text needs an upgrade. Hashes and empty values do not.
    EXPECT_FALSE(PasswordHasher::needsUpgrade(a));
    EXPECT_TRUE(PasswordHasher::needsUpgrade("OLD"));
    EXPECT_FALSE(PasswordHasher::needsUpgrade(""));
}

class PasswordsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
        passwords = std::make_unique<SystemPasswords>(r->params, r->messages, kFastHasher);
    }
    // Password parameters in these tests live in the "Sistem" section, read with an empty default.
    QString param(const QString &key) { return r->params.ReadParam("Sistem", key, ""); }
    std::unique_ptr<RoutinesFixture> r;
    std::unique_ptr<SystemPasswords> passwords;
};

TEST_P(PasswordsTest, SystemAndNamedPasswords)
{
    const QString refused = "Bu İşlemi Yapmak İçin Yetkiniz Yok !";
    struct Case
    {
        const char *name;
        QString stored; // "Sistem Şifresi" / "Raporlama Şifresi"
        std::optional<QString> typed;
        bool system; // AskSystemPassword, else AskPassword("Raporlama Şifresi")
        bool allowed;
        bool asked;
    };
    const QString hashed = kFastHasher.hash("1234");
    // The system password is asked for even when none is set, and an empty entry then passes while
    // cancel refuses. A named password that is not set passes without asking.
    const Case cases[] = {
        { "system, none set, empty entry", "", QString(), true, true, true },
        { "system, none set, cancelled", "", std::nullopt, true, false, true },
        { "system, hash, right", hashed, "1234", true, true, true },
        { "system, hash, wrong", hashed, "4321", true, false, true },
        { "system, clear, right", "1234", "1234", true, true, true },
        { "named, none set", "", std::nullopt, false, true, false },
        { "named, hash, right", hashed, "1234", false, true, true },
        { "named, hash, cancelled", hashed, std::nullopt, false, false, true },
        { "named, clear, wrong", "1234", "12345", false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = c.system ? "Sistem Şifresi" : "Raporlama Şifresi";
        r->params.WriteParam("Sistem", key, c.stored);
        t->ui().shown.clear();
        QStringList captions;
        // The asker returns the typed text, or nullopt for cancel. It also records each caption it
        // was shown.
        passwords->setAsker([&](const QString &caption) {
            captions << caption;
            return c.typed;
        });
        const bool allowed = c.system ? passwords->AskSystemPassword()
                                      : passwords->AskPassword("Raporlama Şifresi");
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(captions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(captions.first(),
                c.system ? "Please Enter System Password" : "Raporlama Şifresi Giriniz");
        }
        // Every refusal shows the same info text, and a granted request shows nothing.
        EXPECT_EQ(t->ui().texts("info"), allowed ? QStringList() : QStringList { refused });
        // A clear value is hashed once it matched, and only then.
        const QString now = param(key);
        // A stored clear value is rewritten as a hash only after it matched. Refused or cancelled
        // requests leave it as it was.
        if (allowed && !c.stored.isEmpty())
            EXPECT_TRUE(PasswordHasher::isHash(now));
        else
            EXPECT_EQ(now, c.stored);
    }
}

TEST_P(PasswordsTest, SetPasswordStoresAHashAndTheDefaultAskerIsMasked)
{
    ASSERT_TRUE(passwords->setPassword("Sistem", "Kapatma Şifresi", "KAPAT"));
    QString stored = param("Kapatma Şifresi");
    EXPECT_TRUE(PasswordHasher::isHash(stored));
    EXPECT_TRUE(passwords->matches("Sistem", "Kapatma Şifresi", "KAPAT"));
    EXPECT_FALSE(passwords->matches("Sistem", "Kapatma Şifresi", "kapat"));
    // Setting an empty password stores an empty value, and AskPassword on that key then passes.
    ASSERT_TRUE(passwords->setPassword("Sistem", "Kapatma Şifresi", ""));
    EXPECT_EQ(param("Kapatma Şifresi"), "") << "an empty password clears the key";
    EXPECT_TRUE(passwords->AskPassword("Kapatma Şifresi")) << "and asking passes";
    ASSERT_TRUE(passwords->setPassword("Sistem", "Kapatma Şifresi", "KAPAT"));
    stored = param("Kapatma Şifresi");

    // No asker is set on viaSeam, so the default asks through the user interface. The queued input
    // is its answer.
    SystemPasswords viaSeam(r->params, r->messages, kFastHasher);
    t->ui().inputs.enqueue(QString("KAPAT"));
    r->params.WriteParam("Sistem", "Sistem Şifresi", stored);
    EXPECT_TRUE(viaSeam.AskSystemPassword());
    // The recorded input text joins the English caption and the Turkish prompt with '|'.
    EXPECT_EQ(t->ui().texts("input"),
        QStringList { "Please Enter System Password|Sistem Şifrenizi Giriniz." });
}

class PasswordChangeTest : public PasswordsTest
{
protected:
    void SetUp() override
    {
        PasswordsTest::SetUp();
        // The history records user "A" at "ws1", and install() starts it logging changes to [LOG].
        history = std::make_unique<RecordHistory>(
            t->db(), r->messages, r->clock, [] { return QString("A"); },
            [] { return QString("ws1"); });
        history->install();
        t->db().eUserCode = "A (ws1)";
        // A has a hashed password and B a clear one, so changes are tested from both forms.
        t->exec("INSERT INTO [USER] (KODU,ADI,SIFRESI) VALUES ('A','Ali',?)",
            { kFastHasher.hash("ESKI") });
        t->exec("INSERT INTO [USER] (KODU,ADI,SIFRESI) VALUES ('B','Veli','DUZSIFRE')");
    }
    QString stored(const QString &code)
    {
        return t->scalar("SELECT SIFRESI FROM [USER] WHERE KODU=?", { code }).toString();
    }
    std::unique_ptr<RecordHistory> history;
};

TEST_P(PasswordChangeTest, ChangesOnlyAfterEveryCheckAndConfirmation)
{
    using O = PasswordChange::Outcome;
    using F = PasswordChange::Field;
    struct Case
    {
        const char *code;
        const char *oldPassword;
        const char *newPassword;
        const char *repeated;
        bool yes;
        O outcome;
        const char *message;
        F focus;
    };
    // Checks run in this order: an empty code asks for one, then the repeated password must match
    // exactly (dotted İ differs), then the code must exist, then the old password must verify,
    // then the user must confirm. A No answer declines and stores nothing.
    const Case cases[] = {
        { "", "ESKI", "YENI", "YENI", true, O::NeedCode, "", F::Code },
        { "A", "ESKI", "YENI", "YENİ", true, O::Refused,
            "Kontrol Amacıyla Girdiğiniz Yeni Şifre Yanlış; Lütfen Düzeltiniz.", F::NewPassword },
        { "X", "ESKI", "YENI", "YENI", true, O::Refused, "Kullanıcı Kodu Geçersiz.", F::Code },
        { "A", "ESK", "YENI", "YENI", true, O::Refused, "Eski Şifreniz Hatalı", F::OldPassword },
        { "A", "ESKI", "YENI", "YENI", false, O::Declined, "", F::Code },
        { "B", "DUZSIFRE", "YENI", "YENI", true, O::Changed, "Şifreniz Başarı ile Değiştirildi",
            F::Code },
        { "A", "ESKI", "YENI", "YENI", true, O::Changed, "Şifreniz Başarı ile Değiştirildi",
            F::Code },
    };
    PasswordChange change(t->db(), r->messages, kFastHasher);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.oldPassword + " " + c.newPassword);
        const QString before = stored(c.code);
        // One answer is queued per case and cleared afterwards. Cases refused before the
        // confirmation leave their answer unused, and clearing stops it reaching the next case.
        t->ui().answers.enqueue(c.yes ? UserInterface::Answer::Yes : UserInterface::Answer::No);
        const PasswordChange::Result result
            = change.change(c.code, c.oldPassword, c.newPassword, c.repeated);
        t->ui().answers.clear();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.focus, c.focus);
        if (c.outcome == O::Changed) {
            EXPECT_TRUE(PasswordHasher::isHash(stored(c.code)));
            EXPECT_TRUE(PasswordHasher::verify(c.newPassword, stored(c.code)));
        } else {
            EXPECT_EQ(stored(c.code), before);
        }
    }
    // Each change left a history row, without the password.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [LOG] WHERE ISLEM='YENILE'").toInt(), 2);
    const QString summary = t->scalar("SELECT DEGISIKLIK FROM [LOG] WHERE KAYITNO='A'").toString();
    // The history summary names what changed but never the SIFRESI column.
    EXPECT_TRUE(summary.startsWith("BP : "));
    EXPECT_FALSE(summary.contains("SIFRESI")) << summary.toStdString();
}

// After a login, a password change and a user edit, no password can be read anywhere the
// program writes: the user table, the history, the journals and the error log.
TEST_P(PasswordChangeTest, NoPasswordIsReadableAfterwards)
{
    // Turns on the error log so the failing statements below write to it.
    r->params.WriteParam("Error Handling", "Error Mesajlarini Kaydet", "1");
    // The SQL trace shown to high levels, and the statement journal of a running report.
    QStringList traced;
    t->db().setTrace([&](const QString &line) { traced << line; });
    r->sql.setStatementJournal([&](const QString &statement) {
        // Each statement a running report executes is journalled for user "B".
        r->journal.JournalStatement(QDate(2024, 2, 29), "B", statement);
    });
    Login login(t->db(), r->params, r->sql, r->messages, r->clock, "ws1", kFastHasher);
    login.prepare();
    // B's clear password is hashed at this login, and DUZSIFRE must not appear in the statement
    // journal or the trace.
    ASSERT_FALSE(login.confirm("B", "DUZSIFRE"));
    t->ui().answers.enqueue(UserInterface::Answer::Yes);
    PasswordChange change(t->db(), r->messages, kFastHasher);
    ASSERT_EQ(change.change("B", "DUZSIFRE", "SIRRIM", "SIRRIM").outcome,
        PasswordChange::Outcome::Changed);

    // A user screen's edit: the typed password is hashed before the post.
    TDDSet users(&t->db(), &t->ui());
    users.eTableName = "USER";
    users.events.BeforePost
        = [](TDDSet &ds) { return UserRecords::HashPasswordField(ds, kFastHasher); };
    ASSERT_TRUE(users.Open());
    ASSERT_TRUE(users.Append());
    ASSERT_TRUE(users.SetFieldValue("KODU", "C"));
    ASSERT_TRUE(users.SetFieldValue("SIFRESI", "YAZILAN"));
    ASSERT_TRUE(users.Post());
    ASSERT_TRUE(users.SetFieldValue("SIFRESI", "DEGISEN"));
    ASSERT_TRUE(users.Post());
    ASSERT_TRUE(users.Delete());
    r->errors.ReportError("bir hata");
    r->journal.JournalAction("SANTRAL.ACT", "deneme");

    // Statements a user wrote himself, one of them failing into the error log.
    EXPECT_TRUE(r->sql.RunSQL("UPDATE [USER] SET SIFRESI='ELLE' WHERE KODU='YOK'"));
    // This fails on an unknown column and goes to the error log, which must not show the literal
    // either.
    EXPECT_FALSE(r->sql.RunSQL("UPDATE [USER] SET SIFRESI='HATALI' WHERE YOKALAN=1"));
    // The failed lookup returns an empty string, and its literal must stay hidden in the error log
    // too.
    EXPECT_EQ(r->sql.SQLLookup("SELECT KODU FROM [USER] WHERE SIFRESI='SORULAN7' AND YOKALAN=1"),
        "");

    // The passwords kept as parameters: the parameter table's post and the dialogs.
    TDDSet config(&t->db(), &t->ui());
    config.eTableName = "CONFIG";
    config.events.BeforePost
        = [](TDDSet &ds) { return PasswordParameters::HashPasswordValue(ds, kFastHasher); };
    ASSERT_TRUE(config.Open());
    ASSERT_TRUE(config.Append());
    ASSERT_TRUE(config.SetFieldValue("PROGNAME", "SANTRAL"));
    ASSERT_TRUE(config.SetFieldValue("SECTIONSTR", "Sistem"));
    ASSERT_TRUE(config.SetFieldValue("KEYNAME", "Sistem Şifresi"));
    ASSERT_TRUE(config.SetFieldValue("VALUESTR", "SISTEMSIFRE"));
    ASSERT_TRUE(config.Post());
    r->params.ClearParamCache();
    ASSERT_TRUE(passwords->setPassword("Sistem", "Raporlama Şifresi", "RAPORSIFRE"));
    passwords->setAsker([](const QString &) { return QString("SISTEMSIFRE"); });
    EXPECT_TRUE(passwords->AskSystemPassword());
    // Updates a key that has no row, so ELLE2 is written nowhere.
    EXPECT_TRUE(r->sql.RunSQL("UPDATE CONFIG SET VALUESTR='ELLE2' WHERE KEYNAME='Yok Şifresi'"));

    // ELLE also matches ELLE2, so a leak of the last update would be found as well.
    const QStringList secrets = { "DUZSIFRE", "SIRRIM", "YAZILAN", "DEGISEN", "ELLE", "HATALI",
        "SISTEMSIFRE", "RAPORSIFRE", "SORULAN7" };
    QStringList written = traced;
    ASSERT_FALSE(traced.isEmpty());
    // These checks make sure the scan below actually covers a trace, a statement journal and an
    // error log.
    ASSERT_FALSE(QDir(t->homePath() + "/Actions").entryList({ "SQL*" }).isEmpty())
        << "the statement journal was written";
    ASSERT_TRUE(QFile::exists(t->homePath() + "/Errors/ErrorLog.Txt"));
    // Every column of every row in the user, history and parameter tables is read as text.
    for (const char *table : { "USER", "LOG", "CONFIG" }) {
        QSqlQuery q = t->exec(QString("SELECT * FROM [%1]").arg(table));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                written << q.value(i).toString();
    }
    // Every file under the home directory is read, including journals and the error log.
    QDirIterator files(t->homePath(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        written << QString::fromUtf8(f.readAll());
    }
    for (const ScriptedUserInterface::Shown &shown : t->ui().shown)
        written << shown.text;
    // At least four history rows exist, so the scan covers real history text.
    ASSERT_GE(t->scalar("SELECT COUNT(*) FROM [LOG]").toInt(), 4);
    for (const QString &text : written)
        for (const QString &secret : secrets)
            EXPECT_FALSE(text.contains(secret))
                << secret.toStdString() << " in " << text.toStdString();
}

INSTANTIATE_ENGINES(PasswordsTest);
INSTANTIATE_ENGINES(PasswordChangeTest);

} // namespace
