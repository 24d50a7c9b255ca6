/*
 * Tests FolioPosting, which turns stored switchboard call rows in SANTRAL into charges in FOLYOISL
 * for the stay in the room that the calling extension belongs to. The fixture seeds the business
 * day in PTARIH and maps extension 105 to room 105 in ICHAT. Each test then inserts stays into CIN
 * and calls into SANTRAL, and writes parameters before calling posting(), because posting() builds
 * a fresh FolioPosting that reads its start-up values at that moment. Checks cover the folio row's
 * columns, the call's AKTARILDI mark, the call's note and the texts sent to the scripted user
 * interface. Every TEST_P runs once per database engine.
 */
#include "pipeline/FolioPosting.h"

#include "support/RoutinesFixture.h"

#include <QFile>
#include <QSqlError>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Literals are UTF-8, so the Turkish parameter keys and expected messages must be converted before
// they are compared as QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The exact error that posting by hand returns for a call whose row is already marked; the by-hand
// and the race tests both compare against it.
const QString kAlreadyPosted = u("Bu Görüşme Zaten Aktarılmış Bir Daha Aktarılamaz.");

// Extension 105 rings from room 105; the business day is 28.02.2024, the workstation's
// clock 29.02.2024 10:15:30.
class FolioPostingTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base setup must run first because it creates t, which the fixture and the inserts
        // below need.
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
        // The folio row's TARIH comes from this business day, not from the call's date or the
        // clock.
        t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", { QDate(2024, 2, 28) });
        // KODU is the extension and YERI is the room it rings from.
        t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('105','105')");
    }

    // Only a FolioPosting built by posting() after this call sees the value, since start-up values
    // are read once.
    void set(const char *section, const char *key, const QString &value)
    {
        r->params.WriteParam(u(section), u(key), value);
    }
    // Columns: KNO is the folio number, ODANO the room, KONAKLAMA the kind of stay, EK3 the mark
    // and FOLYOIND the folio's discount percent; a null QVariant stores NULL.
    void stay(int folio, const QString &room, const QString &kind, const QString &mark = QString(),
        const QVariant &discount = QVariant())
    {
        t->exec("INSERT INTO CIN (KNO,ODANO,KONAKLAMA,EK3,FOLYOIND) VALUES (?,?,?,?,?)",
            { folio, room, kind, mark, discount });
    }
    // A stored call row, as the call store leaves it.
    StoredCall call(const QString &dialled = QStringLiteral("02125551234"), double price = 2,
        const QString &extension = QStringLiteral("105"))
    {
        // Each call is dated 27.02.2024 at 09:00 and left unposted with an empty note; the by-hand
        // announcement shows this date.
        t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,FIYAT,[NOTE],AKTARILDI) "
                "VALUES (?,?,?,?,?,'',0)",
            { QDate(2024, 2, 27), QTime(9, 0, 0), extension, dialled, price });
        StoredCall c;
        // MAX(NO) picks the row just inserted; the copy that is returned leaves posted at its
        // default.
        c.no = t->scalar("SELECT MAX(NO) FROM SANTRAL").toLongLong();
        c.extension = extension;
        c.dialledNumber = dialled;
        c.time = QTime(9, 0, 0);
        c.price = price;
        return c;
    }
    // Start-up values are read after the parameters a test sets.
    FolioPosting &posting()
    {
        // This replaces any previous instance; the references into r must outlive it.
        m_posting = std::make_unique<FolioPosting>(
            t->db(), r->params, r->messages, r->errors, r->sql, r->programDate, r->clock);
        // Reading parameters here is why tests call set() first; the race test also relies on this
        // call writing the parameters' defaults.
        m_posting->loadStartupValues();
        return *m_posting;
    }

    int folioRows() { return t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(); }
    bool posted(qint64 no)
    {
        return t->scalar("SELECT AKTARILDI FROM SANTRAL WHERE NO=?", { no }).toInt() == 1;
    }
    // Meant for tests that leave a single folio row.
    QVariant folio(const char *column)
    {
        return t->scalar(QStringLiteral("SELECT %1 FROM FOLYOISL").arg(u(column)));
    }
    // The folio refuses every row, as a full disk or a constraint of the hotel would.
    void refuseFolioRows()
    {
        QSqlQuery q(t->sql());
        // SQLite aborts the insert straight from the trigger body; PostgreSQL needs a plpgsql
        // trigger function first. Either way the error text contains 'folyo kapali', which the
        // failure test looks for.
        if (t->engine() == Dialect::Engine::Sqlite) {
            ASSERT_TRUE(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON FOLYOISL "
                               "BEGIN SELECT RAISE(ABORT, 'folyo kapali'); END"))
                << q.lastError().text().toStdString();
        } else {
            ASSERT_TRUE(q.exec("CREATE FUNCTION refuse() RETURNS trigger AS "
                               "$$ BEGIN RAISE EXCEPTION 'folyo kapali'; END $$ "
                               "LANGUAGE plpgsql"))
                << q.lastError().text().toStdString();
            // The table is written in lower case because PostgreSQL folds unquoted identifiers.
            ASSERT_TRUE(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON folyoisl "
                               "FOR EACH ROW EXECUTE FUNCTION refuse()"))
                << q.lastError().text().toStdString();
        }
    }

    std::unique_ptr<RoutinesFixture> r;
    // Declared after r, so it is destroyed before the routines it holds references to.
    std::unique_ptr<FolioPosting> m_posting;
};

