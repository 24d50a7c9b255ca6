/*
 * Checks the template engine's exact output, line by line, for a table of small layouts. Each
 * TemplateCase gives layout lines, field names and records, the expected lines, and optionally a
 * context change and a template name. ProducesExactlyTheseLines loads the records into one
 * ListReportRows used as both header and detail source. It then runs TemplateEngine::runLines into
 * a LineListOutput and compares every line. countLines builds the trailing lines that report the
 * record count, which most cases end with.
 */
#include "TemplateTestSupport.h"

#include "reports/ReportPlaceholder.h"

#include <gtest/gtest.h>

namespace {

QString rep(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

struct TemplateCase
{
    const char *name;
    QStringList layout;
    QStringList fields;
    QList<QVariantList> rows;
    QStringList expected;
    std::function<void(ReportContext &)> setup = {};
    const char *templateName = "T.RPR";
};

// The lines printed after the totals when the count is on: a blank line, a rule of 15 underscores,
// Listelenen with the count right-aligned in five places, and a blank line; 2 gives " Listelenen
// 2".
QStringList countLines(int n)
{
    return { " ", " _______________", QString(" Listelenen") + QString::asprintf("%5d", n), " " };
}

std::vector<TemplateCase> cases()
{
    std::vector<TemplateCase> c;

    // [$FIYAT  ] is ten wide between blanked braces. 1234.5 prints right-aligned as 1,234.50,
    // while 12,345,678.90 does not fit and is cut to its first ten characters. The grand total
    // 12,346,913.4 is cut the same way, under a rule as wide as the field.
    c.push_back({ "DollarPlaceholderTenWideIsCutOnTheRight", { "{[$FIYAT  ]}" }, { "FIYAT" },
        { { 1234.5 }, { 12345678.9 } },
        QStringList { "   1,234.50 ", " 12,345,678 ", " " + rep('=', 10), " 12,346,913 " }
            + countLines(2) });

    // Centred, right and left: cut to the place, brackets blanked, the rest padded.
    c.push_back({ "DetailValuesFillTheirPlacesAsAligned", { "{[:N    ][>K  ][A  ]}" },
        { "N", "K", "A" }, { { "ab", 7, "[x]yz" }, { "abcdefghij", 12345, "" } },
        QStringList { "    ab        7 x yz ", " abcdefgh12,345      ", " " + rep('=', 19),
            blanks(21) }
            + countLines(2) });

    // With no records the headings still print, a $ column totals to 0.00, and the count reads 0.
    c.push_back({ "EmptyDatasetGivesHeadingsRuleZerosAndCount",
        { "Numara     Tutar", "---------- -----------", "{[ARANANNO][$FIYAT   ]}" },
        { "ARANANNO", "FIYAT" }, {},
        QStringList {
            "Numara     Tutar", "---------- -----------", " " + rep('=', 21), blanks(18) + "0.00 " }
            + countLines(0) });

    const QString groupRule = " " + rep('_', 18);
    // ^ makes ICHAT the group key. Each group opens with its key and a dotted line and closes with
    // a rule, its count and its subtotal (1.50 + 2.25 = 3.75 for 101), before the grand total of
    // 7.75.
    c.push_back({ "GroupKeyInFirstColumn", { "{[^ICHAT][$FIYAT  ]}" }, { "ICHAT", "FIYAT" },
        { { "101", 1.5 }, { "101", 2.25 }, { "102", 4.0 } },
        QStringList { " Grup : 101", " ..........", " 101" + blanks(11) + "1.50 ",
            " 101" + blanks(11) + "2.25 ", groupRule, " Adet :    2   3.75 ", "", " Grup : 102",
            " ..........", " 102" + blanks(11) + "4.00 ", groupRule, " Adet :    1   4.00 ", "",
            " " + rep('=', 18), blanks(15) + "7.75 " }
            + countLines(3) });

    const QString subRule = "   " + rep('.', 19);
    const auto sub = [](int count, int total) {
        return "   Adet:" + QString::asprintf("%4d", count) + blanks(10) + QString::number(total)
            + " ";
    };
    const auto grp = [](int count, int total) {
        return " Adet : " + QString::asprintf("%4d", count) + blanks(10) + QString::number(total)
            + " ";
    };
    // _ marks a sub-group key under the ^ group. Sub-group B closes before group 101's footer and
    // opens again inside 102. KONTUR gives 3 and 4 for the sub-groups of 101, 7 for 101, 8 for 102
    // and 15 overall.
    c.push_back({ "SubGroupsCloseBeforeTheirGroupAndReopenInTheNextGroup",
        { "{[^ICHAT][_NO][+KONTUR]}" }, { "ICHAT", "NO", "KONTUR" },
        { { "101", "A", 1 }, { "101", "A", 2 }, { "101", "B", 4 }, { "102", "B", 8 } },
        QStringList { " Grup : 101", " ..........", "   Alt Grup : A........",
            " 101     A            1 ", " 101     A            2 ", subRule, sub(2, 3), "",
            "   Alt Grup : B........", " 101     B            4 ", subRule, sub(1, 4), "",
            " " + rep('_', 22), grp(3, 7), "", " Grup : 102", " ..........",
            "   Alt Grup : B........", " 102     B            8 ", subRule, sub(1, 8), "",
            " " + rep('_', 22), grp(1, 8), "", " " + rep('=', 22), blanks(21) + "15 " }
            + countLines(4) });

    // A € column is subtotalled per group like a $ column, but its grand-total line stays blank.
    c.push_back({ "EuroShowsSubtotalsButNoGrandTotal", { "{[^G         ][€TUTAR ]}" },
        { "G", "TUTAR" }, { { "A", 1 }, { "A", 2 } },
        QStringList { " Grup : A", " ........", " A" + blanks(17) + "1.00 ",
            " A" + blanks(17) + "2.00 ", " " + rep('_', 22), " Adet :    2" + blanks(7) + "3.00 ",
            "", " " + rep('=', 22), blanks(24) }
            + countLines(2) });

    // With two records, 05x adds three empty lines between the totals and the count lines; 05 with
    // nothing after it adds none.
    c.push_back({ "MinimumBodyHeightAddsEmptyLinesAfterTheTotals", { "{[ICHAT]}05x" }, { "ICHAT" },
        { { "101" }, { "102" } },
        QStringList { " 101     ", " 102     ", " " + rep('=', 7), blanks(9), "", "", "" }
            + countLines(2) });

    c.push_back({ "TwoDigitsWithNothingAfterThemSetNoMinimum", { "{[ICHAT]}05" }, { "ICHAT" },
        { { "101" } }, QStringList { " 101     ", " " + rep('=', 7), blanks(9) } + countLines(1) });

    // Each three-digit code in angle brackets becomes its character, ESC for 027 and SI for 015,
    // followed by blanks as wide as the bracket. Spaces inside the bracket are skipped.
    c.push_back({ "PrinterCodesAreInsertedWhereTheBracketStood",
        { "<027015>", "A<027>B", "<0 27 015>x" }, {}, {},
        { "\x1b\x0f" + blanks(8), "A\x1b" + blanks(5) + "B", "\x1b\x0f" + blanks(10) + "x" } });

    // Names the engine knows print values from the context rather than from fields, such as
    // BUGUN+7 for the program date a week later. An unknown name such as YOK prints UNDEFINED cut
    // to its six places.
    c.push_back({ "SpecialNamesInHeaderLines",
        { "[BUGUN+7   ][BUGUN     ][GTARIH    ]",
            "[PYETKILI][varnelo][UNVAN2][unvan1][FILITRE][BUSAAT  ]", "[YOK ]" },
        { "FIYAT" }, { { 1.0 } },
        { "22.03.2024  15.03.2024  16.03.2024  ",
            "AYSE      OTEL     Merkez  " + blanks(17) + "09:05:07  ", "UNDEFI" } });

    // ~3 prints three decimals, : centres the value with its brackets blanked, and % spells the
    // amount out in words.
    c.push_back({ "HeaderFieldsWithModifiersAndMarkers",
        { "[$FIYAT    ]|[~3FIYAT    ]|[>KONTUR]|[:NOTE  ]|[SAAT ]|[TUTAR$  ]",
            "[~FIYAT ]|[.1  ]|[FIYAT*M    ]|[TARIH:D   ]", "[%FIYAT" + blanks(32) + "]" },
        { "FIYAT", "KONTUR", "SAAT", "NOTE", "TUTAR$", "TARIH" },
        { { 1234.5, 7, QTime(14, 30, 15), "a[b]c", 12.0, QDate(2024, 1, 2) } },
        { "    1,234.50|    1,234.500|        7|  a b c  |14:30  |12.00     ",
            "UNDEFINED|7     |1,234,500,000|02.01.2024  ",
            QString::fromUtf8("YALNIZ:BinİkiYüzOtuzDörtTL-ElliKR tur.  ") } });

    // # prints the record number, and &02*03 multiplies the second and third columns, counted by
    // placeholder position. That gives 2 × 1.50 = 3.00 and 3 × 2.00 = 6.00, totalled to 9.00,
    // while the # column gets no total.
    c.push_back({ "RecordNumberAndComputedColumn", { "{[>#][+KONTUR][$BIRIM][$&02*03 ]}" },
        { "KONTUR", "BIRIM" }, { { 2, 1.5 }, { 3, 2.0 } },
        QStringList { "    1        2    1.50      3.00 ", "    2        3    2.00      6.00 ",
            " " + rep('=', 31), blanks(5) + "        5    3.50      9.00 " }
            + countLines(2) });

    // &&01-02 keeps a running difference of the first two columns, marked (B) when positive and
    // (A) when negative: 100, then 100 − 30 = 70, then 70 − 100 = −30. The grand total shows
    // −30.00 with no mark.
    c.push_back(
        { "DifferenceOfTotalsWithDebitCreditSuffix", { "{[$BORC ][$ALACAK][$&&01-02BA     ]}" },
            { "BORC", "ALACAK" }, { { 100, 0 }, { 0, 30 }, { 0, 100 } },
            QStringList { "   100.00     0.00" + blanks(7) + "100.00 (B) ",
                "     0.00    30.00" + blanks(8) + "70.00 (B) ",
                "     0.00   100.00" + blanks(7) + "-30.00 (A) ", " " + rep('=', 34),
                "   100.00   130.00" + blanks(11) + "-30.00 " }
                + countLines(3) });

    // Under a sub-group key a balance column balances each sub-group on its own: the next
    // sub-group's first record neither reaches the footer above it nor carries the last
    // sub-group's balance into its own line.
    const auto balanceRow = [](const char *key, const char *a, const char *b, const char *d) {
        return " " + QString(key).leftJustified(13) + QString(a).rightJustified(8)
            + QString(b).rightJustified(8) + QString(d).rightJustified(10) + " ";
    };
    const auto balanceFooter = [&](const char *a, const char *b, const char *d) {
        return QStringList { "   " + rep('.', 36), "   Adet:   1" + balanceRow("", a, b, d).mid(12),
            "" };
    };
    // The balance restarts per sub-group: Y shows 1 − 0 = 1.00, not 6 + 1, while the grand total
    // runs over both to 7.00.
    c.push_back({ "BalanceColumnUnderSubGroupKeyBalancesEachSubGroup",
        { "{[_G         ][$A    ][$B    ][$&&02-03]}" }, { "G", "A", "B" },
        { { "X", 10, 4 }, { "Y", 1, 0 } },
        QStringList { QString("   Alt Grup : X").leftJustified(40, '.'),
            balanceRow("X", "10.00", "4.00", "6.00") }
            + balanceFooter("10.00", "4.00", "6.00")
            + QStringList { QString("   Alt Grup : Y").leftJustified(40, '.'),
                balanceRow("Y", "1.00", "0.00", "1.00") }
            + balanceFooter("1.00", "0.00", "1.00")
            + QStringList { " " + rep('=', 39), balanceRow("", "11.00", "4.00", "7.00") }
            + countLines(2) });

    // A detail line and the subtotal of its one-line group print the same kuruş: halves go
    // away from zero on the decimal value, whichever way the double lies.
    const auto amountRow = [](const char *key, const char *amount) {
        return " " + QString(key).leftJustified(13) + QString(amount).rightJustified(10) + " ";
    };
    const auto amountGroup = [&](const char *key, const char *amount) {
        return QStringList { QString(" Grup : ") + key, " ........", amountRow(key, amount),
            " " + rep('_', 23), " Adet :    1" + amountRow("", amount).mid(12), "" };
    };
    // 12.345, −12.345 and 2.675 print as 12.35, −12.35 and 2.68 on the line and in the subtotal,
    // and the grand total, 2.675, prints as 2.68.
    c.push_back({ "LineAndItsSubtotalRoundAlike", { "{[^G         ][$T      ]}" }, { "G", "T" },
        { { "A", 12.345 }, { "B", -12.345 }, { "C", 2.675 } },
        amountGroup("A", "12.35") + amountGroup("B", "-12.35") + amountGroup("C", "2.68")
            + QStringList { " " + rep('=', 23), amountRow("", "2.68") } + countLines(3) });
    // The debit/credit mark follows the amount as printed: half a kuruş owed is one.
    c.push_back({ "DebitCreditMarkFollowsTheRoundedAmount",
        { "{[$BORC ][$ALACAK][$&01-02BA     ]}" }, { "BORC", "ALACAK" }, { { 0.005, 0.01 } },
        QStringList { "     0.01     0.01" + QString("-0.01 (A)").rightJustified(16) + " ",
            " " + rep('=', 33), "     0.01     0.01" + QString("-0.01").rightJustified(16) + " " }
            + countLines(1) });

    // The é in the layout breaks each detail line in two at that spot, and the grand total is
    // split the same way. An é inside a value does not split anything.
    c.push_back(
        { "LineBreakSplitsWhereTheLayoutHasIt", { QString::fromUtf8("{[ICHAT]é[$FIYAT ]}") },
            { "ICHAT", "FIYAT" }, { { "101", 1.5 }, { QString::fromUtf8("Xé"), 2.0 } },
            QStringList { " 101    ", "     1.50 ", QString::fromUtf8(" Xé     "), "     2.00 ",
                " " + rep('=', 8), blanks(8), "     3.50 " }
                + countLines(2) });

    // With boldByFontField on, a record whose Font field is 1 is wrapped in ESC G and ESC H and
    // Font 0 prints plain, although no placeholder names Font.
    c.push_back({ "BoldLinesByTheFontField", { "{[ICHAT]}" }, { "ICHAT", "Font" },
        { { "101", 1 }, { "102", 0 } },
        QStringList { "\x1bG 101     \x1bH", " 102     ", " " + rep('=', 7), blanks(9) }
            + countLines(2),
        [](ReportContext &c) { c.settings.boldByFontField = true; } });

    // With printCount off, the count lines give way to a single one-blank line.
    c.push_back({ "NoCountLinesWhenSwitchedOff", { "{[ICHAT]}" }, { "ICHAT" }, { { "101" } },
        { " 101     ", " " + rep('=', 7), blanks(9), " " },
        [](ReportContext &c) { c.settings.printCount = false; } });

    // A .RPF template prints neither the count nor the condition text, even with conditionText
    // set.
    c.push_back({ "RecordTemplatePrintsNoCountAndNoConditions", { "H1", "H2", "{[ICHAT]}" },
        { "ICHAT" }, { { "101" } }, { "H1", "H2", " 101     ", " " + rep('=', 7), blanks(9), " " },
        [](ReportContext &c) { c.conditionText = "Koşullar"; }, "KART.RPF" });

    // The trimmed condition text prints below the title, shortened to " Koşulla", then an empty
    // line and the headings. The layout line after the detail comes after the count lines and
    // shows the first record, 101.
    c.push_back({ "ConditionTextGoesAboveTheHeadings",
        { "Baslik", "H1", "H2", "{[ICHAT]}", "Son: [ICHAT]" }, { "ICHAT" },
        { { "101" }, { "102" } },
        QStringList { "Baslik", QString::fromUtf8(" Koşulla"), "", "H1", "H2", " 101     ",
            " 102     ", " " + rep('=', 7), blanks(9) }
            + countLines(2) + QStringList { "Son: 101    " },
        [](ReportContext &c) { c.conditionText = QString::fromUtf8("  Koşullar : X  "); } });

    return c;
}

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const TemplateCase &c, std::ostream *os)
{
    *os << c.name;
}

class TemplateCases : public testing::TestWithParam<TemplateCase>
{
};

TEST_P(TemplateCases, ProducesExactlyTheseLines)
{
    const TemplateCase &tc = GetParam();
    ScriptedUserInterface ui;
    ReportContext context = testContext(&ui);
    // Any setup must change the context before the engine is built from it.
    if (tc.setup)
        tc.setup(context);
    ListReportRows rows(tc.fields, tc.rows);
    CollectingOutputs outputs;
    TemplateEngine engine(context, outputs);
    LineListOutput out;
    const ReportJob job { tc.templateName, ReportDestination::Window, {} };
    const ReportResult r = engine.runLines(tc.templateName, tc.layout, &rows, &rows, out, job);
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    // On a mismatch the actual lines are joined with | so trailing blanks stay visible.
    EXPECT_EQ(out.lines(), tc.expected) << "got:\n" << out.lines().join("|\n").toStdString();
}

// Each instance is named after its case, so case names must stay unique and valid as gtest names.
INSTANTIATE_TEST_SUITE_P(Layouts, TemplateCases, testing::ValuesIn(cases()),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
