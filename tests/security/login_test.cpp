/*
 * Tests Login on each engine. A fresh Login gets the fixture's database, parameters, SQL runner,
 * messages, clock, the workstation name "ws1" and a fast hasher. Each round starts with prepare(),
 * which clears the published login, reopens the dialog state and returns the previous code.
 * confirm() then returns an empty optional on success or a Refusal naming the field to focus.
 * Hooks passed to setHooks receive the published LoginState, count menu translations and record
 * whose messages to open. The tests cover the first user on an empty table, codes, passwords,
 * group levels, upgrading clear passwords, login parameters, unread messages, a one-time user
 * table update and ERISIM records.
 */
#include "security/Login.h"
#include "support/RoutinesFixture.h"

#include <optional>

namespace {

// Hashing with few rounds keeps the tests quick; verification reads the rounds stored.
const PasswordHasher kFastHasher(1000);

class LoginTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
        // Login reads parameters and runs SQL through the same RoutinesFixture objects, so
        // WriteParam calls in a test take effect on the next prepare or confirm.
        login = std::make_unique<Login>(
            t->db(), r->params, r->sql, r->messages, r->clock, "ws1", kFastHasher);
        // The hooks are positional: publish state, an empty second hook, count menu translations,
        // and record the code whose messages are opened.
        login->setHooks({ [this](const LoginState &s) { published = s; }, {},
            [this](const LoginState &) { ++menuTranslations; },
            [this](const QString &code) { messagesOpenedFor = code; } });
    }
    void addUser(const QString &code, const QVariant &password, const QString &group, int level,
        bool isGroup = false, const QString &language = {})
    {
        // The password is a QVariant so a case can store NULL, unlike E, which stores an empty
        // string.
        t->exec("INSERT INTO [USER] (KODU,ADI,SIFRESI,GRUBU,YETKISI,YGRUBU,DIL) "
                "VALUES (?,?,?,?,?,?,?)",
            { code, code + " Adı", password, group, level, isGroup ? 1 : 0, language });
    }
    QString storedPassword(const QString &code)
    {
        return t->scalar("SELECT SIFRESI FROM [USER] WHERE KODU=?", { code }).toString();
    }

    std::unique_ptr<RoutinesFixture> r;
    std::unique_ptr<Login> login;
    LoginState published;
    int menuTranslations = 0;
    QString messagesOpenedFor;
};

TEST_P(LoginTest, FirstStartCreatesGroupGenelAndUserS)
{
    login->prepare();
    EXPECT_TRUE(login->closeEndsProgram());
    // On an empty USER table, code "S" with an empty password logs in. It creates group GENEL and
    // user S, which the published state shows at level 7 as "Supervisor".
    ASSERT_EQ(login->confirm("S", ""), std::nullopt);
    EXPECT_EQ(t->ui().texts("info"), QStringList { "İlk Kullanıcı Kodu S Olarak Eklenmiştir !" });
    EXPECT_EQ(t->scalar("SELECT YGRUBU FROM [USER] WHERE KODU='GENEL'").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT SANTRAL FROM [USER] WHERE KODU='GENEL'").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT GRUBU FROM [USER] WHERE KODU='S'").toString(), "GENEL");
    EXPECT_EQ(published.userCode, "S");
    EXPECT_EQ(published.groupCode, "GENEL");
    EXPECT_EQ(published.level, 7);
    EXPECT_EQ(published.userName, "Supervisor");
    EXPECT_TRUE(published.completed);
    EXPECT_FALSE(login->closeEndsProgram());
    // With history on by default, eUserCode becomes the user code followed by the workstation in
    // parentheses.
    EXPECT_EQ(t->db().eUserCode, "S (ws1)");

    // Showing the dialog again clears the login and offers the previous code.
    EXPECT_EQ(login->prepare(), "S");
    EXPECT_EQ(published.level, 0);
    EXPECT_TRUE(published.userCode.isEmpty());
    EXPECT_TRUE(login->closeEndsProgram());
    // Two rows means GENEL and S; the second prepare did not create them again.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM [USER]").toInt(), 2) << "created only once";
}

