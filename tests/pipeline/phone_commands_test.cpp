/*
 * Tests PhoneCommands, which reads a call line's extension and dialled digits from configured
 * columns. A prefix code either sets the status of the extension's room or posts a minibar charge
 * to the folio of that room's single stay. The fixture rebuilds PhoneCommands on every dial so
 * that parameters set by a test are read at start-up. Results are checked in the ODALAR and
 * FOLYOISL tables and in the messages the UI fixture records. Each TEST_P runs once for each
 * parameter INSTANTIATE_ENGINES supplies.
 */
#include "pipeline/FieldExtractor.h"
#include "pipeline/LiveDisplay.h"
#include "pipeline/PhoneCommands.h"

#include "support/RoutinesFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Converts UTF-8 literals, needed for the Turkish characters in parameter keys and expected
// messages.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Room 105 (extension 105) holds one stay, folio 7001, and the status "X". Call lines carry
// the extension in columns 1-5 and the dialled digits in 6-25.
class PhoneCommandsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // Must come first because RoutinesFixture is built on t. FieldExtractor then needs
        // r->params, so the order of these three lines is fixed.
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
        fields = std::make_unique<FieldExtractor>(&r->params, &display);
        set("SANTRAL ALANLAR", "ICHAT Bas Kolon No", "1");
        set("SANTRAL ALANLAR", "ICHAT Bitis Kolon No", "5");
        set("SANTRAL ALANLAR", "ARANAN Bas Kolon No", "6");
        set("SANTRAL ALANLAR", "ARANAN Bitis Kolon No", "25");
        // PTARIH holds the program date, which becomes the TARIH of a posted folio row.
        t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", { QDate(2024, 2, 28) });
        room("105", "105");
        t->exec("INSERT INTO CIN (KNO,ODANO) VALUES (7001,'105')");
    }

    void set(const char *section, const char *key, const QString &value)
    {
        r->params.WriteParam(u(section), u(key), value);
    }
    // Links the extension to the room in ICHAT and gives the room the status 'X', which no command
    // writes, so any change is visible.
    void room(const QString &extension, const QString &roomNo)
    {
        t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES (?,?)", { extension, roomNo });
        t->exec("INSERT INTO ODALAR (ODANO,DURUM) VALUES (?,'X')", { roomNo });
    }

    // Start-up values are read after the parameters a test sets.
    void dial(const QString &digits, const QString &extension = QStringLiteral("105"),
        const QLocale &locale = QLocale::c())
    {
        // The locale defaults to C. Passing a Turkish locale lets a comma decimal multiplier such
        // as "2,5" be read.
        commands = std::make_unique<PhoneCommands>(
            r->params, r->messages, r->sql, r->text, r->programDate, r->clock, *fields, locale);
        commands->loadStartupValues();
        // Clears earlier messages so that only this call's output is checked.
        t->ui().shown.clear();
        // Pads the extension to 5 and the digits to 20 so the digits start at column 6; for
        // example "105" and "88995" give "105  88995" followed by 15 spaces and "|".
        commands->HandlePhoneCommand(extension.leftJustified(5) + digits.leftJustified(20) + "|");
    }

    QVariant status(const QString &roomNo)
    {
        return t->scalar("SELECT DURUM FROM ODALAR WHERE ODANO=?", { roomNo });
    }
    int folioRows() { return t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(); }
    // SUM over no rows is NULL, which converts to 0, so charged() is 0 when nothing was posted.
    double charged() { return t->scalar("SELECT SUM(BORC) FROM FOLYOISL").toDouble(); }

    std::unique_ptr<RoutinesFixture> r;
    LiveDisplay display;
    std::unique_ptr<FieldExtractor> fields;
    std::unique_ptr<PhoneCommands> commands;
};

// One dialled string with the room status and charge it should leave behind.
struct CommandCase
{
    const char *digits;
    const char *status; // nullptr: NULL
    double charged; // 0: no folio row
    // Empty means no panel-1 status text is expected.
    const char *told; // status line, panel 1
};

