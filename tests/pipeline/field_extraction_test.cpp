/*
 * Tests how FieldExtractor cuts call-line fields from column ranges kept under SANTRAL ALANLAR.
 * ExtractField reads a range on every call. loadStartupValues fixes column mode and the
 * special-extension list once, and parse, given readColumns, then picks the main or second layout.
 * Each test builds a fresh Extraction and writes definitions as typed text. It then checks the cut
 * text, the chosen layout with its notice, the field set and trunk, and the definitions echoed to
 * the live display.
 */
#include "data/ParamStore.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/LiveDisplay.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest show QString values in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Prints the five items in the order the FieldSet cases list them: extension, dialled number,
// duration, pulses, note.
static void PrintTo(const FieldSet &f, std::ostream *os)
{
    *os << '{' << f.extension.toStdString() << ", " << f.dialledNumber.toStdString() << ", "
        << f.duration.toStdString() << ", " << f.pulses.toStdString() << ", "
        << f.note.toStdString() << '}';
}

namespace {

const QString kSection = QStringLiteral("SANTRAL ALANLAR");

// One extractor on a fresh database, with helpers to define columns as an administrator
// would type them.
struct Extraction
{
    Extraction() { EXPECT_TRUE(t.ok()) << t.error().toStdString(); }

    // A null text leaves that end unwritten, so it keeps the default.
    void define(const char *name, const char *start, const char *end)
    {
        const QString field = QString::fromUtf8(name);
        if (start)
            params.WriteParam(kSection, field + " Bas Kolon No", QString::fromUtf8(start));
        if (end)
            params.WriteParam(kSection, field + " Bitis Kolon No", QString::fromUtf8(end));
    }

    // Goes through ExtractField, which reads the definition on each call, not from start-up
    // values.
    QString cut(const char *name, const QString &line)
    {
        return fields.ExtractField(line, QString::fromUtf8(name));
    }