TEST_P(LoginTest, CodesPasswordsGroupsAndLevels)
{
    addUser("G1", QVariant(), "", 3, true);
    addUser("A", kFastHasher.hash("PW"), "G1", 7);
    addUser("B", QVariant(), "", 2);
    addUser("N", QVariant(), "NOGROUP", 6);
    addUser("E", "", "", 1);

    struct Case
    {
        const char *code;
        const char *password;
        std::optional<Login::Field> refusedAt; // nullopt: logged in
        const char *message;
        const char *group;
        int level;
    };
    // A user's level comes from his group when that group exists: A has 7 but logs in at G1's 3.
    // Users without a group publish their own code as the group. Passwords compare with case. The
    // quoted injection text is looked up as a plain code and is not found.
    const Case cases[] = {
        { "A", "PW", std::nullopt, "", "G1", 3 }, // the group's level, not his own
        { "A", "", Login::Field::Password, "Şifreniz Hatalı", "", 0 },
        { "A", "PW2", Login::Field::Password, "Şifreniz Hatalı", "", 0 },
        { "A", "pw", Login::Field::Password, "Şifreniz Hatalı", "", 0 },
        { "B", "", std::nullopt, "", "B", 2 }, // no password: the empty entry
        { "B", "X", Login::Field::Password, "Şifreniz Hatalı", "", 0 },
        { "E", "", std::nullopt, "", "E", 1 },
        { "N", "", std::nullopt, "", "NOGROUP", 0 }, // a group that is not there: level 0
        { "", "", Login::Field::Code, "Kullanıcı Kodunu Giriniz", "", 0 },
        { "Z", "", Login::Field::Code, "Kullanıcı Kodunuz Bulunamadı.", "", 0 },
        { "A' OR '1'='1", "", Login::Field::Code, "Kullanıcı Kodunuz Bulunamadı.", "", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.password);
        // Calling prepare before each confirm resets the previous case's login, so every refusal
        // can expect level 0.
        login->prepare();
        const std::optional<Login::Refusal> refusal = login->confirm(c.code, c.password);
        if (c.refusedAt) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->focus, *c.refusedAt);
            EXPECT_EQ(refusal->message, c.message);
            EXPECT_TRUE(login->closeEndsProgram());
            EXPECT_EQ(published.level, 0);
        } else {
            // ASSERT_FALSE stops before the streamed message is shown, so refusal is dereferenced
            // only on failure.
            ASSERT_FALSE(refusal) << refusal->message.toStdString();
            EXPECT_EQ(published.groupCode, c.group);
            EXPECT_EQ(published.level, c.level);
            EXPECT_FALSE(login->closeEndsProgram());
        }
    }
    EXPECT_TRUE(t->ui().texts("info").isEmpty()) << "no first user on a filled table";
}

TEST_P(LoginTest, ClearTextPasswordOfAnOlderDatabaseIsHashedAtFirstLogin)
{
    addUser("C", "OLD", "", 4);
    login->prepare();
    // A non-empty optional means refused. The stored clear text must not be touched by a failed
    // attempt.
    ASSERT_TRUE(login->confirm("C", "WRONG"));
    EXPECT_EQ(storedPassword("C"), "OLD") << "a failed login changes nothing";
    // A matching clear-text password is replaced in the table by a hash, as the next lines check.
    ASSERT_FALSE(login->confirm("C", "OLD"));
    const QString stored = storedPassword("C");
    EXPECT_TRUE(PasswordHasher::isHash(stored));
    EXPECT_FALSE(stored.contains("OLD"));
    EXPECT_TRUE(PasswordHasher::verify("OLD", stored));
    login->prepare();
    EXPECT_FALSE(login->confirm("C", "OLD")) << "the hash logs in as well";
}

TEST_P(LoginTest, StateParametersAndHistoryUser)
{
    addUser("A", QVariant(), "", 5, false, "ENGLISH");
    // SKODU holds branch codes between commas. The published list holds "IST" and "ANK" with no
    // empty ends.
    t->exec("UPDATE [USER] SET SKODU=?, GOREVI=? WHERE KODU='A'", { ",IST,ANK,", "Müdür" });
    t->db().eSUBEID = "3";

    login->prepare();
    ASSERT_FALSE(login->confirm("A", ""));
    EXPECT_EQ(published.language, "ENGLISH");
    // The user's language is published but translation stays off until the per-user language
    // parameter is "1".
    EXPECT_FALSE(published.translationOn);
    EXPECT_EQ(menuTranslations, 0);
    EXPECT_EQ(published.allowedBranches, QStringList({ "IST", "ANK" }));
    EXPECT_EQ(published.role, "Müdür");
    EXPECT_TRUE(t->db().eSUBEID.isEmpty()) << "the branch is chosen again after a login";
    EXPECT_EQ(t->db().eUserCode, "A (ws1)");

    // With "Database LogTut Aktif" at "0", the next login leaves eUserCode empty.
    r->params.WriteParam("Log", "Database LogTut Aktif", "0");
    // With this switch on, a user with a language turns translation on and calls the menu
    // translation hook once.
    r->params.WriteParam("DIL", "Program Dili Kullanıcıya Göre Değişsin", "1");
    login->prepare();
    ASSERT_FALSE(login->confirm("A", ""));
    EXPECT_TRUE(t->db().eUserCode.isEmpty()) << "history off";
    EXPECT_TRUE(published.translationOn);
    EXPECT_EQ(menuTranslations, 1);
}

