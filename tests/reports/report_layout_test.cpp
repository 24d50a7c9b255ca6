// The banded layout: its file form, the pass that cuts it into pages, display formats.
#include "reports/layout/LayoutData.h"
#include "reports/layout/LayoutEngine.h"
#include "reports/layout/LayoutFiles.h"
#include "reports/layout/LayoutFormat.h"
#include "reports/layout/LayoutXml.h"

#include "TemplateTestSupport.h"

#include "data/HomeFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts from the built-in layout and sets many page, variable, object and band values, so that a
// write and read that dropped one would make the layouts compare unequal. The text memo carries
// XML-special characters, a newline and a field reference. The picture carries binary bytes.
ReportLayout everyProperty()
{
    ReportLayout l = LayoutFiles::builtIn();
    l.pages[0].landscape = true;
    l.pages[0].leftMargin = 12.5;
    l.setVariable(QStringLiteral("SQLD"), QStringLiteral("SELECT * FROM ICHAT"));
    l.setVariable(QStringLiteral("MFIELD"), QStringLiteral("DAHILI"));
    LayoutBand *data = l.findBand(QStringLiteral("MasterData1"));
    LayoutObject o;
    o.name = QStringLiteral("Memo9");
    o.geometry = QRectF(3.5, 2, 120.25, 15);
    o.text = QStringLiteral("Çağrı <özel> & \"tırnak\"\n[frDB.\"FIYAT\"]");
    o.fontFamily = QStringLiteral("DejaVu Sans");
    o.fontSize = 9.5;
    o.bold = o.italic = o.frame = true;
    o.wordWrap = false;
    o.color = QStringLiteral("#102030");
    o.fillColor = QStringLiteral("#fafafa");
    o.align = LayoutAlign::Right;
    o.displayKind = DisplayKind::Numeric;
    o.displayFormat = QStringLiteral("%2.2f");
    data->objects << o;
    LayoutObject logo;
    logo.kind = LayoutObjectKind::Picture;
    logo.name = QStringLiteral("LOGO");
    logo.geometry = QRectF(0, 0, 50, 40);
    // The length is passed explicitly because the literal contains a zero byte, at which a plain
    // const char* constructor would stop.
    logo.picture = QByteArray("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    l.findBand(QStringLiteral("ReportTitle1"))->objects << logo;
    LayoutBand detail;
    detail.kind = BandKind::DetailData;
    detail.name = QStringLiteral("DetailData1");
    detail.dataset = QStringLiteral("frDB2");
    // Inserted by index among the built-in page's bands, so that page must have at least five
    // bands, as QList::insert requires.
    l.pages[0].bands.insert(5, detail);
    return l;
}

// The first half compares an in-memory write and read; the second goes through a real file with
// save and load. Both depend on ReportLayout's operator== covering every stored field.
TEST(LayoutFile, EveryPropertySurvivesSavingAndReading)
{
    const ReportLayout layout = everyProperty();
    const Result<ReportLayout> back = LayoutXml::read(LayoutXml::write(layout));
    ASSERT_TRUE(back) << back.error().toStdString();
    EXPECT_EQ(*back, layout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Rapor.FR3"));
    ASSERT_TRUE(LayoutXml::save(layout, path));
    const Result<ReportLayout> loaded = LayoutXml::load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, layout);
}

// Every damaged file is a copy of the written built-in layout with one piece of text replaced.
// QByteArray::replace silently does nothing when the pattern is absent, so the patterns must match
// exactly what write produces for the built-in layout.
TEST(LayoutFile, DamagedFilesAreRefusedWithTheirNameAndLine)
{
    const QByteArray good = LayoutXml::write(LayoutFiles::builtIn());
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *reason; // a part of the message
    };
    QByteArray badNumber = good;
    badNumber.replace("Yukseklik=\"64\"", "Yukseklik=\"altmış\"");
    QByteArray hugeNumber = good;
    // 1e308 parses as a double but must still be refused as out of range, and the message must
    // name the attribute.
    hugeNumber.replace("Yukseklik=\"64\"", "Yukseklik=\"1e308\"");
    QByteArray badKind = good;
    badKind.replace("Tur=\"Footer\"", "Tur=\"Ayak\"");
    QByteArray badMargin = good;
    // 205 is refused as a margin, and the message speaks of the margins rather than of the
    // attribute.
    badMargin.replace("SolBosluk=\"10\"", "SolBosluk=\"205\"");
    QByteArray badFlag = good;
    badFlag.replace("Kalin=\"1\"", "Kalin=\"evet\"");
    QByteArray extra = good;
    // An element the reader does not know, placed before the Footer band, must be named in the
    // error.
    extra.replace("<Bant Tur=\"Footer\"", "<Tablo/><Bant Tur=\"Footer\"");
    // Text cut short and binary bytes fail in the XML parser, so their messages carry a line
    // reference, "satır". An empty file and an HTML document are refused as not being a layout at
    // all.
    const Case cases[] = {
        { "empty", QByteArray(), "bir rapor tasarımı değil" },
        { "cut short", good.left(good.size() / 2), "satır" },
        { "another document", "<?xml version=\"1.0\"?><html><body/></html>", "bir rapor tasarımı değil" },
        { "binary", QByteArray("\x00\xff\xfe<\x01", 5), "satır" },
        { "number", badNumber, "Yukseklik" },
        { "number out of range", hugeNumber, "Yukseklik" },
        { "band kind", badKind, "Ayak" },
        { "margins", badMargin, "kenar boşlukları" },
        { "flag", badFlag, "Kalin" },
        { "unknown element", extra, "Tablo" },
        { "bad picture", "<RaporTasarimi><Sayfa><Bant Tur=\"ReportTitle\"><Resim>%%%</Resim>"
                         "</Bant></Sayfa></RaporTasarimi>", "resim" },
        { "no page", "<RaporTasarimi/>", "sayfa yok" },
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is reused for every case, and Truncate clears the previous case's bytes.
        const QString path = dir.filePath(QStringLiteral("Bozuk.FR3"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const Result<ReportLayout> r = LayoutXml::load(path);
        ASSERT_FALSE(r);
        // Every message starts with the path and a fixed phrase, so the user can tell which file
        // is damaged. The case's reason only has to appear somewhere after it.
        EXPECT_TRUE(r.error().startsWith(path + QStringLiteral(" rapor tasarımı bozuk")))
            << r.error().toStdString();
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(c.reason))) << r.error().toStdString();
    }
    // A file that does not exist gives an open failure instead of the damaged-layout message.
    const Result<ReportLayout> missing = LayoutXml::load(dir.filePath(QStringLiteral("Yok.FR3")));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains(QStringLiteral("açılamadı")));
}

