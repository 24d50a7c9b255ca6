/*
 * Checks DefaultTemplates, which builds text templates from grid columns and writes them to a
 * file. listTemplate gives a nine-line list: a three-line header with date, time and user
 * placeholders, the title, the captions, the dashes and the detail line; recordTemplate gives one
 * "NAME : [NAME]" line per field. ensure writes a template only where no readable file exists. The
 * last test prints rows through such a file.
 */
#include "reports/DefaultTemplates.h"

#include "data/HomeFolder.h"
#include "reports/TemplateTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each entry is a field, its caption, its width in units and whether it aligns right.
const QList<DefaultTemplates::Column> kCallColumns{
    {"TARIH", "Tarih", 40, false},
    {"ICHAT", QString::fromUtf8("İç Hat"), 64, false},
    {"FIYAT", "Fiyat", 48, true},
};

TEST(DefaultTemplates, ListTemplateHasTheHeaderAndOneColumnPerGridColumn)
{
    const QStringList lines =
        DefaultTemplates::listTemplate(QString::fromUtf8("Görüşme Listesi"), kCallColumns, true,
                                       false);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Varnelo Bilisim" + blanks(71) + "Tarih : [BUGUN   ]");
    EXPECT_EQ(lines[2], " [UNVAN1" + blanks(77) + "] Saat  : [>BUSAAT ]");
    EXPECT_EQ(lines[3], " [UNVAN2" + blanks(77) + "] Yetki.: [PYETKILI]");
    // The three header lines are each 105 characters, so the right-hand placeholders end in the
    // same column.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lines[i].size(), 105) << i;
    EXPECT_EQ(lines[4], QString::fromUtf8(" Görüşme Listesi"));
    EXPECT_EQ(lines[5], "");
    // TARIH is at least 10 wide, ICHAT 64/8 = 8, FIYAT its name with ">" and brackets.
    EXPECT_EQ(lines[6], QString::fromUtf8(" Tarih      İç Hat   Fiyat   "));
    EXPECT_EQ(lines[7], " ---------- -------- --------");
    EXPECT_EQ(lines[8], "{[TARIH   ] [ICHAT ] [>FIYAT]}");

    // false switches the header words to English; true turns the right-alignment mark from ">"
    // into "|".
    const QStringList english = DefaultTemplates::listTemplate("Calls", kCallColumns, false, true);
    EXPECT_TRUE(english[1].endsWith("Date  : [BUGUN   ]"));
    EXPECT_TRUE(english[2].endsWith(" Time  : [>BUSAAT ]"));
    EXPECT_TRUE(english[3].endsWith(" User  : [PYETKILI]"));
    EXPECT_EQ(english[8], "{[TARIH   ] [ICHAT ] [|FIYAT]}") << "the translation switch's mark";
}

TEST(DefaultTemplates, RecordTemplateHasOneLinePerField)
{
    EXPECT_EQ(DefaultTemplates::recordTemplate({"ADI", "ARANANNO"}),
              QStringList({"ADI                  : [ADI]",
                           "ARANANNO             : [ARANANNO]"}));
}

class DefaultTemplateFile : public testing::Test
{
protected:
    QTemporaryDir dir;
    HomeFolder home{dir.path()};
    ScriptedUserInterface ui;
    ReportContext context = testContext(&ui);
    CollectingOutputs outputs;
};

TEST_F(DefaultTemplateFile, AReadableTemplateIsNeverOverwritten)
{
    const QString path = dir.path() + "/Tsr/FGorusme.Lst";
    // The second call still succeeds but leaves the file with its first content.
    ASSERT_TRUE(DefaultTemplates::ensure(path, {"ilk"}));
    ASSERT_TRUE(DefaultTemplates::ensure(path, {"ikinci"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The one line is written with a CRLF ending.
    EXPECT_EQ(f.readAll(), "ilk\r\n");
}

TEST_F(DefaultTemplateFile, AListPrintedThroughItsDefaultTemplate)
{
    context.home = &home;
    ASSERT_TRUE(DefaultTemplates::ensure(
        dir.path() + "/Tsr/FGorusme.Lst",
        DefaultTemplates::listTemplate(QString::fromUtf8("Görüşme Listesi"), kCallColumns, true,
                                       false)));
    ListReportRows rows({"TARIH", "ICHAT", "FIYAT"},
                        {{QDate(2024, 3, 15), "101", 2.5}, {QDate(2024, 3, 15), "105", 12.0}});
    // The same rows are passed as both row arguments, and the output goes to the collected Window
    // destination.
    const ReportResult r =
        RunTemplateReport("FGorusme.Lst", &rows, &rows, {}, context, outputs);
    ASSERT_TRUE(r.produced) << r.error.toStdString();
    const QStringList lines = outputs.lines(ReportDestination::Window);
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[1], " Varnelo Bilisim" + blanks(71) + "Tarih : 15.03.2024");
    // The time placeholder carries ">", so the time is right-aligned inside its field.
    EXPECT_TRUE(lines[2].endsWith("Saat  :   09:05:07")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith("Yetki.: AYSE      ")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QString::fromUtf8(" Görüşme Listesi"));
    EXPECT_EQ(lines[6], QString::fromUtf8(" Tarih      İç Hat   Fiyat   "));
    EXPECT_EQ(lines[7], " ---------- -------- --------");
    // FIYAT 2.5 prints as 2, the half going to its even neighbour; 12.0 prints as 12.
    EXPECT_EQ(lines[8], " 15.03.2024 101             2 ") << "one line per record";
    EXPECT_EQ(lines[9], " 15.03.2024 105            12 ");
}

} // namespace
