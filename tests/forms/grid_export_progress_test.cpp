/*
 * Checks that GridExport::write reports progress and honours a cancel in each of the four formats.
 * A 30-row SQLite table is opened through TDDSet, and ProgressWatcher records each progress start
 * with its total and whether it can be cancelled, and each end. A second write per format is
 * cancelled part way and must leave the earlier file byte for byte, with no extra file in the
 * folder.
 */
#include "data/TDDSet.h"
#include "forms/GridExport.h"
#include "support/ProgressWatcher.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(GridExportProgress, AListExportCountsItsRowsAndACancelLeavesNoFile)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    for (int i = 0; i < 30; ++i)
        t.exec("INSERT INTO SANTRAL (ICHAT,ARANANNO) VALUES (?,?)", {"101", QString::number(i)});
    TDDSet set(&t.db(), &t.ui());
    set.eTableName = "SANTRAL";
    ASSERT_TRUE(set.Open());
    const QList<GridColumn> columns{{"ICHAT", "Dahili", 50}, {"ARANANNO", "Aranan No", 90}};
    QTemporaryDir dir;

    qsizetype written = 0;
    for (GridExport::Format format : {GridExport::Format::Text, GridExport::Format::Html,
                                      GridExport::Format::Xml, GridExport::Format::Excel}) {
        // `written` counts the formats done so far. Each format writes a file under its own name,
        // so the folder must hold exactly that many files.
        ++written;
        const QString path = dir.filePath(GridExport::fileName("Görüşmeler", format));
        {
            ProgressWatcher ui;
            ASSERT_TRUE(GridExport::write(set, columns, format, path, "Görüşmeler", {}, &ui))
                << path.toStdString();
            ASSERT_EQ(ui.begun.size(), 1);
            EXPECT_EQ(ui.begun[0].total, 30) << "the list's rows are known ahead";
            EXPECT_TRUE(ui.begun[0].cancellable);
            EXPECT_EQ(ui.ended, 1);
            EXPECT_GT(QFile(path).size(), 0);
        }
        // A stopped export keeps the file that was there and says why.
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray earlier = before.readAll();
        before.close();
        ProgressWatcher ui;
        // Setting cancelAtCall makes the watcher cancel during this write, which must then fail
        // with the cancel message.
        ui.cancelAtCall = 1;
        const Status s = GridExport::write(set, columns, format, path, "Görüşmeler", {}, &ui);
        EXPECT_FALSE(s.ok()) << path.toStdString();
        EXPECT_EQ(s.error(), QString::fromUtf8("İşlem iptal Edildi"));
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), earlier);
        // Only finished exports count here, so a temporary file left by the cancelled write would
        // push the count above `written`.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), written)
            << "no part file is left behind";
    }
}

} // namespace