TEST_P(LoginTest, UnreadMessagesAreOfferedWhenAsked)
{
    addUser("A", QVariant(), "", 5);
    // Two unread rows (OKUNDU 0) and one read. The question counts only the two unread.
    for (int read : { 0, 0, 1 })
        t->exec("INSERT INTO MESAJ (ALAN,MESAJ,OKUNDU) VALUES ('A','merhaba',?)", { read });

    login->prepare();
    ASSERT_FALSE(login->confirm("A", ""));
    EXPECT_TRUE(t->ui().texts("question").isEmpty()) << "off by default";

    r->params.WriteParam("Mesaj", "Login Yaptığında Mesajları Kontrol Et", "1");
    // A queued Yes answers the question, so the messages hook is called with the user's code.
    t->ui().answers.enqueue(UserInterface::Answer::Yes);
    login->prepare();
    ASSERT_FALSE(login->confirm("A", ""));
    EXPECT_EQ(t->ui().texts("question"),
        QStringList { "2 Adet Okunmamış Mesajınız Var; Görmek İster misiniz ?" });
    EXPECT_EQ(messagesOpenedFor, "A");
}

TEST_P(LoginTest, UserTableUpgradeRunsOncePerDatabase)
{
    addUser("A", QVariant(), "", 5);
    // Only ONBURO and PERSONEL are NULL. MUHASEBE is 0 and must stay 0 after the update.
    t->exec("UPDATE [USER] SET ONBURO=NULL, PERSONEL=NULL, MUHASEBE=0");
    login->prepare();
    // prepare runs the update and sets "User Tablosu 4Guncellendi" to "1", which marks it as done
    // for this database.
    EXPECT_EQ(r->params.ReadParam("User Guncelleme", "User Tablosu 4Guncellendi", "0"), "1");
    EXPECT_EQ(t->scalar("SELECT ONBURO FROM [USER]").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT PERSONEL FROM [USER]").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT MUHASEBE FROM [USER]").toInt(), 0) << "only empty flags";

    // Emptying a flag again shows that the marker stops a second update.
    t->exec("UPDATE [USER] SET ONBURO=NULL");
    login->prepare();
    EXPECT_TRUE(t->scalar("SELECT ONBURO FROM [USER]").isNull()) << "done once";
}

TEST_P(LoginTest, LoginsAreRecordedOnTheServerDatabaseOnly)
{
    addUser("A", QVariant(), "", 5);
    login->prepare();
    ASSERT_FALSE(login->confirm("A", ""));
    const int rows = t->scalar("SELECT COUNT(*) FROM ERISIM").toInt();
    // On SQLite no ERISIM rows are written at all.
    if (GetParam() == Dialect::Engine::Sqlite) {
        EXPECT_EQ(rows, 0);
        return;
    }
    // The dialog's showing before anyone logged in, and the user's login.
    EXPECT_EQ(rows, 2);
    const QVariant id = t->scalar("SELECT USERID FROM [USER] WHERE KODU='A'");
    EXPECT_EQ(t->scalar("SELECT STATU FROM ERISIM WHERE USERID=?", { id }).toString(), "A");

    // The row written for the user's login changes its STATU from "A" to "P" when the dialog is
    // shown again, and no row is added.
    login->prepare(); // shown again: the same row now says "P"
    EXPECT_EQ(t->scalar("SELECT STATU FROM ERISIM WHERE USERID=?", { id }).toString(), "P");
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ERISIM").toInt(), 2);
}

INSTANTIATE_ENGINES(LoginTest);

} // namespace