    TestDatabase t{Dialect::Engine::Sqlite};
    ParamStore params{&t.db(), &t.ui(), &t.home()};
    LiveDisplay display;
    FieldExtractor fields{&params, &display};
};

struct CutCase
{
    const char *what;
    const char *line;
    const char *start;
    const char *end;
    const char *expected;
};

// Columns are 1-based and inclusive. Blanks and carriage returns inside the piece are dropped,
// while tabs, dots and colons stay. A missing, zero, non-integer or reversed range gives an empty
// text, and an end past the line is cut to the line. Blanks around a number are ignored, so " 2 "
// to "4 " gives BCD. From -2 to 3 is 6 columns, taken from column 1.
const CutCase kCutCases[] = {
    {"blanks inside the piece go", "ABCD0 21XYZ", "5", "8", "021"},
    {"every blank goes", "0 12 34", "1", "7", "01234"},
    {"carriage returns go", "12\r34\r", "1", "9", "1234"},
    {"tabs, dots and colons stay", "A\t1.2:3 ", "1", "8", "A\t1.2:3"},
    {"only blanks", "AB    CD", "3", "6", ""},
    {"one column", "ABCDEF", "4", "4", "D"},
    {"start undefined", "ABCDEF", "0", "3", ""},
    {"end undefined", "ABCDEF", "2", "0", ""},
    {"start never written", "ABCDEF", nullptr, "3", ""},
    {"end never written", "ABCDEF", "2", nullptr, ""},
    {"end before start", "ABCDEF", "4", "3", ""},
    {"negative end", "ABCDEF", "2", "-1", ""},
    {"start not a number", "ABCDEF", "2a", "4", ""},
    {"end not a number", "ABCDEF", "2", "four", ""},
    {"end a fraction", "ABCDEF", "2", "4.0", ""},
    {"end empty", "ABCDEF", "2", "", ""},
    {"blanks around a number", "ABCDEF", " 2 ", "4 ", "BCD"},
    {"start beyond the line", "ABC", "4", "6", ""},
    {"start on the last column", "ABC", "3", "6", "C"},
    {"end beyond the line", "ABCDEF", "3", "99", "CDEF"},
    {"end at the largest column", "ABCDEF", "5", "2147483647", "EF"},
    // The length comes from the columns as written; only the position moves to column 1.
    {"start below 1", "ABCDEFGH", "-2", "3", "ABCDEF"},
    {"empty line", "", "1", "5", ""},
    {"Turkish letters are one column each", "ÇAĞRI ŞÜ", "2", "4", "AĞR"},
};

class CutColumns : public testing::TestWithParam<CutCase>
{
};

TEST_P(CutColumns, CutsTheDefinedColumnsOfTheCurrentLine)
{
    const CutCase &c = GetParam();
    // A fresh database for each case, so no definition left by another case applies.
    Extraction x;
    x.define("ARANANNO", c.start, c.end);
    EXPECT_EQ(x.cut("ARANANNO", QString::fromUtf8(c.line)), QString::fromUtf8(c.expected))
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CutColumns, testing::ValuesIn(kCutCases));

TEST(FieldExtraction, AnEditedDefinitionAppliesToTheNextLine)
{
    Extraction x;
    x.define("SURE", "1", "2");
    EXPECT_EQ(x.cut("SURE", "12:34"), "12");
    // Takes effect without loading start-up values again.
    x.define("SURE", "4", "5");
    EXPECT_EQ(x.cut("SURE", "12:34"), "34");
}

// Columns 1-3 hold the main extension, 5-7 the second one.
struct LayoutCase
{
    const char *specialList;
    const char *line;
    CallLayout expected;
    const char *noticeExtension; // the second layout's notice names ICHAT2
};

// The second layout is chosen when a non-empty cut ICHAT or ICHAT2 appears anywhere in the list
// text. "20" matches inside "201", and ICHAT2 alone decides in "203 202". An all-blank line stays
// on the main layout. With the list "-", only an extension cut to "-" matches. The notice names
// ICHAT2, even empty.
const LayoutCase kLayoutCases[] = {
    {"201,202", "201 301", CallLayout::SecondLayout, "301"},
    {"201,202", "20  301", CallLayout::SecondLayout, "301"}, // a plain substring test
    {"201,202", "203 301", CallLayout::Main, nullptr},
    {"201,202", "203 202", CallLayout::SecondLayout, "202"},
    {"201,202", "201    ", CallLayout::SecondLayout, ""},
    {"201,202", "       ", CallLayout::Main, nullptr}, // empty is inside every text
    {"201,202", "2 1 2 2", CallLayout::Main, nullptr}, // "21" and "22" are not inside
    {"-", "201 202", CallLayout::Main, nullptr},
    {"-", " -  301", CallLayout::SecondLayout, "301"},
};

class LayoutChoice : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutChoice, SpecialExtensionsSelectTheSecondLayout)
{
    const LayoutCase &c = GetParam();
    Extraction x;
    x.define("ICHAT", "1", "3");
    x.define("ICHAT2", "5", "7");
    x.params.WriteParam("Ozel Hatlar", "Ozel Ic Hatlar", QString::fromUtf8(c.specialList));
    // The special list is taken here, so it must be written before this call.
    x.fields.loadStartupValues();
    const ParsedCall call = FieldExtractor::parse(QString::fromUtf8(c.line), x.fields.readColumns());

    EXPECT_EQ(call.layout, c.expected);

    QStringList notice;
    if (c.noticeExtension) {
        notice = {"=================================",
                  "Özel hat kullanıldı  : " + QString::fromUtf8(c.noticeExtension)
                      + " 2.Sıralama Devrede",
                  "================================="};
    }
    EXPECT_EQ(call.notes, notice);
    // The notice goes into ParsedCall::notes only; showing it is left to the caller.
    EXPECT_TRUE(x.display.lines().isEmpty()) << "cutting a line shows nothing by itself";
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutChoice, testing::ValuesIn(kLayoutCases));

TEST(FieldExtraction, StartupValuesAreReadOnceWithTheirDefaults)
{
    Extraction x;
    x.define("ICHAT", "1", "3");
    x.fields.loadStartupValues();
    EXPECT_TRUE(x.fields.columnMode());
    EXPECT_EQ(x.fields.specialExtensions(), "-");
    // Column mode defaults to on and the special list to "-".
    x.params.ClearParamCache(); // the defaults must stand in CONFIG, not only in the cache
    EXPECT_EQ(x.params.ReadParam(kSection, "Alan Belirlerken Bas-Bitis Kolon No Kullan", "?"),
              "1");
    EXPECT_EQ(x.params.ReadParam("Ozel Hatlar", "Ozel Ic Hatlar", "?"), "-");

    // Until the program starts again, edits do not change the running choice.
    x.params.WriteParam("Ozel Hatlar", "Ozel Ic Hatlar", "201");
    x.params.WriteParam(kSection, "Alan Belirlerken Bas-Bitis Kolon No Kullan", "0");
    // 201 is in the list now, but the copy taken at start-up is still "-", so the main layout
    // stays.
    EXPECT_EQ(FieldExtractor::parse("201", x.fields.readColumns()).layout, CallLayout::Main);
    EXPECT_TRUE(x.fields.columnMode());
}

