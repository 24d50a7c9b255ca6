/*
 * Tests GridExport's file naming and the content it writes in each format. fileName turns a
 * caption into a file name for the export folder. The GridExportRows fixture, run for every
 * engine, adds two SANTRAL rows, one with a called number holding a tab and HTML-special
 * characters and one with no date or price. The row test writes the same four columns as text,
 * HTML, XML and Excel and checks how each format treats those characters, dates, empty values and
 * numbers.
 */
#include "data/TDDSet.h"
#include "forms/GridExport.h"
#include "reports/XmlDataset.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(GridExportNames, ACaptionNeverLeavesItsFolder)
{
    const struct
    {
        const char *caption;
        GridExport::Format format;
        const char *name;
    } cases[] = {
        { "Görüşmeler", GridExport::Format::Excel, "Görüşmeler.xlsx" },
        { "../../etc/passwd", GridExport::Format::Text, "_.._etc_passwd.txt" },
        { "Oda: 101/102", GridExport::Format::Html, "Oda_ 101_102.html" },
        { "  ", GridExport::Format::Xml, "Liste.xml" },
    };
    // Slashes and colons become underscores, and a caption of blanks falls back to Liste.
    for (const auto &c : cases)
        EXPECT_EQ(GridExport::fileName(QString::fromUtf8(c.caption), c.format), c.name);
}

class GridExportRows : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Stops here when the base setup failed fatally, since `t` cannot be used then.
        if (HasFatalFailure())
            return;
        // The date goes through the dialect's toDatabase, so each engine stores it in its own
        // form.
        t->exec("INSERT INTO SANTRAL (TARIH,ICHAT,ARANANNO,FIYAT) VALUES (?,?,?,?)",
            { t->db().dialect().toDatabase(QDate(2024, 3, 1)), "101", "0090\t<b>&", 1.25 });
        t->exec("INSERT INTO SANTRAL (ICHAT,ARANANNO) VALUES ('102','0212')");
    }

    QString read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    const QList<GridColumn> columns { { "ICHAT", "Dahili", 50 }, { "ARANANNO", "Aranan No", 90 },
        { "TARIH", "Tarih", 70 }, { "FIYAT", "Tutar", 60 } };
    QTemporaryDir dir;
};

TEST_P(GridExportRows, EveryRowOfTheShownColumnsInEachFormat)
{
    TDDSet set(&t->db(), &t->ui());
    set.eTableName = "SANTRAL";
    set.eOrder = "NO";
    set.ePacketRecords = 1; // the export reads what the list has not read yet
    ASSERT_TRUE(set.Open());
    ExcelExport::Settings excel;

    const QString text = dir.filePath("l.txt");
    ASSERT_TRUE(GridExport::write(set, columns, GridExport::Format::Text, text, "Liste", excel));
    // In the text file the tab inside a value becomes a space, so it cannot split a column. The
    // date is written dd.MM.yyyy, and the second row's missing date and price leave empty fields.
    EXPECT_EQ(read(text),
        "Dahili\tAranan No\tTarih\tTutar\n101\t0090 <b>&\t01.03.2024\t1.25\n102\t0212\t\t\n");

    const QString html = dir.filePath("l.html");
    // HTML escapes &, < and > in the title and in cells but keeps the tab. Numeric cells are
    // right-aligned.
    ASSERT_TRUE(GridExport::write(set, columns, GridExport::Format::Html, html, "A&B", excel));
    const QString page = read(html);
    EXPECT_TRUE(page.contains("<title>A&amp;B</title>"));
    EXPECT_TRUE(page.contains("<th>Aranan No</th>"));
    EXPECT_TRUE(page.contains("<td>0090\t&lt;b&gt;&amp;</td>"));
    EXPECT_TRUE(page.contains("<td align=\"right\">1.25</td>"));

    const QString xml = dir.filePath("l.xml");
    ASSERT_TRUE(GridExport::write(set, columns, GridExport::Format::Xml, xml, "Liste", excel));
    // Reading the XML back shows that the field names are the column captions and that the called
    // number comes back unchanged, tab and all.
    const Result<XmlDataset> back = XmlDataset::read(xml);
    ASSERT_TRUE(back) << back.error().toStdString();
    EXPECT_EQ(back->fields, (QStringList { "Dahili", "Aranan No", "Tarih", "Tutar" }));
    ASSERT_EQ(back->records.size(), 2);
    EXPECT_EQ(back->records.at(0).at(1).toString(), "0090\t<b>&");

    const QString xlsx = dir.filePath("l.xlsx");
    ASSERT_TRUE(GridExport::write(set, columns, GridExport::Format::Excel, xlsx, "Liste", excel));
    EXPECT_GT(QFile(xlsx).size(), 0);
}

INSTANTIATE_ENGINES(GridExportRows);

} // namespace
