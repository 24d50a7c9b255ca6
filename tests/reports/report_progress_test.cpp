/*
 * Checks that template reports and exports report progress through a ProgressWatcher and stop
 * cleanly on a cancel. A full run must begin exactly one cancellable progress and end it. A cancel
 * requested at the watcher's first call must give the cancel error and hand over no finished
 * output. For the Excel and XML writers, a cancel must also leave no file on disk. The fixture
 * puts a two-line LISTE.RPR template into a temporary home folder and shares one watcher through
 * the report context.
 */
#include "data/HomeFolder.h"
#include "reports/ExcelExport.h"
#include "reports/ListReportRows.h"
#include "reports/ProgressRows.h"
#include "reports/XmlDataset.h"
#include "support/ProgressWatcher.h"
#include "TemplateTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The ICHAT code cycles through ten values: i % 10, zero-padded to two digits after a leading 1,
// so i=13 gives "103" with price 13.0.
ListReportRows calls(int count)
{
    QList<QVariantList> records;
    for (int i = 0; i < count; ++i)
        records << QVariantList{QStringLiteral("1%1").arg(i % 10, 2, 10, QLatin1Char('0')),
                                double(i)};
    return ListReportRows({"ICHAT", "FIYAT"}, records);
}

class ReportProgressTest : public testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<HomeFolder>(dir.path());
        context.home = home.get();
        // The runs below name the template only as LISTE.RPR, so it is written under Tsr in the
        // temporary home before any test body starts.
        QDir(dir.path()).mkpath("Tsr");
        QFile f(dir.path() + "/Tsr/LISTE.RPR");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A heading line, then a detail band with one placeholder per column of the rows built by
        // calls().
        f.write("Dahili Hat Listesi\r\n{[ICHAT]} {[FIYAT]}\r\n");
    }
    QTemporaryDir dir;
    std::unique_ptr<HomeFolder> home;
    ProgressWatcher ui;
    // Built from the watcher so that progress begun during a run is recorded in ui; it is declared
    // after ui so it is initialised after it.
    ReportContext context = testContext(&ui);
    CollectingOutputs outputs;
};

TEST_F(ReportProgressTest, AReportShowsItsProgressAndACancelOutputsNothing)
{
    {
        ListReportRows rows = calls(50);
        const ReportResult r = RunTemplateReport("LISTE.RPR", &rows, &rows, {}, context, outputs);
        ASSERT_TRUE(r.produced) << r.error.toStdString();
        EXPECT_EQ(r.recordCount, 50);
        ASSERT_EQ(ui.begun.size(), 1);
        EXPECT_EQ(ui.begun[0].caption, QString::fromUtf8("Rapor hazırlanıyor"));
        EXPECT_TRUE(ui.begun[0].cancellable);
        EXPECT_EQ(ui.ended, 1);
    }
    // Cleared so that the checks after the cancelled run see only what that run handed over.
    outputs.received.clear();
    outputs.finished.clear();
    // Asks the watcher to cancel at its first progress call, well before 50 records are walked.
    ui.cancelAtCall = 1;
    ListReportRows rows = calls(50);
    const ReportResult r = RunTemplateReport("LISTE.RPR", &rows, &rows, {}, context, outputs);
    EXPECT_FALSE(r.produced);
    EXPECT_EQ(r.error, QString::fromUtf8("İşlem iptal Edildi"));
    EXPECT_TRUE(outputs.finished.empty()) << "a part of a report is never handed over as one";
    // Progress is still ended on a cancel, so the count goes from 1 to 2.
    EXPECT_EQ(ui.ended, 2);
}

TEST_F(ReportProgressTest, ACancelledExportLeavesNoFileBehindAndSaysSo)
{
    using Writer = std::function<Status(ReportRows &, const QString &)>;
    const struct
    {
        const char *file;
        Writer write;
    } cases[] = {
        {"calls.xlsx",
         [](ReportRows &rows, const QString &path) {
             return ExcelExport::ExportToExcel(rows, "Görüşmeler", path, {});
         }},
        {"calls.xml",
         [](ReportRows &rows, const QString &path) {
             return XmlDataset::write(rows, path);
         }},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(c.file);
        {
            ProgressWatcher watcher;
            ListReportRows rows = calls(20);
            // The wrapper reports each step of the walk to the watcher under this caption, which
            // lets the writer see the cancel.
            ProgressRows watched(rows, &watcher, "Aktarılıyor");
            ASSERT_TRUE(c.write(watched, path).ok()) << c.file;
            EXPECT_TRUE(QFileInfo(path).size() > 0) << c.file;
            // Removed so that the cancelled pass can show that it wrote no file of its own.
            QFile::remove(path);
        }
        ProgressWatcher watcher;
        watcher.cancelAtCall = 1;
        ListReportRows rows = calls(20);
        ProgressRows watched(rows, &watcher, "Aktarılıyor");
        const Status s = c.write(watched, path);
        EXPECT_FALSE(s.ok()) << c.file << ": a cancelled export is no success";
        EXPECT_EQ(s.error(), QString::fromUtf8("İşlem iptal Edildi")) << c.file;
        EXPECT_FALSE(QFile::exists(path)) << c.file << ": no half file";
        // Once cancelled, the wrapped rows refuse to rewind.
        EXPECT_FALSE(watched.rewind().ok()) << "a cancelled walk does not start again";
    }
}

} // namespace