// --- the posting rule -----------------------------------------------------------------------

struct RuleCase
{
    const char *kind;
    const char *mark;
    bool houseUse;
    bool posted;
};

// The table expects SATIS, SOLD and COMP to be posted unless the mark is exactly TEL. FCOMP and
// H/USE are posted only when the mark is TEL or the house-use switch is on. Any other kind is
// never posted. Comparisons are case- and blank-sensitive, so "satis", "SATIS " and "tel" fall
// through, and "TEL " does not count as TEL.
TEST(PostingRule, ByKindOfStayMarkAndSwitch)
{
    const RuleCase cases[] = {
        { "SATIS", "", false, true },
        { "SATIS", "TEL", false, false },
        { "SATIS", "TEL", true, false },
        { "SOLD", "", true, true },
        { "COMP", "X", false, true },
        { "COMP", "TEL", true, false },
        { "FCOMP", "", false, false },
        { "FCOMP", "TEL", false, true },
        { "FCOMP", "", true, true },
        { "H/USE", "", false, false },
        { "H/USE", "TEL", false, true },
        { "H/USE", "", true, true },
        { "satis", "", true, false },
        { "SATIS ", "", true, false }, // exact comparisons
        { "FCOMP", "tel", false, false },
        { "SATIS", "TEL ", false, true },
        { "GRUP", "", true, false },
        { "", "TEL", true, false },
    };
    for (const RuleCase &c : cases)
        EXPECT_EQ(FolioPosting::PostingRule(u(c.kind), u(c.mark), c.houseUse), c.posted)
            << c.kind << "/" << c.mark << "/" << c.houseUse;
}

// --- automatic posting ----------------------------------------------------------------------

struct AutoCase
{
    const char *what;
    // newRow false stands for an edited row, which is never posted, whatever the rule says.
    const char *kind; // nullptr: no stay in the room
    const char *mark;
    const char *houseUse;
    const char *extension;
    bool newRow;
    bool alreadyPosted;
    bool posted;
};