// installBase writes FR3/Sablon.FR3 into the home folder. The bands and objects checked below are
// looked up by name when automatic layouts are built, so a base without one of them would not
// serve.
TEST(LayoutFile, TheShippedBaseHoldsWhatAutomaticLayoutsNeed)
{
    QTemporaryDir dir;
    HomeFolder home(dir.path());
    ASSERT_TRUE(LayoutFiles::installBase(home));
    const Result<ReportLayout> base
        = LayoutXml::load(home.filePath(QStringLiteral("FR3/Sablon.FR3")));
    ASSERT_TRUE(base) << base.error().toStdString();
    for (const char *band : { "ReportTitle1", "Header1", "MasterData1", "Footer1",
             "GroupHeader1", "GroupFooter1" })
        EXPECT_TRUE(base->findBand(QString::fromLatin1(band))) << band;
    for (const char *object : { "Memo1", "Unvan1", "Yetkili", "Kosullar", "GMemo" })
        EXPECT_TRUE(base->findObject(QString::fromLatin1(object))) << object;
    EXPECT_EQ(base->findBand(QStringLiteral("MasterData1"))->dataset, QStringLiteral("frDB"));
    // The shipped file is the built-in layout, which a site without it would get.
    EXPECT_EQ(*base, LayoutFiles::builtIn());

    // A site's restyled base stays; a damaged one is passed over for the built-in layout.
    QFile f(home.filePath(QStringLiteral("FR3/Sablon.FR3")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Unclosed XML. automaticBase must fall back to the built-in layout instead of failing.
    f.write("<RaporTasarimi><Sayfa");
    f.close();
    EXPECT_EQ(LayoutFiles::automaticBase(home), LayoutFiles::builtIn());
}

// The folder is dropped whether it uses / or \, the base name keeps its case, and the extension is
// replaced by the given one, which defaults to .FR3.
TEST(LayoutFile, DefinitionNamesGiveTheirLayoutNames)
{
    EXPECT_EQ(LayoutFiles::layoutNameOf(QStringLiteral("GORUSME.RPR")), QStringLiteral("GORUSME.FR3"));
    EXPECT_EQ(LayoutFiles::layoutNameOf(QStringLiteral("/x/Rpr/ihgtl.rpr")), QStringLiteral("ihgtl.FR3"));
    EXPECT_EQ(LayoutFiles::layoutNameOf(QStringLiteral("C:\\Rpr\\A.RPR")), QStringLiteral("A.FR3"));
    EXPECT_EQ(LayoutFiles::layoutNameOf(QStringLiteral("SANTRAL.Lst"), QStringLiteral(".FR3")),
        QStringLiteral("SANTRAL.FR3"));
    EXPECT_EQ(LayoutFiles::layoutNameOf(QStringLiteral("B.RPR"), QStringLiteral(".FRF")),
        QStringLiteral("B.FRF"));
}

// Uses the Turkish locale, so the decimal separator is a comma. A width in %2.2f never pads or
// cuts a wider number. -2.675 is stored slightly below the half as a double, yet the expected
// result is -2,68, so rounding is not that of plain printf. In HH:MM the MM means minutes, while
// in dd.mm.yyyy mm is the month and nn the minutes. Text that is not a number passes through
// unchanged, and a null value gives an empty string.
TEST(LayoutFormat, ValuesAreShownAsTheirFormatSays)
{
    struct Case
    {
        QVariant value;
        DisplayKind kind;
        const char *format;
        const char *expected;
    };
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const Case cases[] = {
        { 1234.567, DisplayKind::Numeric, "%2.2f", "1234,57" },
        { 1234.5, DisplayKind::Numeric, "%2.0f", "1234" },
        { 12.345, DisplayKind::Numeric, "%2.2f", "12,35" },
        { -2.675, DisplayKind::Numeric, "#,##0.00", "-2,68" },
        { 7, DisplayKind::Numeric, "%2.2f", "7,00" },
        { QStringLiteral("abc"), DisplayKind::Numeric, "%2.2f", "abc" },
        { QTime(14, 5, 9), DisplayKind::DateTime, "HH:MM", "14:05" },
        { QStringLiteral("14:05:09"), DisplayKind::DateTime, "HH:MM", "14:05" },
        { QDate(2024, 3, 5), DisplayKind::DateTime, "dd.mm.yyyy", "05.03.2024" },
        { QDateTime(QDate(2024, 3, 5), QTime(8, 7)), DisplayKind::DateTime, "dd.mm.yyyy hh:nn",
            "05.03.2024 08:07" },
        { QDate(2024, 3, 5), DisplayKind::Text, "", "05.03.2024" },
        { QVariant(), DisplayKind::Numeric, "%2.2f", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LayoutFormat::format(c.value, c.kind, QString::fromLatin1(c.format), tr),
            QString::fromUtf8(c.expected))
            << c.format;
}

// Every object sits at y 2 with a size of 100 by 15 in layout units; only its x, name and text
// vary.
LayoutObject textAt(const QString &name, double x, const QString &text)
{
    LayoutObject o;
    o.name = name;
    o.geometry = QRectF(x, 2, 100, 15);
    o.text = text;
    return o;
}

// Objects with empty text are left out, such as the band objects named MasterData1 that the next
// tests count as shading.
QStringList textsOf(const PreparedPage &page)
{
    QStringList out;
    for (const PreparedObject &o : page.objects)
        if (!o.text.isEmpty())
            out << o.text;
    return out;
}

// The built-in layout with a column of extensions grouped, their prices summed per group and
// in all, and a detail band of the numbers each extension dialled.
ReportLayout groupedLayout()
{
    ReportLayout l = LayoutFiles::builtIn();
    l.findObject(QStringLiteral("Memo1"))->text = QStringLiteral("Görüşme Listesi");
    // The condition is the expression whose change starts a new group. Without one, the group
    // bands are not printed, as GroupBandsWithoutAConditionStayOut shows.
    l.findBand(QStringLiteral("GroupHeader1"))->condition = QStringLiteral("frDB.\"DAHILI\"");
    l.findObject(QStringLiteral("GMemo"))->text = QStringLiteral("Dahili: [frDB.\"DAHILI\"]");
    l.findBand(QStringLiteral("Header1"))->objects << textAt(QStringLiteral("C1"), 0,
        QStringLiteral("Sıra")) << textAt(QStringLiteral("C2"), 110, QStringLiteral("Fiyat"));
    LayoutObject price = textAt(QStringLiteral("D2"), 110, QStringLiteral("[frDB.\"FIYAT\"]"));
    price.displayKind = DisplayKind::Numeric;
    price.displayFormat = QStringLiteral("%2.2f");
    l.findBand(QStringLiteral("MasterData1"))->objects
        << textAt(QStringLiteral("D1"), 0, QStringLiteral("[LINE#]")) << price;
    LayoutObject sum = price;
    sum.name = QStringLiteral("S1");
    // In the group footer the sum covers the current group's MasterData1 records: 25 × 1.5 = 37,50
    // and 35 × 1.5 = 52,50. In Footer1 it covers all of them: 90,00.
    sum.text = QStringLiteral("Toplam [SUM(<frDB.\"FIYAT\">,MasterData1)]");
    l.findBand(QStringLiteral("GroupFooter1"))->objects << sum;
    sum.name = QStringLiteral("S2");
    sum.text = QStringLiteral("Genel [SUM(<frDB.\"FIYAT\">,MasterData1)]");
    l.findBand(QStringLiteral("Footer1"))->objects << sum;
    // The total page count must be known before any page's footer text is final.
    l.findObject(QStringLiteral("SayfaNo"))->text = QStringLiteral("[Page#]/[TotalPages#]");
    return l;
}

// The first records have DAHILI 101 and the rest 102, each with FIYAT 1.5. They arrive already in
// group order, so each value forms exactly one group.
std::shared_ptr<LayoutDataset> calls(int first, int second)
{
    QList<QVariantList> records;
    for (int i = 0; i < first + second; ++i)
        records << QVariantList { i < first ? QStringLiteral("101") : QStringLiteral("102"), 1.5 };
    return std::make_shared<LayoutDataset>(
        QStringList { QStringLiteral("DAHILI"), QStringLiteral("FIYAT") }, records);
}

TEST(LayoutPass, GroupsTotalsAndPageBandsFollowTheRecords)
{
    const ReportLayout layout = groupedLayout();
    LayoutData data;
    // 60 records do not fit on one page, which forces at least two pages.
    data.bind(QStringLiteral("frDB"), calls(25, 35));
    LayoutEngine engine(layout, data);
    engine.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    engine.setNow(QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)));
    const Result<PreparedReport> r = engine.prepare();
    ASSERT_TRUE(r) << r.error().toStdString();
    ASSERT_GE(r->pages.size(), 2);

    QStringList all;
    // The page height of 297 mm less 10 mm, converted with UnitsPerMm. No prepared object may end
    // below this line.
    const double bottom = (297 - 10) * ReportLayout::UnitsPerMm;
    for (qsizetype p = 0; p < r->pages.size(); ++p) {
        const QStringList texts = textsOf(r->pages[p]);
        SCOPED_TRACE(texts.join(QLatin1Char('|')).toStdString());
        all += texts;
        // Column headings and the page footer on every page, the title on the first only.
        EXPECT_TRUE(texts.contains(QStringLiteral("Sıra")));
        // The footer shows page and total, for example 1/3.
        EXPECT_TRUE(texts.contains(QStringLiteral("%1/%2").arg(p + 1).arg(r->pages.size())));
        EXPECT_EQ(texts.contains(QStringLiteral("Görüşme Listesi")), p == 0);
        // The time given to setNow appears in the title band, so only on the first page.
        EXPECT_EQ(texts.contains(QStringLiteral("16.03.2024 09:05:07")), p == 0);
        for (const PreparedObject &o : r->pages[p].objects)
            EXPECT_LE(o.object.geometry.bottom(), bottom + 0.01) << o.object.name.toStdString();
    }
    // Every record once, numbered; one group header and footer per extension; the total.
    for (int line = 1; line <= 60; ++line)
        EXPECT_EQ(all.count(QString::number(line)), 1) << line;
    EXPECT_EQ(all.count(QStringLiteral("1,50")), 60);
    EXPECT_EQ(all.count(QStringLiteral("Dahili: 101")), 1);
    EXPECT_EQ(all.count(QStringLiteral("Dahili: 102")), 1);
    // all holds the pages' texts in page order, so these indices show the order in which the
    // totals and the second header were printed.
    const qsizetype firstTotal = all.indexOf(QStringLiteral("Toplam 37,50"));
    const qsizetype secondHeader = all.indexOf(QStringLiteral("Dahili: 102"));
    const qsizetype secondTotal = all.indexOf(QStringLiteral("Toplam 52,50"));
    ASSERT_GE(firstTotal, 0);
    EXPECT_LT(firstTotal, secondHeader);
    EXPECT_LT(secondHeader, secondTotal);
    EXPECT_GT(all.indexOf(QStringLiteral("Genel 90,00")), secondTotal);
}

// Three records fit on one page. Each D1 must sit exactly one band height below the previous one,
// which means no gaps between bands. Only the second of three lines gets a shading object, so one
// is counted.
TEST(LayoutPass, EverySecondLineIsShadedAndBandsStackDownThePage)
{
    const ReportLayout layout = groupedLayout();
    LayoutData data;
    data.bind(QStringLiteral("frDB"), calls(3, 0));
    const Result<PreparedReport> r = LayoutEngine(layout, data).prepare();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->pages.size(), 1);
    QList<double> lineTops;
    int shades = 0;
    for (const PreparedObject &o : r->pages[0].objects) {
        if (o.object.name == QLatin1String("D1"))
            lineTops << o.object.geometry.top();
        if (o.object.name == QLatin1String("MasterData1"))
            ++shades;
    }
    ASSERT_EQ(lineTops.size(), 3);
    const double height = layout.findBand(QStringLiteral("MasterData1"))->height;
    EXPECT_DOUBLE_EQ(lineTops[1] - lineTops[0], height);
    EXPECT_DOUBLE_EQ(lineTops[2] - lineTops[1], height);
    EXPECT_EQ(shades, 1);
}