TEST_P(PhoneCommandsTest, DialledCodesSetTheRoomOrChargeTheMinibar)
{
    // With no multiplier set, an amount of 5 after "8899" charges 5000. A missing or non-numeric
    // amount posts nothing and instead reports the text after "8899".
    const CommandCase cases[] = {
        { "8810", nullptr, 0, "" },
        { "8811", "KIRLI", 0, "" },
        { "8812", "ARIZALI", 0, "" },
        { "8813", "KAPALI", 0, "" },
        { "1188", "X", 0, "" }, // the prefix is not at the start
        { "881", "X", 0, "" }, // no code is "1", and it does not open the minibar
        { "88", "X", 0, "" }, // the prefix alone
        { "88110", "X", 0, "" }, // codes compare whole
        { "88995", "X", 5000, "" },
        { "889925", "X", 25000, "" },
        { "8899", "X", 0, "Minibar tutarı okunamadı: " },
        { "88995#", "X", 0, "Minibar tutarı okunamadı: 5#" },
        { "8899*12", "X", 0, "Minibar tutarı okunamadı: *12" },
    };
    for (const CommandCase &c : cases) {
        // Each case starts from status 'X' and an empty folio, so one case's result cannot leak
        // into the next.
        t->exec("UPDATE ODALAR SET DURUM='X'");
        t->exec("DELETE FROM FOLYOISL");
        dial(c.digits);
        const QVariant now = status("105");
        if (c.status)
            EXPECT_EQ(now.toString(), c.status) << c.digits;
        else
            EXPECT_TRUE(now.isNull()) << c.digits << " " << now.toString().toStdString();
        EXPECT_EQ(folioRows(), c.charged > 0 ? 1 : 0) << c.digits;
        EXPECT_DOUBLE_EQ(charged(), c.charged) << c.digits;
        EXPECT_EQ(t->ui().lastStatus(1), u(c.told)) << c.digits;
        // Bad input is reported only on the status line, never as an error message.
        EXPECT_TRUE(t->ui().texts("error").isEmpty()) << c.digits;
    }
}

// Checks every column of the posted row: the stay's folio number, the program date and the fixture
// clock's time, and the fixed person, note, department, currency and authorisation values. The
// same amount goes into both BORC and DOVIZTUTAR.
TEST_P(PhoneCommandsTest, MinibarChargeIsTheHotelsRowForTheStay)
{
    dial("88995");
    QSqlQuery q = t->exec("SELECT FOLYONO,TARIH,SAAT,KISINO,[NOTE],DEPT,BORC,DOVIZKODU,"
                          "DOVIZTUTAR,YETKILI FROM FOLYOISL");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 7001);
    EXPECT_EQ(q.value(1).toString().left(10), "2024-02-28"); // the program date
    EXPECT_TRUE(q.value(2).toString().startsWith("10:15:30"));
    EXPECT_EQ(q.value(3).toString(), "1");
    EXPECT_EQ(q.value(4).toString(), "SANTRALDEN POST");
    EXPECT_EQ(q.value(5).toString(), "13");
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 5000);
    EXPECT_EQ(q.value(7).toString(), "TL");
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 5000);
    EXPECT_EQ(q.value(9).toString(), "TEL");
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(t->ui().texts("info").isEmpty()) << "the statement is shown only when asked";
}

// Room 106 has two stays and room 107 has none, so neither is charged.
TEST_P(PhoneCommandsTest, RoomsWithoutOneStayAreNotCharged)
{
    room("106", "106");
    t->exec("INSERT INTO CIN (KNO,ODANO) VALUES (7002,'106')");
    t->exec("INSERT INTO CIN (KNO,ODANO) VALUES (7003,'106')");
    room("107", "107");
    for (const char *extension : { "106", "107" }) {
        dial("88995", extension);
        EXPECT_EQ(folioRows(), 0) << extension;
    }
}

// Covers an extension missing from ICHAT, one mapped to an empty room, and an empty extension.
// None of them, with a status code or a minibar code, changes anything or shows a message.
TEST_P(PhoneCommandsTest, UnknownExtensionsAndExtensionsWithoutARoomDoNothingSilently)
{
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('200','')");
    for (const char *extension : { "999", "200", "" }) {
        dial("8811", extension);
        dial("88995", extension);
        EXPECT_EQ(status("105").toString(), "X") << extension;
        EXPECT_EQ(folioRows(), 0) << extension;
        EXPECT_TRUE(t->ui().shown.isEmpty()) << extension;
    }
}