TEST_P(FolioPostingTest, AFolioRowExistsExactlyWhenTheCallIsMarked)
{
    const AutoCase cases[] = {
        { "a sold stay", "SATIS", "", "0", "105", true, false, true },
        { "a sold stay marked TEL", "SATIS", "TEL", "0", "105", true, false, false },
        { "house use marked TEL", "H/USE", "TEL", "0", "105", true, false, true },
        { "house use with the switch", "FCOMP", "", "1", "105", true, false, true },
        { "house use without", "FCOMP", "", "0", "105", true, false, false },
        { "another kind of stay", "GRUP", "", "1", "105", true, false, false },
        { "an empty room", nullptr, "", "1", "105", true, false, false },
        { "an unknown extension", "SATIS", "", "1", "999", true, false, false },
        { "an edited row", "SATIS", "", "1", "105", false, false, false },
    };
    // SANTRAL is not cleared, so each case adds its own call and checks it by its own NO.
    for (const AutoCase &c : cases) {
        t->exec("DELETE FROM CIN");
        t->exec("DELETE FROM FOLYOISL");
        set("Folyo", "HUSE ve FCOMP a Görüşmeyi Aktar", u(c.houseUse));
        if (c.kind)
            stay(7001, "105", u(c.kind), u(c.mark));
        StoredCall stored = call("02125551234", 2, u(c.extension));
        // Not posting is not an error: ok() holds in every case, including the unknown extension
        // and the empty room.
        EXPECT_TRUE(posting().PostCallToFolio(stored, c.newRow).ok()) << c.what;
        EXPECT_EQ(folioRows(), c.posted ? 1 : 0) << c.what;
        EXPECT_EQ(posted(stored.no), c.posted) << c.what;
    }
    // None of the cases may raise an error text.
    EXPECT_TRUE(t->ui().texts("error").isEmpty());
}

TEST_P(FolioPostingTest, AMarkedCallIsNotPostedAgain)
{
    stay(7001, "105", "SATIS");
    StoredCall stored = call();
    ASSERT_TRUE(posting().PostCallToFolio(stored, true).ok());
    // The second attempt is refused by the AKTARILDI mark in the database, not by the flag on the
    // copy.
    stored.posted = false; // even a stale copy of the row
    ASSERT_TRUE(posting().PostCallToFolio(stored, true).ok());
    EXPECT_EQ(folioRows(), 1);
}

TEST_P(FolioPostingTest, TheFolioRowOfAnAutomaticPosting)
{
    // With a 10 percent discount and the discount switch left at its start-up default, the price
    // of 2 is charged as 2 × (1 − 10/100) = 1.8.
    stay(7001, "105", "SATIS", QString(), 10);
    set("Genel", "Telefon Departman", "TELEF");
    const StoredCall stored = call("05321234567", 2);
    ASSERT_TRUE(posting().PostCallToFolio(stored, true).ok());
    EXPECT_DOUBLE_EQ(folio("FOLYONO").toDouble(), 7001);
    EXPECT_EQ(folio("ILKKNO").toInt(), 7001);
    EXPECT_EQ(folio("KISINO").toString(), "1");
    EXPECT_EQ(folio("TARIH").toString().left(10), "2024-02-28");
    // SAAT is the call's own time, 09:00, while the date in the note comes from the clock.
    EXPECT_TRUE(folio("SAAT").toString().startsWith("09:00:00")) << "the call's time";
    EXPECT_EQ(folio("DEPT").toString(), "TELEF");
    // This is the revenue group expected when no revenue group parameter is set.
    EXPECT_EQ(folio("GELIRGRUBU").toString(), "13");
    EXPECT_EQ(folio("ENO").toString(), "");
    // 35 characters cut to the column's 30.
    EXPECT_EQ(folio("[NOTE]").toString(), "05321234567 (29.02.2024) Ichat");
    EXPECT_DOUBLE_EQ(folio("YIYECEK").toDouble(), 0);
    EXPECT_DOUBLE_EQ(folio("ICECEK").toDouble(), 0);
    EXPECT_DOUBLE_EQ(folio("BORC").toDouble(), 1.8);
    EXPECT_DOUBLE_EQ(folio("DOVIZTUTAR").toDouble(), 1.8);
    EXPECT_EQ(folio("DOVIZKODU").toString(), "TL");
    // Automatic postings are signed Oto.A; postings by hand are signed with the user's name
    // followed by " O".
    EXPECT_EQ(folio("YETKILI").toString(), "Oto.A");
    EXPECT_TRUE(t->ui().texts("status").contains(u("Görüşme Folyoya Aktarıldı")));
    EXPECT_EQ(t->ui().lastStatus(0), "11/1-3-99 tSantral.afterpost ");
}

struct DiscountCase
{
    QVariant discount;
    const char *apply;
    double price;
    double charged;
};