// frDB2 records are linked to the current frDB record where DAHILI equals ODA, and they keep their
// dataset order: for 102 that is 0212 and then 0216. LINE# restarts for each master record, but
// the expected sums run on across masters: 7, then 7+5=12, then 12+3=15.
TEST(LayoutPass, DetailRecordsFollowTheirMasterRecord)
{
    ReportLayout layout = LayoutFiles::builtIn();
    layout.removeBand(QStringLiteral("GroupHeader1"));
    layout.removeBand(QStringLiteral("GroupFooter1"));
    layout.findBand(QStringLiteral("MasterData1"))->objects
        << textAt(QStringLiteral("M"), 0, QStringLiteral("Oda [frDB.\"ODA\"]"));
    LayoutBand detail;
    detail.kind = BandKind::DetailData;
    detail.name = QStringLiteral("DetailData1");
    detail.dataset = QStringLiteral("frDB2");
    detail.objects << textAt(QStringLiteral("D"), 20,
        QStringLiteral("[LINE#] [frDB2.\"ARANANNO\"] [SUM(<frDB2.\"SURE\">,DetailData1)]"));
    // Inserted by index after the two group bands were removed, so the index counts the remaining
    // bands.
    layout.pages[0].bands.insert(5, detail);

    LayoutData data;
    data.bind(QStringLiteral("frDB"), std::make_shared<LayoutDataset>(
        QStringList { QStringLiteral("ODA") },
        QList<QVariantList> { { QStringLiteral("101") }, { QStringLiteral("102") } }));
    auto numbers = std::make_shared<LayoutDataset>(
        QStringList { QStringLiteral("DAHILI"), QStringLiteral("ARANANNO"), QStringLiteral("SURE") },
        QList<QVariantList> { { QStringLiteral("102"), QStringLiteral("0212"), 5 },
            { QStringLiteral("101"), QStringLiteral("0312"), 7 },
            { QStringLiteral("102"), QStringLiteral("0216"), 3 } });
    numbers->master = QStringLiteral("frDB");
    numbers->masterFields = QStringList { QStringLiteral("ODA") };
    numbers->detailFields = QStringList { QStringLiteral("DAHILI") };
    data.bind(QStringLiteral("frDB2"), numbers);

    const Result<PreparedReport> r = LayoutEngine(layout, data).prepare();
    ASSERT_TRUE(r);
    QStringList texts = textsOf(r->pages[0]);
    // Keeps only the master texts, which start with Oda, and the detail texts, which start with a
    // digit and a space.
    texts = texts.filter(QRegularExpression(QStringLiteral("^(Oda|\\d )")));
    EXPECT_EQ(texts, (QStringList { QStringLiteral("Oda 101"), QStringLiteral("1 0312 7"),
                         QStringLiteral("Oda 102"), QStringLiteral("1 0212 12"),
                         QStringLiteral("2 0216 15") }));
}