// Rooms and extensions reach SQL bound, so a quote in them is only a character.
TEST_P(PhoneCommandsTest, QuotesInExtensionAndRoomAreJustText)
{
    room("1'06", "A'1");
    t->exec("INSERT INTO CIN (KNO,ODANO) VALUES (7004,'A''1')");
    dial("8812", "1'06");
    EXPECT_EQ(status("A'1").toString(), "ARIZALI");
    EXPECT_EQ(status("105").toString(), "X");
    dial("88993", "1'06");
    EXPECT_DOUBLE_EQ(t->scalar("SELECT BORC FROM FOLYOISL WHERE FOLYONO=7004").toDouble(), 3000);
}

// Uses site parameters: prefix "7", dirty code "2", minibar code "5" and a multiplier of "2,5"
// read in the Turkish form. The department code is cut to the column width, and the currency code
// is upper-cased.
TEST_P(PhoneCommandsTest, SiteCodesAndAMultiplierInTheWorkstationsForm)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    set("Telefonla Komut", "Komut Başlama Takısı", "7");
    set("Telefonla Komut", "Oda Kirli", "2");
    set("Telefonla Komut", "Odaya Minibar İşle", "5");
    set("Telefonla Komut", "Minibar Ücretinde Çarpan", "2,5");
    set("Telefonla Komut", "Minibar Dept Kodu", "MINIBAR");
    set("TL", "TL Kodu", "try");
    dial("72", "105", turkish);
    EXPECT_EQ(status("105").toString(), "KIRLI");
    dial("7512", "105", turkish);
    QSqlQuery q = t->exec("SELECT BORC,DOVIZTUTAR,DEPT,DOVIZKODU FROM FOLYOISL");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 30); // 12 x 2,5, bound as a number
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 30);
    EXPECT_EQ(q.value(2).toString(), "MINIB"); // cut to the column
    EXPECT_EQ(q.value(3).toString(), "TRY");
}

// An unreadable multiplier still posts a row, with a charge of 0.
TEST_P(PhoneCommandsTest, AMultiplierThatIsNoNumberChargesZero)
{
    set("Telefonla Komut", "Minibar Ücretinde Çarpan", "bin");
    dial("88995");
    EXPECT_EQ(folioRows(), 1);
    EXPECT_DOUBLE_EQ(charged(), 0);
}

// Setting "Minibar POSTING Uyar" shows the statement as one info message with its values written
// inline. The date's form comes from r->text.DateLiteral, and the row is still posted.
TEST_P(PhoneCommandsTest, TheStatementIsShownWithItsValuesWhenAsked)
{
    set("Telefonla Komut", "Minibar POSTING Uyar", "1");
    dial("889925");
    const QStringList shown = t->ui().texts("info");
    ASSERT_EQ(shown.size(), 1);
    const QString expected
        = " INSERT INTO FOLYOISL (FOLYONO,TARIH,SAAT,KISINO,[NOTE],DEPT,BORC,DOVIZKODU,"
          "DOVIZTUTAR,YETKILI) VALUES (7001,"
        + r->text.DateLiteral(QDate(2024, 2, 28))
        + ",'10:15:30','1' ,'SANTRALDEN POST' , '13',25000,'TL',25000,'TEL')";
    EXPECT_EQ(shown.first(), expected);
    EXPECT_EQ(folioRows(), 1);
}

TEST_P(PhoneCommandsTest, SetRoomStatusWritesOrClears)
{
    // Built without a locale argument, since SetRoomStatus does not read dialled digits.
    commands = std::make_unique<PhoneCommands>(
        r->params, r->messages, r->sql, r->text, r->programDate, r->clock, *fields);
    commands->SetRoomStatus("105", QStringLiteral("KAPALI"));
    EXPECT_EQ(status("105").toString(), "KAPALI");
    // std::nullopt writes NULL rather than an empty string.
    commands->SetRoomStatus("105", std::nullopt);
    EXPECT_TRUE(status("105").isNull());
}

INSTANTIATE_ENGINES(PhoneCommandsTest);

} // namespace
