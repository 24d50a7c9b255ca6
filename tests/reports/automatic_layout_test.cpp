// Layouts built from a text template's detail line.
#include "reports/layout/AutomaticLayout.h"
#include "reports/layout/LayoutFiles.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives n spaces, used to pad heading lines to a placeholder's column.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A detail line of placeholders of the given widths, brackets included.
QString detailOf(const QList<int> &widths, const QString &modifier = QString())
{
    // The braces wrap the whole detail line; each placeholder inside counts its own brackets in
    // its width.
    QString line = QStringLiteral("{");
    int n = 0;
    for (int w : widths) {
        // The modifier goes in front of every name, and the names run F0, F1, ... in placeholder
        // order.
        const QString name = modifier + QStringLiteral("F%1").arg(n++);
        // leftJustified pads but never truncates, so width 10 gives "[F0      ]" while width 3
        // gives "[F0]", four wide, because the name does not fit in w - 2.
        line += QLatin1Char('[') + name.leftJustified(w - 2, QLatin1Char(' ')) + QLatin1Char(']');
    }
    return line + QLatin1Char('}');
}

// Gives F0 to F(n-1), the dataset field names that the placeholders from detailOf refer to.
QStringList fieldsF(int n)
{
    QStringList f;
    for (int i = 0; i < n; ++i)
        f << QStringLiteral("F%1").arg(i);
    return f;
}

// Finds the first object whose text matches exactly, or returns nullptr; callers assert on the
// result before using it.
const LayoutObject *objectWithText(const LayoutBand &band, const QString &text)
{
    for (const LayoutObject &o : band.objects)
        if (o.text == text)
            return &o;
    return nullptr;
}

// Scale is the page width less 3 units per gap between columns, divided by the total character
// width: 718 units in portrait, 1060 in landscape. Here 139 characters stay portrait and 140 turn
// landscape, and no columns give scale 0.
TEST(AutomaticLayout, WidthDecidesOrientationAndScale)
{
    struct Case
    {
        QList<int> widths;
        bool landscape;
        double scale;
    };
    const Case cases[] = {
        { { 10, 20, 10 }, false, (718.0 - 6) / 40 },
        { { 70, 69 }, false, (718.0 - 3) / 139 },
        { { 70, 70 }, true, (1060.0 - 3) / 140 },
        { {}, false, 0 },
    };
    for (const Case &c : cases) {
        const AutomaticLayout::Columns columns = AutomaticLayout::parse(
            { QString(), QString(), detailOf(c.widths) }, fieldsF(5));
        // Every placeholder name is among fieldsF(5), so each one stays a column.
        ASSERT_EQ(columns.columns.size(), c.widths.size());
        // Starts false so that an unset out-value reads as portrait and the landscape cases would
        // fail.
        bool landscape = false;
        EXPECT_NEAR(AutomaticLayout::scale(columns, &landscape), c.scale, 1e-9);
        EXPECT_EQ(landscape, c.landscape);
        // build must choose the same orientation that scale reported.
        const ReportLayout built = AutomaticLayout::build(LayoutFiles::builtIn(), columns,
            LayoutDataset(fieldsF(5), {}), {});
        EXPECT_EQ(built.pages[0].landscape, c.landscape);
    }
    // Three columns 10, 20, 10 wide: 178, 356 and 178 units, three apart.
    const AutomaticLayout::Columns three
        = AutomaticLayout::parse({ QString(), QString(), detailOf({ 10, 20, 10 }) }, fieldsF(3));
    // Scale is (718 - 6) / 40 = 17.8, so the widths are 178, 356 and 178 and the left edges are 0,
    // 181 and 540. The last right edge, 718, fills the portrait width; every field sits 2 down and
    // is 15 high.
    const ReportLayout built
        = AutomaticLayout::build(LayoutFiles::builtIn(), three, LayoutDataset(fieldsF(3), {}), {});
    const LayoutBand *data = built.findBand(QStringLiteral("MasterData1"));
    ASSERT_EQ(data->objects.size(), 3);
    EXPECT_EQ(data->objects[0].geometry, QRectF(0, 2, 178, 15));
    EXPECT_EQ(data->objects[1].geometry, QRectF(181, 2, 356, 15));
    EXPECT_EQ(data->objects[2].geometry, QRectF(540, 2, 178, 15));
}