TEST(LayoutPass, GroupBandsWithoutAConditionStayOut)
{
    // The built-in group header has no condition, so neither group band may print even though
    // there are records.
    ReportLayout layout = LayoutFiles::builtIn();
    layout.findObject(QStringLiteral("GMemo"))->text = QStringLiteral("GH");
    layout.findBand(QStringLiteral("GroupFooter1"))->objects << textAt(QStringLiteral("F"), 0,
        QStringLiteral("GF"));
    LayoutData data;
    data.bind(QStringLiteral("frDB"), calls(2, 2));
    const Result<PreparedReport> r = LayoutEngine(layout, data).prepare();
    ASSERT_TRUE(r);
    const QStringList texts = textsOf(r->pages[0]);
    EXPECT_FALSE(texts.contains(QStringLiteral("GH")));
    EXPECT_FALSE(texts.contains(QStringLiteral("GF")));

    // Without records a grouped layout prints its headings and footer, and no group.
    layout.findBand(QStringLiteral("GroupHeader1"))->condition = QStringLiteral("frDB.\"DAHILI\"");
    data.bind(QStringLiteral("frDB"), calls(0, 0));
    const Result<PreparedReport> empty = LayoutEngine(layout, data).prepare();
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->pages.size(), 1);
    EXPECT_FALSE(textsOf(empty->pages[0]).contains(QStringLiteral("GF")));
}

TEST(LayoutPass, UnknownNamesStayVisibleAndVariablesAreFilled)
{
    ReportLayout layout = LayoutFiles::builtIn();
    // A variable holds an expression, so the quoted literal prints as the text inside the quotes.
    layout.setVariable(QStringLiteral("Firma"), QStringLiteral("'Otel'"));
    layout.findObject(QStringLiteral("Kosullar"))->text
        = QStringLiteral("[Firma] [frDB.\"YOK\"] [Bilinmez] [eksik");
    LayoutData data;
    data.bind(QStringLiteral("frDB"), calls(1, 0));
    const Result<PreparedReport> r = LayoutEngine(layout, data).prepare();
    ASSERT_TRUE(r);
    EXPECT_TRUE(textsOf(r->pages[0])
                    .contains(QStringLiteral("Otel [frDB.\"YOK\"] [Bilinmez] [eksik")));
}

} // namespace