// Both extensions, the note and the trunk stand in their own columns:
//          1         2         3
// 123456789012345678901234567890123
// 101 5551 12 3 T1 301 6662 34 4 N7
struct FieldSetCase
{
    const char *what;
    const char *columnMode;
    const char *secondExtension; // "201" is special, "301" is not
    FieldSet expected;
    const char *trunk;
};

// With column mode off, the main extension is empty and the trunk comes from NETPHONEHAT (N7)
// instead of the note (T1). On the second layout, the fields come from the second set, the
// extension is the special 201, and the trunk is the note in both modes.
const FieldSetCase kFieldSetCases[] = {
    {"main, column mode on", "1", "301", {"101", "5551", "12", "3", "T1"}, "T1"},
    {"main, column mode off", "0", "301", {"", "5551", "12", "3", "T1"}, "N7"},
    {"second, column mode on", "1", "201", {"201", "6662", "34", "4", "T1"}, "T1"},
    {"second, column mode off", "0", "201", {"201", "6662", "34", "4", "T1"}, "T1"},
};

class FieldSets : public testing::TestWithParam<FieldSetCase>
{
};

TEST_P(FieldSets, LayoutAndColumnModeChooseTheFieldsAndTheTrunk)
{
    const FieldSetCase &c = GetParam();
    Extraction x;
    x.define("ICHAT", "1", "3");
    x.define("ARANANNO", "5", "8");
    x.define("SURE", "10", "11");
    x.define("KONTUR", "13", "13");
    x.define("NOTE", "15", "16");
    x.define("ICHAT2", "18", "20");
    x.define("ARANANNO2", "22", "25");
    x.define("SURE2", "27", "28");
    x.define("KONTUR2", "30", "30");
    x.define("NETPHONEHAT", "32", "33");
    x.params.WriteParam(kSection, "Alan Belirlerken Bas-Bitis Kolon No Kullan", c.columnMode);
    x.params.WriteParam("Ozel Hatlar", "Ozel Ic Hatlar", "201,202");
    // Column mode and the list are read here, after the test wrote them.
    x.fields.loadStartupValues();
    const ParsedCall call = FieldExtractor::parse(
        "101 5551 12 3 T1 " + QString::fromUtf8(c.secondExtension) + " 6662 34 4 N7",
        x.fields.readColumns());

    EXPECT_EQ(call.items, c.expected) << c.what;
    EXPECT_EQ(call.netPhoneTrunk, c.trunk) << c.what;
    // pulseText is the cut pulses field of the chosen layout.
    EXPECT_EQ(call.pulseText, c.expected.pulses) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldSets, testing::ValuesIn(kFieldSetCases));

// The first line lists ICHAT, ARANANNO, KONTUR, NOTE and SURE as stored text, with 0 for any end
// never written, so KONTUR shows 0-0 and SURE 10-0. A tens ruler follows, then digitRows rows of
// 1234567890 ten times, 100 columns.
TEST(FieldExtraction, EchoShowsTheStoredDefinitionsAndOneRulerPerDigitRow)
{
    for (int digitRows : {1, 2}) {
        SCOPED_TRACE(digitRows);
        Extraction x;
        x.define("ICHAT", "1", "3");
        x.define("ARANANNO", " 5", "x8"); // shown as typed, not converted
        x.define("NOTE", "15", "16");
        x.define("SURE", "10", nullptr);
        QStringList signalled;
        // signalled is captured by reference and lives until the end of the iteration, past every
        // emit.
        QObject::connect(&x.display, &LiveDisplay::lineAppended,
                         [&](const QString &line) { signalled.append(line); });

        x.fields.EchoFieldDefinitions(digitRows);

        QStringList expected = {
            ">>> TANIMLI ARALIKLAR   ICHAT :1-3   ARANANNO : 5-x8   KONTUR :0-0"
            "   NOTE :15-16   SURE :10-0",
            ">>>         1         2         3         4         5         6         7"
            "         8         9",
        };
        for (int row = 0; row < digitRows; ++row)
            expected.append(">>>" + QString("1234567890").repeated(10));
        EXPECT_EQ(x.display.lines(), expected);
        // Each displayed line is also sent through lineAppended, in the same order.
        EXPECT_EQ(signalled, expected);
    }
}

} // namespace