TEST(AutomaticLayout, ModifiersGiveAlignmentFormatTotalAndGroup)
{
    struct Case
    {
        const char *placeholder;
        const char *field;
        bool right;
        const char *format;
        bool total;
    };
    const Case cases[] = {
        { "[$FIYAT    ]", "FIYAT", true, "###,###.##", true },
        { "[+SURE     ]", "SURE", true, "###,###", true },
        { "[>ADET     ]", "ADET", true, "###,###", false },
        { "[~3TUTAR   ]", "TUTAR", true, "###,###.###", true },
        { "[~1TUTAR   ]", "TUTAR", true, "###,###.#", true },
        { "[|4KUR     ]", "KUR", true, "###,###.####", false },
        { "[~TUTAR    ]", "TUTAR", true, "###,###.##", true },
        { "[ADI:D     ]", "ADI", false, "", false },
        { "[_ALT      ]", "ALT", false, "", false },
        { "[^DAHILI   ]", "DAHILI", false, "", false },
        { "[.01       ]", "B", false, "", false },
        { "[.07       ]", "", false, "", false },
        { "[>#        ]", "#", true, "###,###", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.placeholder);
        const AutomaticLayout::Columns columns = AutomaticLayout::parse(
            { QStringLiteral("{") + QString::fromUtf8(c.placeholder) + QStringLiteral("}") },
            { QStringLiteral("A"), QStringLiteral("B") });
        ASSERT_EQ(columns.columns.size(), 1);
        const AutomaticLayout::AlanR &a = columns.columns[0];
        EXPECT_EQ(a.field, QString::fromUtf8(c.field));
        EXPECT_EQ(a.right, c.right);
        EXPECT_EQ(a.displayFormat, QString::fromUtf8(c.format));
        EXPECT_EQ(a.total, c.total);
        // The width of 12 counts the brackets, the same convention detailOf uses.
        EXPECT_EQ(a.width, 12);
        // Only the "^" modifier sets the group field.
        EXPECT_EQ(columns.groupField,
            c.placeholder[1] == '^' ? QStringLiteral("DAHILI") : QString());
    }
}

TEST(AutomaticLayout, CaptionsComeFromTheHeadingTwoLinesAbove)
{
    // The caption row is index 2, two above the detail line at index 4, with the dashes row
    // between them. The first line, "Varnelo", does not become the title.
    const QStringList lines = {
        QStringLiteral("Varnelo"),
        blanks(5) + QStringLiteral("GÖRÜŞME LİSTESİ"),
        QStringLiteral(" Dahili    Aranan Numara  Tutar"),
        QStringLiteral(" ------    -------------  -----"),
        QStringLiteral("{[^DAHILI ][ARANANNO    ][$FIYAT ]}"),
    };
    // With an empty field list the three placeholders still become columns.
    const AutomaticLayout::Columns c = AutomaticLayout::parse(lines, {});
    EXPECT_EQ(c.title, QString::fromUtf8("GÖRÜŞME LİSTESİ"));
    ASSERT_EQ(c.columns.size(), 3);
    EXPECT_EQ(c.columns[0].caption, QStringLiteral("Dahili"));
    EXPECT_EQ(c.columns[1].caption, QStringLiteral("Aranan Numara"));
    EXPECT_EQ(c.columns[2].caption, QStringLiteral("Tutar"));
    EXPECT_EQ(c.groupField, QStringLiteral("DAHILI"));

    // A heading word that starts left of its placeholder is taken whole; the column before
    // has put its own name over its stretch, so nothing of its heading is taken twice.
    const AutomaticLayout::Columns left = AutomaticLayout::parse({ QString(), QString(),
        QStringLiteral("  Aranan   Süre"), QString(), QStringLiteral("{   [ABCD][+SURE]}") }, {});
    // "{" is at column 0 and [ABCD] spans columns 4 to 9, while "Aranan" runs from column 2 to 7
    // of the heading. So a word that starts before its placeholder still becomes the caption.
    ASSERT_EQ(left.columns.size(), 2);
    EXPECT_EQ(left.columns[0].caption, QStringLiteral("Aranan"));
    EXPECT_EQ(left.columns[1].caption, QString::fromUtf8("Süre"));
}

TEST(AutomaticLayout, TheTitleIsTheLastLineNamingTheReport)
{
    struct Case
    {
        QStringList lines;
        const char *title;
    };
    // The second case trims the blanks and the later line wins. In the fourth case the first of
    // three lines is the title rather than the last.
    const Case cases[] = {
        { { QStringLiteral("ODA LİSTESİ"), QStringLiteral("ÇAĞRI ANALİZİ") }, "ÇAĞRI ANALİZİ" },
        { { QStringLiteral("ODA LİSTESİ"), QStringLiteral("ÇAĞRI ANALİZİ"),
              QStringLiteral("  GÜNLÜK RAPORU  ") },
            "GÜNLÜK RAPORU" },
        { { QStringLiteral("Call analysis") }, "Call analysis" },
        { { QStringLiteral("list of rooms"), QStringLiteral(">>>>>>>>>"),
              QStringLiteral("DAHİLİ RAPORU") },
            "list of rooms" },
        // A detail line never names the report, whatever it holds.
        { { QStringLiteral("ODA LİSTESİ"), QStringLiteral("{[LISTE]}") }, "ODA LİSTESİ" },
    };
    // Only the title is checked, so no fields are passed.
    for (const Case &c : cases)
        EXPECT_EQ(AutomaticLayout::parse(c.lines, {}).title, QString::fromUtf8(c.title));
}