TEST_P(FolioPostingTest, TheFoliosDiscountAppliesWhenTheSiteSaysSo)
{
    // Worked numbers: 25 percent off 0.5 is 0.375, and 100 percent off 3 is 0. With the switch at
    // "0" the full price is charged.
    const DiscountCase cases[] = {
        { 10, "1", 2.0, 1.8 },
        { 10, "0", 2.0, 2.0 },
        { QVariant(), "1", 2.0, 2.0 }, // an empty discount counts as 0
        { 100, "1", 3.0, 0.0 },
        { 25, "1", 0.5, 0.375 },
    };
    for (const DiscountCase &c : cases) {
        t->exec("DELETE FROM CIN");
        t->exec("DELETE FROM FOLYOISL");
        stay(7001, "105", "SATIS", QString(), c.discount);
        set("Folyo", "Folyo Ind Tel Ucretine Uygula", u(c.apply));
        ASSERT_TRUE(posting().PostCallToFolio(call("1", c.price), true).ok());
        EXPECT_DOUBLE_EQ(folio("BORC").toDouble(), c.charged)
            << c.discount.toString().toStdString();
        EXPECT_DOUBLE_EQ(folio("DOVIZTUTAR").toDouble(), c.charged);
    }
}

TEST_P(FolioPostingTest, AnEmptyDepartmentIsPostedAndTold)
{
    // With no department parameter the row is still written with an empty DEPT, and a status text
    // says so.
    stay(7001, "105", "SATIS");
    ASSERT_TRUE(posting().PostCallToFolio(call(), true).ok());
    EXPECT_EQ(folioRows(), 1);
    EXPECT_EQ(folio("DEPT").toString(), "");
    EXPECT_TRUE(t->ui().texts("status").contains(
        u("Tel Departman Kodu Tanımsız; Kayıt Departmansız Aktarılacak !")));
}

// The department code contains a quote to check that it still matches in DEPART. The revenue group
// is taken from DEPART on the first posting and kept for this instance: after DEPART changes to
// RG8, both rows carry RG7.
TEST_P(FolioPostingTest, AnEmptyRevenueGroupIsTheDepartmentsForTheRestOfTheRun)
{
    stay(7001, "105", "SATIS");
    set("Genel", "Telefon Departman", "TEL'1");
    set("Genel", "Telefon Gelir Grubu", "");
    t->exec("INSERT INTO DEPART (KODU,STDGELIRGRUBU) VALUES ('TEL''1','RG7')");
    FolioPosting &p = posting();
    ASSERT_TRUE(p.PostCallToFolio(call(), true).ok());
    t->exec("UPDATE DEPART SET STDGELIRGRUBU='RG8'");
    ASSERT_TRUE(p.PostCallToFolio(call(), true).ok());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL WHERE GELIRGRUBU='RG7'").toInt(), 2);
    EXPECT_EQ(p.revenueGroup(), "RG7");
}

// Tracing obeys only the Error section's "Folyo Aktarda Hatayı Yaz" switch; the general error-log
// switch at "0" does not stop it. With tracing off, the log file is never created.
TEST_P(FolioPostingTest, TraceLinesGoToTheErrorLogOnlyWhenSwitchedOn)
{
    stay(7001, "105", "SATIS");
    set("Error Handling", "Error Mesajlarini Kaydet", "0"); // the trace ignores it
    const QString log = t->home().filePath("Errors/ErrorLog.Txt");
    ASSERT_TRUE(posting().PostCallToFolio(call(), true).ok());
    EXPECT_FALSE(QFile::exists(log));

    set("Error", "Folyo Aktarda Hatayı Yaz", "1");
    // A new instance is needed so the switch that was just set is read.
    ASSERT_TRUE(posting().PostCallToFolio(call(), true).ok());
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The final trace line ends with the COUNTER of the folio row that was just written.
    const QString counter = t->scalar("SELECT MAX(COUNTER) FROM FOLYOISL").toString();
    // Stage texts are matched exactly as they are written, including the missing blank before the
    // extension in the first three.
    for (const QString &line : { u("Aktarım basladı asama1105"), u("Aktarım basladı asama2105"),
             u("Aktarım basladı asama3105"), u("Aktarım basladı asama5 105"),
             u("Aktarım basladı asama9 105"),
             u("Aktarım tamalandı asama10 105 FISL COUNTER") + counter })
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_TRUE(t->ui().texts("error").isEmpty());
}

