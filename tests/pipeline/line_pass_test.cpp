/*
 * Tests the line pass through the Intake fixture: set places settings, loadLineEnd or
 * loadStartupValues reads them, and feed hands raw port chunks to the pass, which cuts them at the
 * configured line end into display lines. Each finished line of at least 11 characters is examined
 * once. It may go to the line log, the store, the telephone commands and the status bar, and its
 * display line gains a ">>>" mark so a later pass skips it. Filters and the Klassis G cut change
 * only what is stored or logged, and an unfinished last line always waits for its break.
 */
#include "pipeline/LinePassIntake.h"

#include <gtest/gtest.h>

#include <vector>

using namespace LinePassTesting;

namespace {

// ---- line ends ----------------------------------------------------------------------

struct LineEndCase
{
    // what names the case in failure messages, lineEnd is the raw "Satır Sonu" value, chunks are
    // fed in order, and stored lists the lines expected in the store, in the log and, marked, on
    // the display.
    const char *what;
    const char *lineEnd;
    std::vector<QByteArray> chunks;
    QStringList stored;
};

// With "CR" configured, CR LF input gives the same two lines as plain CR, so the LF after each CR
// never ends up in a line. A CRLF split across two chunks still joins. "199" gives the byte 0xC7,
// and " 3 " is trimmed to byte 3.
const LineEndCase kLineEndCases[] = {
    {"CR", "CR", {kCall1 + "\r" + kCall2 + "\r"}, {text(kCall1), text(kCall2)}},
    {"CR, exchange sends CR LF", "CR", {kCall1 + "\r\n" + kCall2 + "\r\n"},
     {text(kCall1), text(kCall2)}},
    {"CRLF", "CRLF", {kCall1 + "\r\n" + kCall2 + "\r\n"}, {text(kCall1), text(kCall2)}},
    {"CRLF split between CR and LF", "CRLF", {kCall1 + "\r", "\n" + kCall2 + "\r\n"},
     {text(kCall1), text(kCall2)}},
    {"LF", "LF", {kCall1 + "\n" + kCall2 + "\n"}, {text(kCall1), text(kCall2)}},
    {"character code 3", "3", {kCall1 + "\x03" + kCall2 + "\x03"},
     {text(kCall1), text(kCall2)}},
    {"character code above 127", "199", {kCall1 + "\xC7"}, {text(kCall1)}},
    {"a character code is trimmed", " 3 ", {kCall1 + "\x03"}, {text(kCall1)}},
};

class LineEnds : public testing::TestWithParam<LineEndCase>
{
};

TEST_P(LineEnds, TheConfiguredLineEndEndsEveryLine)
{
    const LineEndCase &c = GetParam();
    Intake x;
    // loadLineEnd is the only reader of this setting, so the value must be placed before that
    // call.
    x.set("Genel", "Satır Sonu", c.lineEnd);
    ASSERT_TRUE(x.pass.loadLineEnd().ok()) << c.what;
    for (const QByteArray &chunk : c.chunks)
        x.feed(chunk);

    EXPECT_EQ(x.stored, c.stored) << c.what;
    // One finished line is both logged and stored, and its display line carries the ">>>" mark
    // that keeps a later pass from taking it again.
    EXPECT_EQ(x.logged, c.stored) << c.what;
    QStringList marks;
    for (const QString &line : c.stored)
        marks.append(">>>" + line);
    EXPECT_EQ(x.display.lines(), marks) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEnds, testing::ValuesIn(kLineEndCases));

// A valid value gives its bytes and an event character equal to the last byte of the line end, so
// CRLF gives 10. Names are case-sensitive, and a number must be a plain decimal, neither negative
// nor above 255. Every rejected value falls back to CR and 13 while loadLineEnd reports the
// failure.
TEST(LinePass, LineEndValuesAndTheirEventCharacter)
{
    const struct
    {
        const char *value;
        bool ok;
        QByteArray lineEnd;
        int eventCharacter;
    } cases[] = {
        {"CR", true, "\r", 13},     {"LF", true, "\n", 10},   {"CRLF", true, "\r\n", 10},
        {"27", true, "\x1b", 27},   {"255", true, "\xff", 255},
        {"cr", false, "\r", 13},    {"CR LF", false, "\r", 13}, {"", false, "\r", 13},
        {"256", false, "\r", 13},   {"-10", false, "\r", 13},
        {"1.5", false, "\r", 13},   {"0x0D", false, "\r", 13},
    };
    for (const auto &c : cases) {
        Intake x;
        x.set("Genel", "Satır Sonu", c.value);
        const Status loaded = x.pass.loadLineEnd();
        EXPECT_EQ(loaded.ok(), c.ok) << c.value;
        EXPECT_EQ(x.pass.LineEnd(), c.lineEnd) << c.value;
        EXPECT_EQ(x.pass.eventCharacter(), c.eventCharacter) << c.value;
        if (!c.ok) {
            // The message names the value, so the administrator sees what to mend.
            EXPECT_TRUE(loaded.error().contains("\"" + QString::fromUtf8(c.value) + "\""))
                << loaded.error().toStdString();
        }
    }
}

TEST(LinePass, TheLineEndDefaultsToCrAndIsWrittenBack)
{
    Intake x;
    ASSERT_TRUE(x.pass.loadLineEnd().ok());
    EXPECT_EQ(x.pass.LineEnd(), "\r");
    // Once the cache is cleared, ReadParam returns "CR" rather than the "?" fallback, which shows
    // the default was written back and not only used.
    x.params.ClearParamCache();
    EXPECT_EQ(x.params.ReadParam("Genel", "Satır Sonu", "?"), "CR");
}

// ---- readiness and line assembly ------------------------------------------------------

TEST(LinePass, ALineWithoutItsBreakWaitsForTheChunkThatBringsIt)
{
    Intake x;
    // Twelve bytes arrive with no line end. The status bar echoes the chunk inside "Okunan : [ ]",
    // and the partial line shows on the display unmarked, but nothing is logged or stored.
    x.feed(kCall1.left(12));
    const QStringList statuses = {"Okuma Gerçekleşti", "Okunan : [101 05321234]", "Yeni Değil"};
    EXPECT_EQ(x.statuses(), statuses);
    EXPECT_TRUE(x.logged.isEmpty());
    EXPECT_TRUE(x.stored.isEmpty());
    EXPECT_EQ(x.display.lines(), QStringList({text(kCall1.left(12))}));

    x.feed(kCall1.mid(12));
    EXPECT_TRUE(x.stored.isEmpty());
    // A break arriving alone finishes the line built from the two earlier chunks, and its status
    // echo shows just the CR.
    x.feed("\r");
    EXPECT_EQ(x.stored, QStringList({text(kCall1)}));
    EXPECT_EQ(x.display.lines(), QStringList({marked(kCall1)}));
    EXPECT_EQ(x.statuses().last(), "Okunan : [\r]");
}

// The pass examines every unmarked line once a break came, but never a last line that is
// still arriving: stored early, a call would lose the rest of its fields.
struct TailCase
{
    const char *what;
    QByteArray chunk;
    QStringList stored;
    QStringList display;
};

// Tails of ten and eleven characters both wait, so the length limit on short lines is not what
// holds an unfinished tail back. The finished line before the tail is still stored and marked.
const TailCase kTailCases[] = {
    {"tail of 10 characters waits", kCall1 + "\r" + kCall2.left(10),
     {text(kCall1)}, {marked(kCall1), text(kCall2.left(10))}},
    {"tail of 11 characters waits too", kCall1 + "\r" + kCall2.left(11),
     {text(kCall1)}, {marked(kCall1), text(kCall2.left(11))}},
};

class IncompleteTail : public testing::TestWithParam<TailCase>
{
};

TEST_P(IncompleteTail, WaitsForItsLineEnd)
{
    const TailCase &c = GetParam();
    Intake x;
    x.feed(c.chunk);
    EXPECT_EQ(x.stored, c.stored) << c.what;
    EXPECT_EQ(x.display.lines(), c.display) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, IncompleteTail, testing::ValuesIn(kTailCases));

TEST(LinePass, ShortLinesAreNeverExaminedNorMarked)
{
    Intake x;
    // Lines of 0 and 10 characters are shown but never logged, stored or marked, while the
    // 11-character line is all three. The final empty line comes from the last two breaks.
    x.feed("\r1234567890\r12345678901\r\r");
    EXPECT_EQ(x.logged, QStringList({"12345678901"}));
    EXPECT_EQ(x.stored, QStringList({"12345678901"}));
    EXPECT_EQ(x.display.lines(), QStringList({"", "1234567890", ">>>12345678901", ""}));
    // The extra break adds a line, but the already marked line is not logged a second time.
    x.feed("\r");
    EXPECT_EQ(x.logged.size(), 1);
}

TEST(LinePass, LinesFromAnotherSourceAreExaminedByAPassWithoutChunk)
{
    Intake x;
    // With this switch on, port bytes are ignored, so lines are put on the display directly and
    // ComPortRxFlag with no chunk examines them. Only "Okuma Gerçekleşti" appears, because there
    // is no chunk to echo.
    x.set("Telesis", "ComPort Yerine Telesis MDB den Oku", "1");
    x.display.append(text(kCall1));
    x.display.append(text(kCall2));
    x.pass.ComPortRxFlag();
    EXPECT_EQ(x.stored, QStringList({text(kCall1), text(kCall2)}));
    EXPECT_EQ(x.statuses(), QStringList({"Okuma Gerçekleşti"}));
}

TEST(LinePass, SourceSwitchesKeepThePortsBytesOut)
{
    const struct
    {
        const char *karel;
        const char *telesis;
        bool readsPort;
    } cases[] = {{"0", "0", true}, {"1", "0", false}, {"0", "1", false}, {"", "0", false}};
    // The port is read only when both switches hold "0". An empty Karel value also turns port
    // reading off, so those bytes are dropped and nothing reaches the display.
    for (const auto &c : cases) {
        Intake x;
        x.set("Karel", "Varnelo Karelden Oku", c.karel);
        x.set("Telesis", "ComPort Yerine Telesis MDB den Oku", c.telesis);
        EXPECT_EQ(x.pass.readsPort(), c.readsPort);
        x.feed(kCall1 + "\r");
        EXPECT_EQ(x.stored.size(), c.readsPort ? 1 : 0) << c.karel << c.telesis;
        EXPECT_EQ(x.display.count(), c.readsPort ? 1 : 0) << c.karel << c.telesis;
    }
}

TEST(LinePass, NotesAreNeverTakenForCalls)
{
    Intake x;
    // A note line and the echoed field definitions sit on the display beside the call, yet only
    // the call is stored, even after a second break starts another pass.
    x.display.appendNote("=================================");
    x.fields.EchoFieldDefinitions(1);
    x.feed(kCall1 + "\r");
    x.feed("\r");
    EXPECT_EQ(x.stored, QStringList({text(kCall1)}));
}

// ---- filters --------------------------------------------------------------------------

// The first "T" of the line at a given column, the rest filled with digits.
QByteArray telesisLine(int tColumn)
{
    // Ninety '5' characters with one 'T' at the 1-based column tColumn; 0 leaves the line without
    // any 'T'.
    QByteArray line(90, '5');
    if (tColumn > 0)
        line[tColumn - 1] = 'T';
    return line;
}

struct FilterCase
{
    const char *what;
    const char *wakeUp;
    const char *brand;
    const char *cancelKey; // null: no cancel text
    const char *cancelText;
    QByteArray line;
    bool stored;
};

// A wake-up code of "W" blocks a line that starts with it, "WU" never matches, and an empty code
// blocks nothing. Under the brand "TELESIS", matched case-sensitively, a line is stored only when
// its first 'T' sits in columns 66 to 79, so a 'T' at column 1 blocks it despite another at 70.
// Any of the four cancel texts found in the line blocks it.
const FilterCase kFilterCases[] = {
    {"plain line", "W", "", nullptr, "", kCall1, true},
    {"wake-up W", "W", "", nullptr, "", "W" + kCall1, false},
    {"wake-up WU never matches", "WU", "", nullptr, "", "WU" + kCall1, true},
    {"empty wake-up code", "", "", nullptr, "", kCall1, true},
    {"TELESIS, T at 65", "W", "TELESIS", nullptr, "", telesisLine(65), false},
    {"TELESIS, T at 66", "W", "TELESIS", nullptr, "", telesisLine(66), true},
    {"TELESIS, T at 79", "W", "TELESIS", nullptr, "", telesisLine(79), true},
    {"TELESIS, T at 80", "W", "TELESIS", nullptr, "", telesisLine(80), false},
    {"TELESIS, no T", "W", "TELESIS", nullptr, "", telesisLine(0), false},
    {"TELESIS, an earlier T counts", "W", "TELESIS", nullptr, "",
     "T" + telesisLine(70), false},
    {"brand in small letters is another brand", "W", "Telesis", nullptr, "",
     telesisLine(0), true},
    {"cancel text 1", "W", "", "Gördüğün Satırı İptal Et !", "0532", kCall1, false},
    {"cancel text 2", "W", "", "Gördüğün Satırı İptal Et 2", "00:01", kCall1, false},
    {"cancel text 3", "W", "", "Gördüğün Satırı İptal Et 3", "101 ", kCall1, false},
    {"cancel text 4", "W", "", "Gördüğün Satırı İptal Et 4", "003", kCall1, false},
    {"cancel text not in the line", "W", "", "Gördüğün Satırı İptal Et 4", "999", kCall1,
     true},
};

class Filters : public testing::TestWithParam<FilterCase>
{
};

TEST_P(Filters, PreventOnlyTheStore)
{
    const FilterCase &c = GetParam();
    Intake x;
    // Wake-up, brand, cancel texts and the command switch are all set before loadStartupValues
    // reads them. Commands are on so the expectations show that a blocked line is still logged,
    // passed to commands and marked.
    x.set("Genel", "WakeUp", c.wakeUp);
    x.set("Santrallere Uyum", "Marka", c.brand);
    if (c.cancelKey)
        x.set("Okuma", c.cancelKey, c.cancelText);
    x.set("Sistem", "Telefonla Komut Sistemini Kullan", "1");
    x.pass.loadStartupValues();
    x.feed(c.line + "\r");

    EXPECT_EQ(x.stored.size(), c.stored ? 1 : 0) << c.what;
    EXPECT_EQ(x.logged, QStringList({text(c.line)})) << c.what;
    EXPECT_EQ(x.commands, QStringList({text(c.line)})) << c.what;
    EXPECT_EQ(x.display.lines(), QStringList({marked(c.line)})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Filters, testing::ValuesIn(kFilterCases));

TEST(LinePass, StartupValuesAreReadOnceAndPassOptionsAtEveryPass)
{
    Intake x;
    x.pass.loadStartupValues();
    x.set("Genel", "WakeUp", "1");
    x.set("Okuma", "Klassis G satiri uyarla", "1");
    // The G stands in column 2 here, so the cut does not need it to open the line: columns 10 to
    // 19 ("0ABCDEFGHI") are dropped, leaving "1G3456789JKLMN".
    x.feed("1G34567890ABCDEFGHIJKLMN\r");
    // The wake-up code changed too late; the Klassis switch applies at once.
    EXPECT_EQ(x.stored, QStringList({"1G3456789JKLMN"}));
    EXPECT_EQ(x.pass.wakeUpCode(), "W");

    // loadStartupValues also wrote its defaults back. Line log and database transfer are on, while
    // telephone commands, Riva Diva multi-line and reading from Karel are off.
    x.params.ClearParamCache();
    EXPECT_EQ(x.params.ReadParam("Kontrol", "Gelen Satırı Yaz", "?"), "1");
    EXPECT_EQ(x.params.ReadParam("Genel", "Database Aktar", "?"), "1");
    EXPECT_EQ(x.params.ReadParam("Sistem", "Telefonla Komut Sistemini Kullan", "?"), "0");
    EXPECT_EQ(x.params.ReadParam("Okuma", "Riva Diva Çoklu Satır", "?"), "0");
    EXPECT_EQ(x.params.ReadParam("Karel", "Varnelo Karelden Oku", "?"), "0");
}

struct SwitchCase
{
    const char *what;
    const char *writeIncoming;
    const char *databaseTransfer;
    const char *phoneCommands;
    bool logged;
    bool stored;
    bool command;
};

// Each switch acts alone: "Gelen Satırı Yaz" decides the log, "Database Aktar" the store, and the
// telephone-command switch the commands, so commands run even when nothing is stored.
const SwitchCase kSwitchCases[] = {
    {"defaults", "1", "1", "0", true, true, false},
    {"no line log", "0", "1", "0", false, true, false},
    {"no store", "1", "0", "0", true, false, false},
    {"telephone commands", "1", "1", "1", true, true, true},
    {"commands without store", "1", "0", "1", true, false, true},
};

class Switches : public testing::TestWithParam<SwitchCase>
{
};

TEST_P(Switches, DecideLogStoreAndCommandsButEveryLineIsMarked)
{
    const SwitchCase &c = GetParam();
    Intake x;
    x.set("Kontrol", "Gelen Satırı Yaz", c.writeIncoming);
    x.set("Genel", "Database Aktar", c.databaseTransfer);
    x.set("Sistem", "Telefonla Komut Sistemini Kullan", c.phoneCommands);
    x.pass.loadStartupValues();
    x.feed(kCall1 + "\r" + kCall2 + "\r");

    const QStringList both = {text(kCall1), text(kCall2)};
    EXPECT_EQ(x.logged, c.logged ? both : QStringList()) << c.what;
    EXPECT_EQ(x.stored, c.stored ? both : QStringList()) << c.what;
    EXPECT_EQ(x.commands, c.command ? both : QStringList()) << c.what;
    EXPECT_EQ(x.display.lines(), QStringList({marked(kCall1), marked(kCall2)})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Switches, testing::ValuesIn(kSwitchCases));

TEST(LinePass, AFailedStoreIsShownAndThePassGoesOn)
{
    Intake x;
    // The store fails for the line starting with "101". Its message reaches the status bar, yet
    // the next line is still stored and both lines are marked.
    x.onStore = [](const QString &line) {
        return line.startsWith("101") ? Status::failure("Kayıt yazılamadı") : Status();
    };
    x.feed(kCall1 + "\r" + kCall2 + "\r");
    EXPECT_EQ(x.stored, QStringList({text(kCall1), text(kCall2)}));
    EXPECT_TRUE(x.statuses().contains("Kayıt yazılamadı"));
    EXPECT_EQ(x.display.lines(), QStringList({marked(kCall1), marked(kCall2)}));
    // The failed line was marked like the other, so a later pass does not try to store it again.
    x.feed("\r");
    EXPECT_EQ(x.stored.size(), 2);
}

// ---- exchange adjustments ---------------------------------------------------------------

struct KlassisCase
{
    const char *what;
    const char *writeIncoming;
    QByteArray line;
    QStringList logged;
    QString stored;
};

// After the cut, columns 10 to 19 ("XXXXXXXXXX") are gone, leaving "G 101" and five spaces before
// the number, as kGCut holds.
const QByteArray kGLine = "G 101    XXXXXXXXXX 0532123456";
const QString kGCut = "G 101     0532123456";

// The cut line is always logged with " (G Düzenlemesi Sonrası)" after it, even when incoming lines
// are not logged, and the original comes first only when they are. A small g is left alone. An
// 11-character line loses only columns 10 and 11, the last two it has.
const KlassisCase kKlassisCases[] = {
    {"line with G", "1", kGLine, {text(kGLine), kGCut + " (G Düzenlemesi Sonrası)"}, kGCut},
    {"G line logged without incoming lines", "0", kGLine,
     {kGCut + " (G Düzenlemesi Sonrası)"}, kGCut},
    {"small g is no G", "1", "g 101    XXXXXXXXXX 0532123456",
     {"g 101    XXXXXXXXXX 0532123456"}, "g 101    XXXXXXXXXX 0532123456"},
    {"G line of 11 characters", "1", "G1234567890",
     {"G1234567890", "G12345678 (G Düzenlemesi Sonrası)"}, "G12345678"},
};

class KlassisG : public testing::TestWithParam<KlassisCase>
{
};

TEST_P(KlassisG, CutsColumnsTenToNineteenForTheCallOnly)
{
    const KlassisCase &c = GetParam();
    Intake x;
    x.set("Okuma", "Klassis G satiri uyarla", "1");
    x.set("Kontrol", "Gelen Satırı Yaz", c.writeIncoming);
    x.pass.loadStartupValues();
    x.feed(c.line + "\r");

    EXPECT_EQ(x.logged, c.logged) << c.what;
    EXPECT_EQ(x.stored, QStringList({c.stored})) << c.what;
    EXPECT_EQ(x.display.lines(), QStringList({marked(c.line)})) << c.what;
    // When a cut happened, the cut form is also shown in the status bar.
    if (c.stored != text(c.line)) {
        EXPECT_TRUE(x.statuses().contains(c.stored)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KlassisG, testing::ValuesIn(kKlassisCases));

TEST(LinePass, CancelTextsLookAtTheDisplayLineNotTheCutOne)
{
    Intake x;
    x.set("Okuma", "Klassis G satiri uyarla", "1");
    // "XXXX" appears only in the columns the cut removes, so the blocked line shows that cancel
    // texts are checked before the cut.
    x.set("Okuma", "Gördüğün Satırı İptal Et 3", "XXXX");
    x.pass.loadStartupValues();
    x.feed(kGLine + "\r");
    EXPECT_TRUE(x.stored.isEmpty());
}

TEST(LinePass, MultiLineRecordBecomesOneLineWithItsAmpersandAtColumn80)
{
    Intake x;
    x.set("Okuma", "Riva Diva Çoklu Satır", "1");
    x.set("Genel", "Satır Sonu", "CRLF");
    ASSERT_TRUE(x.pass.loadLineEnd().ok());
    for (const QByteArray &piece : {QByteArray("S 101\r\n"), QByteArray(" 05321234567\r\n"),
                                    QByteArray(" 00:01:23 &3\r\n")})
        x.feed(piece);
    EXPECT_TRUE(x.stored.isEmpty()); // the record ends only when the next one opens
    x.feed("S 102\r\n");

    // The joined text is 26 characters. The " &3" part is pushed right by 52 spaces, so the '&'
    // lands at index 79, which is column 80.
    const QString moved = "S 101 05321234567 00:01:23" + QString(52, ' ') + " &3";
    ASSERT_EQ(moved.indexOf('&'), 79);
    EXPECT_EQ(x.stored, QStringList({moved}));
    EXPECT_EQ(x.logged, QStringList({moved}));
    // The break put in front of the first opening leaves an empty line above the record.
    EXPECT_EQ(x.display.lines(), QStringList({"", ">>>" + moved, "S 102"}));
    // Each piece is echoed to the status bar as it came, its line end included.
    EXPECT_TRUE(x.statuses().contains("Okunan : [ 05321234567\r\n]"));
}

TEST(LinePass, AmpersandRule)
{
    const struct
    {
        const char *line;
        int ampersandAt; // column after the pass, 0 when none
        const char *start; // how the line begins afterwards
    } cases[] = {
        {"&1234567890ABC", 80, "     "},
        {"1&234567890ABC", 80, "     "},
        {"12&34567890ABC", 80, "1    "},
        {"1234567890ABC&", 80, "12345"},
        {"1234567890ABC", 0, "12345"},
    };
    // Each case examines one display line. The '&' moves to column 80 together with the character
    // just before it, so "12&..." keeps its "1" followed by spaces, while "1&..." and "&..." begin
    // with five spaces. A line without '&' is left as it was.
    for (const auto &c : cases) {
        Intake x;
        x.set("Okuma", "Riva Diva Çoklu Satır", "1");
        x.display.append(c.line);
        x.pass.ComPortRxFlag();
        ASSERT_EQ(x.stored.size(), 1) << c.line;
        EXPECT_EQ(x.stored[0].indexOf('&') + 1, c.ampersandAt) << c.line;
        EXPECT_TRUE(x.stored[0].startsWith(c.start)) << c.line;
    }
    // At column 80 or beyond, nothing moves.
    for (int column : {80, 90}) {
        Intake x;
        x.set("Okuma", "Riva Diva Çoklu Satır", "1");
        // The line ends in a '&' at exactly the given column, 80 or 90.
        const QString line = QString(column - 1, 'x') + "&";
        x.display.append(line);
        x.pass.ComPortRxFlag();
        EXPECT_EQ(x.stored, QStringList({line}));
    }
}

} // namespace