TEST(AutomaticLayout, TheBuiltLayoutCarriesColumnsGroupAndTotals)
{
    const QStringList lines = {
        QStringLiteral("ARAMA RAPORU"),
        QString(),
        QStringLiteral(" Dahili   Saat  Fiyat     "),
        QString(),
        QStringLiteral("{[^DAHILI][SAAT][~3FIYAT  ][ADET]}"),
    };
    // The single record's values decide the display kinds: a QTime for SAAT, a double for FIYAT
    // and an int for ADET.
    const LayoutDataset data(
        { QStringLiteral("DAHILI"), QStringLiteral("SAAT"), QStringLiteral("FIYAT"),
            QStringLiteral("ADET") },
        { { QStringLiteral("101"), QTime(10, 0), 1.5, 2 } });
    const AutomaticLayout::Columns columns = AutomaticLayout::parse(lines, data.fields());
    AutomaticLayout::Texts texts;
    // userCode is shown with the "Yetkili:" prefix, while conditions are copied as given.
    texts.userCode = QStringLiteral("AYSE");
    texts.conditions = QStringLiteral("Tarih >= 01.03.2024");
    const ReportLayout l = AutomaticLayout::build(LayoutFiles::builtIn(), columns, data, texts);

    EXPECT_EQ(l.findObject(QStringLiteral("Memo1"))->text, QStringLiteral("ARAMA RAPORU"));
    EXPECT_EQ(l.findObject(QStringLiteral("Yetkili"))->text, QStringLiteral("Yetkili:AYSE"));
    EXPECT_EQ(l.findObject(QStringLiteral("Kosullar"))->text, texts.conditions);
    EXPECT_EQ(l.findObject(QStringLiteral("Unvan1"))->text, QStringLiteral("Varnelo \n"));
    // The "^DAHILI" column groups on the expression frDB."DAHILI"; the group memo shows it in
    // brackets.
    EXPECT_EQ(l.findBand(QStringLiteral("GroupHeader1"))->condition,
        QStringLiteral("frDB.\"DAHILI\""));
    EXPECT_EQ(l.findObject(QStringLiteral("GMemo"))->text, QStringLiteral("[frDB.\"DAHILI\"]"));

    // One caption per column, with the first one carrying the header's fill and text colours.
    const LayoutBand *header = l.findBand(QStringLiteral("Header1"));
    ASSERT_EQ(header->objects.size(), 4);
    EXPECT_EQ(header->objects[0].text, QStringLiteral("Dahili"));
    EXPECT_EQ(header->objects[0].fillColor, QStringLiteral("#800000"));
    EXPECT_EQ(header->objects[0].color, QStringLiteral("#ffffff"));

    const LayoutBand *master = l.findBand(QStringLiteral("MasterData1"));
    // Objects are found by their field expression rather than by position, since some may be
    // absent.
    const LayoutObject *time = objectWithText(*master, QStringLiteral("[frDB.\"SAAT\"]"));
    ASSERT_TRUE(time);
    // SAAT is taken as a time from its QTime value, giving a DateTime kind with "HH:MM".
    EXPECT_EQ(time->displayKind, DisplayKind::DateTime);
    EXPECT_EQ(time->displayFormat, QStringLiteral("HH:MM"));
    const LayoutObject *price = objectWithText(*master, QStringLiteral("[frDB.\"FIYAT\"]"));
    ASSERT_TRUE(price);
    // The "~3" modifier right-aligns the price as a numeric field; the built object carries
    // "%2.2f".
    EXPECT_EQ(price->align, LayoutAlign::Right);
    EXPECT_EQ(price->displayKind, DisplayKind::Numeric);
    EXPECT_EQ(price->displayFormat, QStringLiteral("%2.2f"));
    const LayoutObject *count = objectWithText(*master, QStringLiteral("[frDB.\"ADET\"]"));
    // Not a time by its name, but by its values: a call's duration.
    const AutomaticLayout::Columns durations
        = AutomaticLayout::parse({ QStringLiteral("{[SURE][TARIH]}") }, {});
    // A duration of 1 minute 5 seconds and a date give the seconds format and the day format,
    // named only by their values.
    const ReportLayout d = AutomaticLayout::build(LayoutFiles::builtIn(), durations,
        LayoutDataset({ QStringLiteral("SURE"), QStringLiteral("TARIH") },
            { { QTime(0, 1, 5), QDate(2024, 3, 1) } }),
        {});
    const LayoutBand *dm = d.findBand(QStringLiteral("MasterData1"));
    EXPECT_EQ(dm->objects[0].displayFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(dm->objects[1].displayFormat, QStringLiteral("dd.mm.yyyy"));
    // count was taken before the durations block. ADET, an int with no modifier, stays Text.
    ASSERT_TRUE(count);
    EXPECT_EQ(count->displayKind, DisplayKind::Text);

    // The grand total and the group total both use the same SUM over MasterData1.
    const QString sum = QStringLiteral("[SUM(<frDB.\"FIYAT\">,MasterData1)]");
    const LayoutBand *footer = l.findBand(QStringLiteral("Footer1"));
    const LayoutBand *groupFooter = l.findBand(QStringLiteral("GroupFooter1"));
    ASSERT_EQ(footer->objects.size(), 1);
    ASSERT_EQ(groupFooter->objects.size(), 1);
    EXPECT_EQ(footer->objects[0].text, sum);
    // The total lines up with the price column's left edge.
    EXPECT_EQ(footer->objects[0].geometry.left(), price->geometry.left());
    EXPECT_EQ(groupFooter->objects[0].text, sum);
    EXPECT_EQ(groupFooter->objects[0].displayFormat, QStringLiteral("%2.2f"));

    // Without a group placeholder both group bands go.
    const AutomaticLayout::Columns plain
        = AutomaticLayout::parse({ QStringLiteral("{[DAHILI][$FIYAT]}") }, data.fields());
    // plain has no "^" placeholder, so both group bands are removed rather than left empty.
    const ReportLayout flat = AutomaticLayout::build(LayoutFiles::builtIn(), plain, data, {});
    EXPECT_FALSE(flat.findBand(QStringLiteral("GroupHeader1")));
    EXPECT_FALSE(flat.findBand(QStringLiteral("GroupFooter1")));
}

TEST(AutomaticLayout, ABaseWithoutTheNeededBandsGetsThemBack)
{
    // The base loses both column bands, the Unvan1 object and the group memo that build fills.
    ReportLayout base = LayoutFiles::builtIn();
    base.removeBand(QStringLiteral("Header1"));
    base.removeBand(QStringLiteral("Footer1"));
    base.removeObject(QStringLiteral("Unvan1"));
    base.removeObject(QStringLiteral("GMemo"));
    const AutomaticLayout::Columns columns
        = AutomaticLayout::parse({ QStringLiteral("{[^A][$B]}") }, {});
    const ReportLayout l = AutomaticLayout::build(base, columns, LayoutDataset(), {});
    ASSERT_TRUE(l.findBand(QStringLiteral("Header1")));
    ASSERT_TRUE(l.findBand(QStringLiteral("Footer1")));
    // Header1 regains one caption per column, and Footer1 one total for "$B".
    EXPECT_EQ(l.findBand(QStringLiteral("Header1"))->objects.size(), 2);
    EXPECT_EQ(l.findBand(QStringLiteral("Footer1"))->objects.size(), 1);
    // The restored Unvan1 comes back at 400 by 32 in the top-left corner.
    EXPECT_EQ(l.findObject(QStringLiteral("Unvan1"))->geometry, QRectF(0, 0, 400, 32));
    EXPECT_EQ(l.findObject(QStringLiteral("GMemo"))->text, QStringLiteral("[frDB.\"A\"]"));
    // The bands keep their printing order.
    QList<int> kinds;
    // Ascending kinds show that the restored bands were put back in their place rather than
    // appended at the end.
    for (const LayoutBand &b : l.pages[0].bands)
        kinds << int(b.kind);
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
}

TEST(AutomaticLayout, ColumnsBeyondTheFiftyFirstAreDropped)
{
    // Sixty placeholders three characters wide, with every name in fieldsF(60), so only the column
    // limit cuts the count.
    QList<int> widths(60, 3);
    const AutomaticLayout::Columns c
        = AutomaticLayout::parse({ detailOf(widths) }, fieldsF(60));
    EXPECT_EQ(c.columns.size(), AutomaticLayout::MaxColumns);
}

} // namespace