// Outside text stored in a call reaches SQL bound: it is stored as text and changes nothing.
TEST_P(FolioPostingTest, QuotesAndStatementsInACallAreOnlyText)
{
    // An extension and a room that both contain quotes. The stay in room 105 is a control: the
    // quoted room must be the one that is charged.
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('1''5','R''1')");
    stay(7001, "R'1", "SATIS");
    stay(7002, "105", "SATIS");
    const QString dialled = "'; DELETE FROM CIN--";
    ASSERT_TRUE(posting().PostCallToFolio(call(dialled, 2, "1'5"), true).ok());
    EXPECT_EQ(folioRows(), 1);
    EXPECT_DOUBLE_EQ(folio("FOLYONO").toDouble(), 7001);
    EXPECT_TRUE(folio("[NOTE]").toString().startsWith(dialled));
    // Both stays survive, so the dialled text never ran as a statement.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM CIN").toInt(), 2);
    EXPECT_EQ(t->scalar("SELECT ARANANNO FROM SANTRAL").toString(), dialled);
}

// When the folio refuses the row, the Status carries the database's message, and neither the
// call's mark nor any folio row is written.
TEST_P(FolioPostingTest, AFailedFolioRowLeavesTheCallUnposted)
{
    stay(7001, "105", "SATIS");
    refuseFolioRows();
    const StoredCall stored = call();
    const Status s = posting().PostCallToFolio(stored, true);
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(s.error().contains("folyo kapali")) << s.error().toStdString();
    EXPECT_FALSE(posted(stored.no));
    EXPECT_EQ(folioRows(), 0);

    // Posting the same call by hand fails the same way and also leaves the call's note empty, so
    // the note is written only together with a successful posting.
    const FolioPosting::HandPosting hand = posting().PostCallByHand(stored.no, {}, "ALI");
    EXPECT_FALSE(hand.posted);
    EXPECT_TRUE(hand.error.contains("folyo kapali")) << hand.error.toStdString();
    EXPECT_FALSE(posted(stored.no));
    EXPECT_EQ(t->scalar("SELECT [NOTE] FROM SANTRAL").toString(), "");
}

// --- posting by hand ----------------------------------------------------------------------

TEST_P(FolioPostingTest, ByHandAnEmptyAnswerTakesTheExtensionsRoomAndOnlyOnce)
{
    stay(7001, "105", "SATIS", QString(), 10);
    set("Genel", "Telefon Departman", "TELEF");
    const StoredCall stored = call("02125551234", 2);
    // Counts how often the room question is asked.
    int asked = 0;
    const auto answer = [&asked] {
        ++asked;
        return QString();
    };
    // The empty answer makes hand posting fall back to the room of extension 105.
    const FolioPosting::HandPosting first = posting().PostCallByHand(stored.no, answer, "ALI");
    EXPECT_TRUE(first.posted);
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    // The announcement gives the call's date, 27.02.2024, and its NO.
    const QString announced = "27.02.2024 Tarihli " + QString::number(stored.no)
        + u(" Nolu Telefon Görüşmesi Odaya Aktarılcak");
    EXPECT_EQ(first.messages, QStringList({ announced, u("Aktarma Başarı İle Gerçekleşti") }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(posted(stored.no));
    // The call's note gets " AKTARILAN YER:" and the room appended to its empty text, hence the
    // leading blank.
    EXPECT_EQ(t->scalar("SELECT [NOTE] FROM SANTRAL").toString(), " AKTARILAN YER:105");
    EXPECT_DOUBLE_EQ(folio("FOLYONO").toDouble(), 7001);
    EXPECT_DOUBLE_EQ(folio("BORC").toDouble(), 1.8);
    // Unlike automatic posting, the note has no " Ichat" ending, and the revenue group and
    // currency are left empty.
    EXPECT_EQ(folio("[NOTE]").toString(), "02125551234 (29.02.2024)");
    EXPECT_EQ(folio("YETKILI").toString(), "ALI O");
    EXPECT_EQ(folio("DEPT").toString(), "TELEF");
    EXPECT_EQ(folio("GELIRGRUBU").toString(), "");
    EXPECT_EQ(folio("DOVIZKODU").toString(), "");

    const FolioPosting::HandPosting second = posting().PostCallByHand(stored.no, answer, "ALI");
    EXPECT_FALSE(second.posted);
    EXPECT_EQ(second.error, kAlreadyPosted);
    // A call that is already posted is refused before the room question is asked.
    EXPECT_EQ(asked, 1) << "a posted call asks for no room";
    EXPECT_EQ(folioRows(), 1);
}

struct HandCase
{
    const char *what;
    const char *extension;
    const char *answer;
    const char *lastMessage;
    // This is the folio number expected to be charged, or 0 when nothing is posted.
    int folio; // 0: not posted
};

TEST_P(FolioPostingTest, ByHandTheRoomAnsweredAndTheRule)
{
    // The answer is trimmed, so " 106 " finds room 106. Room 999 has no stay, and room 107's stay
    // is marked TEL, so the rule refuses it. An unknown extension is refused with a message that
    // names it.
    const HandCase cases[] = {
        { "another room", "105", "106", "Aktarma Başarı İle Gerçekleşti", 7002 },
        { "blanks around the answer", "105", " 106 ", "Aktarma Başarı İle Gerçekleşti", 7002 },
        { "a room without a stay", "105", "999", "aktar false", 0 },
        { "a stay not charged for calls", "105", "107", "aktar false", 0 },
        { "an unknown extension", "999", "106",
            "999 Nolu İçhat Tanımsız, Önce İç hatlar Listesinde Tanımlayınız.", 0 },
    };
    for (const HandCase &c : cases) {
        t->exec("DELETE FROM CIN");
        t->exec("DELETE FROM FOLYOISL");
        stay(7001, "105", "SATIS");
        // The three stays are re-created for every case because CIN is cleared above.
        stay(7002, "106", "SATIS");
        stay(7003, "107", "SATIS", "TEL");
        const StoredCall stored = call("1", 2, u(c.extension));
        const FolioPosting::HandPosting hand = posting().PostCallByHand(
            stored.no, [&c] { return u(c.answer); }, "ALI");
        EXPECT_EQ(hand.posted, c.folio != 0) << c.what;
        ASSERT_FALSE(hand.messages.isEmpty()) << c.what;
        EXPECT_EQ(hand.messages.last(), u(c.lastMessage)) << c.what;
        // Only the case whose room has no stay also reports the room as not found.
        if (QString(c.answer) == "999") {
            EXPECT_TRUE(hand.messages.contains("Oda Bulunamadi : 999")) << c.what;
        }
        EXPECT_EQ(folioRows(), c.folio ? 1 : 0) << c.what;
        if (c.folio) {
            EXPECT_DOUBLE_EQ(folio("FOLYONO").toDouble(), c.folio) << c.what;
        }
        EXPECT_EQ(posted(stored.no), c.folio != 0) << c.what;
    }
}

TEST_P(FolioPostingTest, ByHandTheQuestionGoesThroughTheUserInterface)
{
    stay(7002, "106", "SATIS");
    // The scripted interface answers the next input request from this queue.
    t->ui().inputs.enqueue(QStringLiteral("106"));
    const StoredCall stored = call();
    const FolioPosting::HandPosting hand
        = posting().PostCallByHand(stored.no, FolioPosting::askRoomThrough(&t->ui()), "ALI");
    EXPECT_TRUE(hand.posted);
    // askRoomThrough asks through the interface with the title and the prompt joined by "|".
    EXPECT_EQ(t->ui().texts("input"),
        QStringList({ u("Varnelo 2000 Santral|Aktarılacak Oda Numarasını Yazınız") }));
    EXPECT_DOUBLE_EQ(folio("FOLYONO").toDouble(), 7002);
}

// --- two workstations -------------------------------------------------------------------

// One workstation's own connection and routines, made and used on its own thread.
struct Station
{
    // Members are built in declaration order, not in initializer order, so clock, db and ui exist
    // before the routines that take them. home is held by reference and must outlive the station.
    Station(const ConnectionSettings &settings, const QString &name, const HomeFolder &home)
        : db(name),
          params(&db, &ui, &home),
          messages(&ui),
          errors(params, messages, home, clock, [] { return QString(); }),
          text(db),
          sql(db, params, messages, errors),
          programDate(sql, text, messages, errors, clock, [] { return true; }),
          posting(db, params, messages, errors, sql, programDate, clock)
    {
        // Each station opens its own named connection, then reads start-up values on it.
        db.BuildConnectionString(settings);
        posting.loadStartupValues();
    }

    Clock clock = [] { return QDateTime(QDate(2024, 2, 29), QTime(10, 15, 30)); };
    TVarneloDB db;
    ScriptedUserInterface ui;
    ParamStore params;
    Messages messages;
    ErrorReporter errors;
    SqlText text;
    SqlExecutor sql;
    ProgramDateSource programDate;
    FolioPosting posting;
};

TEST_P(FolioPostingTest, TwoWorkstationsPostingOneCallAtOnceWriteOneFolioRow)
{
    // Only PostgreSQL is used here: the test needs a row lock that other connections wait on, and
    // it finds those waiters in pg_stat_activity.
    if (GetParam() != Dialect::Engine::Postgres)
        GTEST_SKIP() << "the race needs the server's row locks to be held open";
    stay(7001, "105", "SATIS");
    // This runs on the main connection so that the stations do not both write the defaults while
    // they race.
    posting(); // writes the start-up parameters' defaults once
    const StoredCall stored = call();

    // The call row is held by a third connection, so both workstations reach the claim
    // before either can take it; then it is let go.
    QSqlDatabase holder = t->sql();
    // A no-op UPDATE inside an open transaction holds the call row's lock until the commit below.
    ASSERT_TRUE(holder.transaction());
    t->exec("UPDATE SANTRAL SET KCN=KCN WHERE NO=?", { stored.no });

    const ConnectionSettings settings = t->settings();
    // Lets the poll stop early if either thread ends without waiting.
    std::atomic<int> finished { 0 };
    Status automatic;
    FolioPosting::HandPosting byHand;
    std::thread a([&] {
        Station s(settings, QStringLiteral("station_a"), t->home());
        automatic = s.posting.PostCallToFolio(stored, true);
        ++finished;
    });
    std::thread b([&] {
        Station s(settings, QStringLiteral("station_b"), t->home());
        byHand = s.posting.PostCallByHand(stored.no, {}, "AYSE");
        ++finished;
    });
    int waiting = 0;
    // Polls for up to 6000 × 10 ms, about a minute, until two backends wait on a lock.
    // pg_stat_clear_snapshot drops the cached statistics snapshot, so each poll reads current
    // activity.
    for (int i = 0; i < 6000 && waiting < 2 && finished == 0; ++i) {
        t->exec("SELECT pg_stat_clear_snapshot()");
        waiting = t->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                            "datname = current_database() AND wait_event_type = 'Lock'")
                      .toInt();
        if (waiting < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(waiting, 2) << "both workstations should wait for the call row";
    // Releasing the lock lets both stations claim the row; only one can mark it.
    ASSERT_TRUE(holder.commit());
    a.join();
    b.join();

    // The automatic posting reports success whether it won or quietly found the call already
    // marked.
    EXPECT_TRUE(automatic.ok()) << automatic.error().toStdString();
    EXPECT_EQ(folioRows(), 1);
    EXPECT_TRUE(posted(stored.no));
    // Whichever came second was told, or (automatically) quietly did nothing.
    if (byHand.posted)
        EXPECT_TRUE(t->scalar("SELECT [NOTE] FROM SANTRAL").toString().contains("AKTARILAN"));
    else
        EXPECT_EQ(byHand.error, kAlreadyPosted);
}

// Instantiates every TEST_P of the fixture per engine; GetParam() yields the Dialect::Engine.
INSTANTIATE_ENGINES(FolioPostingTest);

} // namespace
