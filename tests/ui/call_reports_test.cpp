/*
 * Drives the desktop program's call-report commands end to end on a seeded database. Each menu or
 * pop-up command opens the filter dialog TFFilitre, which in turn opens a text window, a chart, a
 * rights screen or a definition page. A ModalDriver answers every such modal while trigger() is
 * running. The fixture adds five extensions and sixty calls, then builds the main window. Helpers
 * sum the same calls in SQL so the reports' grand totals and listed counts can be checked against
 * them.
 */
#include "ui/ModalDriver.h"
#include "ui/DesktopTest.h"

#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/TFMain.h"
#include "pipeline/TFDM.h"
#include "reports/ReportFilter.h"
#include "reports/ui/CallReports.h"
#include "reports/ui/TFCikti.h"
#include "reports/ui/TFFilitre.h"
#include "reports/ui/TFGrafik.h"
#include "reports/ui/TFRaporM.h"
#include "security/ui/TFYetkiTDev.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QKeyEvent>
#include <QTabBar>
#include <QToolButton>
#include <QTabWidget>
#include <QChartView>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace {

// A report's text window, read and closed; the dialog is then closed too.
struct ReportRun
{
    // The report window's lines as read, its caption (the report file's name) and how many filter
    // dialogs opened; a run refused before the dialog leaves dialogs at 0.
    QStringList lines;
    QString caption;
    int dialogs = 0;
};

class CallReportsTest : public DesktopTest
{
protected:
    // ui.yes is set before the base SetUp so any question asked during start-up is answered yes.
    void SetUp() override
    {
        ui.yes = true;
        DesktopTest::SetUp();
        // HasFatalFailure is needed because an ASSERT in the base SetUp only returns from that
        // function.
        if (HasFatalFailure())
            return;
        // Calls are dated from the program's own date, so the reports that filter on today find
        // them.
        today = sdm->ProgramDate();
        addCalls();
        window = std::make_unique<TFMain>(*services, ui);
        ui.shown.clear(); // the first read of the program date on a new database
    }

    // Unlike TestDatabase::exec, the SQL is not translated; it is prepared as written, with each
    // value converted by the program's dialect.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(sdm->DB().database());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(sdm->DB().dialect().toDatabase(v));
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }

    // Returns the count, unit sum and price sum of the calls a condition picks, the numbers the
    // reports' total lines must match.
    QVariantList aggregate(const QString &where)
    {
        QSqlQuery q(sdm->DB().database());
        EXPECT_TRUE(q.exec("SELECT COUNT(*), SUM(KONTUR), SUM(FIYAT) FROM SANTRAL WHERE " + where));
        EXPECT_TRUE(q.next());
        return {q.value(0), q.value(1), q.value(2)};
    }

    // Rooms 101, 102 and 201 stand in rooms of the same name; offices 2000 and 2001 have an empty
    // YERI.
    void addCalls()
    {
        for (const char *room : {"101", "102", "201"})
            exec("INSERT INTO ICHAT (KODU, YERI, KULLANICI) VALUES (?, ?, ?)",
                 {QString(room), QString(room), QString("Oda ") + room});
        for (const char *office : {"2000", "2001"})
            exec("INSERT INTO ICHAT (KODU, YERI, KULLANICI) VALUES (?, '', ?)",
                 {QString(office), QString("Resepsiyon ") + office});
        const QStringList extensions = {"101", "102", "201", "2000", "2001"};
        const QStringList numbers = {"02125551234", "05321112233", "00441234567", "03124445566"};
        // Sixty calls: dates cycle over today and the three days before, units run 1 to 9 at 0.45
        // each, and durations run 00:02:00 to 00:02:59. The extension is 101 when i%7 is below 3,
        // otherwise extensions[i%5]: i=3 gives 2000, while i=7 gives 101 again.
        for (int i = 0; i < 60; ++i)
            exec("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT) "
                 "VALUES (?,?,?,?,?,?,?)",
                 {today.addDays(-(i % 4)), QTime(9 + i % 10, i % 60),
                  extensions.at(i % 7 < 3 ? 0 : i % 5), // room 101 calls most
                  numbers.at((i * 7) % 4), QStringLiteral("00:02:%1").arg(i % 60, 2, 10, QChar('0')),
                  1 + i % 9, (1 + i % 9) * 0.45});
    }

    // Matches the exact caption, ampersand included; separators are skipped, and an unknown
    // caption gives null.
    QAction *command(QMenu *menu, const QString &caption)
    {
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->text() == caption)
                return a;
        return nullptr;
    }

    // Triggers the command and runs the report its dialog opens, as it was loaded.
    ReportRun runFrom(QAction *action, const std::function<void(TFFilitre &)> &prepare = {})
    {
        // The driver lives only for this call; the dialog opens modally inside trigger(), so its
        // handler runs there.
        ReportRun run;
        ModalDriver driver([&](QWidget *modal) {
            if (auto *dialog = qobject_cast<TFFilitre *>(modal)) {
                ++run.dialogs;
                if (prepare)
                    prepare(*dialog);
                dialog->Raporla->click(); // the text window opens, and is answered, inside
                dialog->Vazgec->click();
            } else if (auto *output = qobject_cast<TFCikti *>(modal)) {
                run.lines = output->lines();
                run.caption = output->windowTitle();
                output->accept();
            }
        });
        // trigger() returns only once every modal it opened has closed, so run is complete here.
        action->trigger();
        return run;
    }

    QDate today;
};

// Reads the numbers on the line after each line starting with " ==", dropping thousands commas, so
// "1,234.50 75" gives 1234.5 and 75. The loop stops one line early because each marker needs a
// line after it.
QList<double> grandTotals(const QStringList &lines)
{
    QList<double> numbers;
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).startsWith(" =="))
            for (const QString &n : lines.at(i + 1).split(' ', Qt::SkipEmptyParts))
                numbers << QString(n).remove(',').toDouble();
    return numbers;
}

// The count after the word Listelenen, or -1 when no line carries one.
int listed(const QStringList &lines)
{
    const QRegularExpression re(QStringLiteral("Listelenen\\s+(\\d+)"));
    for (const QString &l : lines)
        if (const auto m = re.match(l); m.hasMatch())
            return m.captured(1).toInt();
    return -1;
}

TEST_F(CallReportsTest, EveryCommandRunsItsShippedReportWithTheDatabaseTotals)
{
    QMenu *reports = window->findChild<QMenu *>("SantralRaporlar");
    ASSERT_NE(reports, nullptr);
    EXPECT_TRUE(reports->isEnabled());
    QMenu *popup = window->reportPopup();
    // Today's office calls, the set the daily office report is checked against.
    const QString offices = "TARIH = '" + today.toString("yyyy-MM-dd")
                            + "' AND ICHAT IN ('2000','2001')";
    const struct
    {
        const char *caption;
        const char *file;
        QString where;
        bool totalsReport; // its total line starts with the count
        int listed; // -1: one line per call
    } cases[] = {
        {"Iç hatlara göre gruplu görüsme listesi", "IHGGL.RPR", "1=1", false, -1},
        {"Tarihe göre gruplu görüsme listesi", "TGGGL.RPR", "1=1", false, -1},
        {"Iç hat görüsmle toplamlari listesi", "IHGTL.RPR", "1=1", true, 5},
        {"Günlük &Ofis Görüsmeleri", "GOGL.RPR", offices, false, -1},
        {"&Tüm Görüsmeler", "SGGL.RPR", "1=1", false, -1},
        {"En Çok Aranan Telefon Numaralari", "ECATN.RPR", "1=1", true, 4},
    };
    // Expected totals are units then price, and a totals report puts the count in front. For IHGTL
    // that means count, units, price. listed is fixed where the report lists groups: five
    // extensions for IHGTL, four numbers for ECATN.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        const QVariantList sums = aggregate(c.where);
        ASSERT_GT(sums.at(0).toInt(), 0);
        QList<double> expected = {sums.at(1).toDouble(), sums.at(2).toDouble()};
        if (c.totalsReport)
            expected.prepend(sums.at(0).toDouble());
        // The menu item and its pop-up twin run the same report.
        for (QMenu *menu : {reports, popup}) {
            QAction *a = command(menu, QString::fromUtf8(c.caption));
            ASSERT_NE(a, nullptr);
            const ReportRun run = runFrom(a);
            EXPECT_EQ(run.dialogs, 1);
            EXPECT_EQ(run.caption, c.file);
            const QList<double> totals = grandTotals(run.lines);
            ASSERT_EQ(totals.size(), expected.size()) << run.lines.join('\n').toStdString();
            for (int i = 0; i < totals.size(); ++i)
                EXPECT_NEAR(totals.at(i), expected.at(i), 0.006) << i;
            EXPECT_EQ(listed(run.lines), c.listed < 0 ? sums.at(0).toInt() : c.listed);
        }
    }
    // Across all twelve runs (six commands, two menus each) no message may appear, and report mode
    // must be off again.
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.join('\n').toStdString();
    EXPECT_FALSE(sdm->reportMode());
}

TEST_F(CallReportsTest, ConditionRowsNarrowTheReportAndATypedQuoteCannotWidenIt)
{
    QAction *byExtension = command(window->reportPopup(),
                                   QString::fromUtf8("Iç hatlara göre gruplu görüsme listesi"));
    ASSERT_NE(byExtension, nullptr);
    const QString from = today.addDays(-1).toString("dd.MM.yyyy");
    // Row 0 limits ICHAT to 101 through 102, and row 1 sets yesterday as the lowest TARIH.
    // Grouping moves to TARIH. The SQL below applies the same limits.
    const ReportRun narrowed = runFrom(byExtension, [&](TFFilitre &d) {
        d.TableCB[0]->setCurrentText("ICHAT");
        d.EDeger[0]->setText("101");
        d.EDegers[0]->setText("102");
        d.TableCB[1]->setCurrentText("TARIH");
        d.EDeger[1]->setText(from);
        d.GruplaE->setCurrentText("TARIH");
    });
    const QVariantList sums = aggregate("ICHAT BETWEEN '101' AND '102' AND TARIH >= '"
                                        + today.addDays(-1).toString("yyyy-MM-dd") + "'");
    EXPECT_EQ(listed(narrowed.lines), sums.at(0).toInt());
    EXPECT_NEAR(grandTotals(narrowed.lines).value(1), sums.at(2).toDouble(), 0.006);
    EXPECT_TRUE(narrowed.lines.join('\n').contains(
        QString::fromUtf8(" Koşullar : ICHAT: 101 .. 102, TARIH: ") + from));
    EXPECT_TRUE(narrowed.lines.join('\n').contains(" Grup : " + today.toString("dd.MM.yyyy")))
        << "grouped by the chosen field";

    // A typed quote in either quoting style must stay part of the value, so no call matches and
    // the table still holds all 60 rows.
    for (const QString &typed : {QString("x' OR '1'='1"), QString("x\" OR \"1\"=\"1")}) {
        const ReportRun injected = runFrom(byExtension, [&](TFFilitre &d) {
            d.TableCB[0]->setCurrentText("ARANANNO");
            d.EDeger[0]->setText(typed);
            d.EDegers[0]->setText(typed);
        });
        EXPECT_EQ(listed(injected.lines), 0) << typed.toStdString();
    }
    EXPECT_EQ(aggregate("1=1").at(0).toInt(), 60);
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.join('\n').toStdString();
}

TEST_F(CallReportsTest, RefusalsAndTheMissingFileEndBeforeTheDialog)
{
    QAction *all = command(window->reportPopup(), QString::fromUtf8("&Tüm Görüsmeler"));
    ASSERT_NE(all, nullptr);

    // A reporting password that is not typed: the prompt refuses, nothing else is said.
    ASSERT_TRUE(services->passwords.setPassword("Sistem", "Raporlama Şifresi", "gizli"));
    ui.answers = {QString("yanlis")};
    EXPECT_EQ(runFrom(all).dialogs, 0);
    EXPECT_EQ(ui.prompts.size(), 1);
    ui.answers = {QString("gizli")};
    EXPECT_EQ(runFrom(all).dialogs, 1);
    // Clearing the password keeps the later steps from being prompted.
    sdm->params().WriteParam("Sistem", "Raporlama Şifresi", "");
    ui.shown.clear();

    // Rights by report name, only when the parameter asks for them.
    sdm->params().WriteParam("Güvenlik", "Güvenlik Sistemi Devrede", "1");
    sdm->params().WriteParam("Raporlar", "Menudeki Raporlar Liste Yetkisi Ile Sinirli", "1");
    EXPECT_EQ(runFrom(all).dialogs, 0);
    EXPECT_EQ(ui.shown, QStringList{"SGGL.RPR raporunu almaya yetkili degilsiniz."});
    sdm->params().WriteParam("Raporlar", "Menudeki Raporlar Liste Yetkisi Ile Sinirli", "0");
    ui.shown.clear();

    // "Raporla" picks a file anywhere but runs the one of that name in Rpr/.
    // The folder is spelt as the program first made it ("RPR" or "Rpr").
    const QString ecatn = sdm->home().filePath("Rpr/ECATN.RPR");
    ASSERT_TRUE(QFile::remove(ecatn));
    CallReports *reports = window->findChild<CallReports *>();
    ASSERT_NE(reports, nullptr);
    EXPECT_FALSE(reports->RunReportFile("/elsewhere/ECATN.RPR").ok());
    ui.shown.clear();
    reports->run("/elsewhere/ECATN.RPR");
    EXPECT_EQ(ui.shown, QStringList{ecatn + " Dosyası Bulunamadı"});
}

TEST_F(CallReportsTest, SiteAndPersonalMenusRunTheirReports)
{
    // Both menu files are read when the window is built.
    window.reset();
    // The site menu file is named after the application and sits in the home folder. Its lines are
    // caption=file, a bare file name, and a caption with a Windows path.
    QFile site(dir.filePath(QCoreApplication::applicationName() + ".RPR"));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("Dahili Toplamlar=IHGTL.RPR\r\nESKI.RPR\r\nKlasörlü=C:\\Raporlar\\SGGL.RPR\r\n");
    site.close();
    QFile own(sdm->startup().userMenuFile);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("Benim Raporum=ECATN.RPR\n");
    own.close();
    window = std::make_unique<TFMain>(*services, ui);

    QStringList captions;
    for (QAction *a : window->reportsMenu()->actions())
        captions << (a->isSeparator() ? "-" : a->text());
    // The bare ESKI.RPR line gets an empty caption. Separators fall between the built-in command,
    // the site entries and the personal one.
    EXPECT_EQ(captions, (QStringList{"Rapor Menüsü Oluştur", "-", "Dahili Toplamlar", "",
                                     "Klasörlü", "-", "Benim Raporum"}));
    EXPECT_EQ(runFrom(command(window->reportsMenu(), "Klasörlü")).caption, "SGGL.RPR")
        << "the folder of the file part is ignored";
    EXPECT_EQ(runFrom(command(window->reportsMenu(), "Benim Raporum")).caption, "ECATN.RPR");
    ui.shown.clear();
    // The empty caption runs ESKI.RPR, which does not exist, so no dialog opens and the not-found
    // message names it under Rpr/.
    EXPECT_EQ(runFrom(command(window->reportsMenu(), "")).dialogs, 0);
    EXPECT_EQ(ui.shown, QStringList{sdm->home().filePath("Rpr/ESKI.RPR") + " Dosyası Bulunamadı"});
}

TEST_F(CallReportsTest, TheDefinitionPageSavesAndTheReportJoinsThePersonalMenu)
{
    // Starting with no personal menu file, so adding the report must create it with one entry.
    QFile::remove(sdm->startup().userMenuFile);
    QAction *totals = command(window->reportPopup(),
                              QString::fromUtf8("Iç hat görüsmle toplamlari listesi"));
    ASSERT_NE(totals, nullptr);
    QString shownTitle;
    QStringList fields;
    ModalDriver driver([&](QWidget *modal) {
        auto *d = qobject_cast<TFFilitre *>(modal);
        if (!d)
            return;
        // Panel1 shows the report's title, and TableCB[0] lists the definition's fields.
        shownTitle = d->Panel1->text();
        for (int i = 0; i < d->TableCB[0]->count(); ++i)
            fields << d->TableCB[0]->itemText(i);
        // BitBtn1 writes the personal menu entry checked after the run. On page 1, Raporla becomes
        // a save that reloads the definition and returns to page 0.
        d->BitBtn1->click();
        d->PC->setCurrentIndex(1);
        EXPECT_EQ(d->Raporla->text(), "Kayde&t");
        EXPECT_EQ(d->NRaporAdi->text(), sdm->home().filePath("Rpr/IHGTL.RPR"));
        QString text = d->MMTasarim->toPlainText();
        text.replace("GÖRÜŞME TOPLAMLARI", "KONUŞMA TOPLAMLARI");
        d->MMTasarim->setPlainText(text);
        d->Raporla->click();
        EXPECT_EQ(d->PC->currentIndex(), 0) << "the definition is loaded again";
        EXPECT_EQ(d->Panel1->text(), QString::fromUtf8("DAHİLİ HAT KONUŞMA TOPLAMLARI LİSTESİ"));
        d->Vazgec->click();
    });
    totals->trigger();
    EXPECT_EQ(shownTitle, QString::fromUtf8("DAHİLİ HAT GÖRÜŞME TOPLAMLARI LİSTESİ"));
    // Type suffixes and modifiers go, but "$" can be part of a field's name and stays.
    EXPECT_EQ(fields, (QStringList{"", "ICHAT", "KULLANICI", "TARIH", "ADET", "TOPKONTUR",
                                   "$TUTAR"}));
    QFile own(sdm->startup().userMenuFile);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    // The entry carries the title from before the edit, since it was added before the definition
    // was saved.
    EXPECT_EQ(QString::fromUtf8(own.readAll()),
              QString::fromUtf8("DAHİLİ HAT GÖRÜŞME TOPLAMLARI LİSTESİ=IHGTL.RPR\n"));
    EXPECT_EQ(ui.shown, (QStringList{"Seçtiğiniz Rapor Raporlar Menüsüne Eklendi.",
                                     "Yaptığınız Değişiklikler Kaydedildi."}));
    QFile saved(sdm->home().filePath("Rpr/IHGTL.RPR"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains("KONUŞMA TOPLAMLARI"));
}

TEST_F(CallReportsTest, TheChartOfCallsPerExtensionDraws)
{
    QAction *totals = command(window->reportPopup(),
                              QString::fromUtf8("Iç hat görüsmle toplamlari listesi"));
    ASSERT_NE(totals, nullptr);
    int charts = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *d = qobject_cast<TFFilitre *>(modal)) {
            d->setOutputKind(4); // "&5 Grafik Çiz"
            d->Raporla->click();
            d->Vazgec->click();
            return;
        }
        // The chart opens from inside the Raporla click as a modal of its own.
        auto *chart = qobject_cast<TFGrafik *>(modal);
        if (!chart)
            return;
        ++charts;
        QStringList x, y;
        for (int i = 0; i < chart->cbXFields->count(); ++i)
            x << chart->cbXFields->itemText(i);
        for (int i = 0; i < chart->cbYFields->count(); ++i)
            y << chart->cbYFields->itemText(i);
        EXPECT_EQ(x, (QStringList{"ICHAT", "KULLANICI", "TARIH"}));
        EXPECT_EQ(y, (QStringList{"ADET", "TOPKONTUR", "TUTAR"}));
        // Extensions are no dates: a pie of the five extensions' calls.
        EXPECT_TRUE(chart->isPie());
        EXPECT_EQ(chart->pointCount(), 5);
        chart->resize(900, 600);
        QApplication::processEvents(); // the chart lays itself out on the next pass
        const QImage shot = chart->GChart->grab().toImage();
        // Sampling every fourth pixel and counting distinct colours tells drawn slices from a
        // blank view.
        QSet<QRgb> colours;
        for (int py = 0; py < shot.height(); py += 4)
            for (int px = 0; px < shot.width(); px += 4)
                colours.insert(shot.pixel(px, py));
        EXPECT_GT(colours.size(), 10) << "the slices are drawn";
        // Images are saved only when SANTRAL_SCREENSHOT_DIR names a folder.
        const QString folder = qEnvironmentVariable("SANTRAL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            chart->saveImage(folder + "/calls_per_extension.png");

        chart->tcDetayOzet->setCurrentIndex(1); // "ÖZET": summed per extension
        EXPECT_EQ(chart->pointCount(), 5);
        chart->tcDetayOzet->setCurrentIndex(0);
        chart->cbXFields->setCurrentText("TARIH"); // the last call's day: bars over time
        EXPECT_TRUE(chart->isBar());
        EXPECT_EQ(chart->pointCount(), 5) << "a bar per row, days repeated or not";
        QApplication::processEvents();
        if (!folder.isEmpty())
            chart->saveImage(folder + "/last_call_per_day.png");
        chart->accept();
    });
    totals->trigger();
    EXPECT_EQ(charts, 1);
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.join('\n').toStdString();
}

// Sends a bare key press with no text straight to the widget, as arrow keys arrive.
void press(QWidget *box, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
}

TEST_F(CallReportsTest, ArrowKeysWalkDatesAndTheReportsOwnValues)
{
    QAction *all = command(window->reportPopup(), QString::fromUtf8("&Tüm Görüsmeler"));
    ASSERT_NE(all, nullptr);
    QStringList seen;
    ModalDriver driver([&](QWidget *modal) {
        auto *d = qobject_cast<TFFilitre *>(modal);
        if (!d)
            return;
        // With TARIH chosen, Up on an empty box gives yesterday with its day name beside it, Down
        // steps to today, and any other key clears the day name.
        d->TableCB[0]->setCurrentText("TARIH");
        press(d->EDeger[0], Qt::Key_Up); // empty: today, then a day back
        seen << d->EDeger[0]->text() << d->EDegerAdi[0]->text();
        press(d->EDeger[0], Qt::Key_Down);
        seen << d->EDeger[0]->text();
        press(d->EDeger[0], Qt::Key_A);
        seen << d->EDegerAdi[0]->text();

        // For ICHAT the keys walk the extensions in text order (101, 102, 2000, 2001, 201). Down
        // from 102 gives 2000, and Up twice gives 101, which BtnCopy copies into the upper box.
        d->TableCB[1]->setCurrentText("ICHAT");
        d->EDeger[1]->setText("102");
        press(d->EDeger[1], Qt::Key_Down);
        seen << d->EDeger[1]->text();
        press(d->EDeger[1], Qt::Key_Up);
        press(d->EDeger[1], Qt::Key_Up);
        seen << d->EDeger[1]->text();
        d->BtnCopy[1]->click();
        seen << d->EDegers[1]->text();
        d->Vazgec->click();
    });
    all->trigger();
    // The expected dates come from the clock, the date the arrow keys start from.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(seen, (QStringList{today.addDays(-1).toString("dd.MM.yyyy"),
                                 today.addDays(-1).toString("dd.MM.yyyy") + " "
                                     + ReportFilter::dayName(today.addDays(-1)),
                                 today.toString("dd.MM.yyyy"), "", "2000", "101", "101"}));
}

TEST_F(CallReportsTest, ThePersonalMenuEditorLoadsAndSavesItsFile)
{
    QFile::remove(sdm->startup().userMenuFile);
    {
        // The editor reports the missing file as it shows. BtnPost saves the text, and the second
        // editor reads it back with a trailing newline.
        TFRaporM editor(sdm->startup().userMenuFile, sdm->messages());
        editor.show();
        EXPECT_EQ(ui.shown,
                  QStringList{"Konfig Dosyası Bulunamıyor : " + sdm->startup().userMenuFile});
        editor.MM->setPlainText("Aylık Liste=SGGL.RPR");
        editor.findChild<QPushButton *>("BtnPost")->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    ui.shown.clear();
    // A second editor on the file just made finds it, so nothing is shown, and it loads the saved
    // line.
    TFRaporM again(sdm->startup().userMenuFile, sdm->messages());
    again.show();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(again.MM->toPlainText(), "Aylık Liste=SGGL.RPR\n");
}

TEST_F(CallReportsTest, TheRightsOfAReportNeedTheSystemPassword)
{
    QAction *all = command(window->reportPopup(), QString::fromUtf8("&Tüm Görüsmeler"));
    ASSERT_NE(all, nullptr);
    // SpeedButton1 asks for the system password. A wrong one gives the no-rights message and no
    // screen; the right one opens the rights screen for the current report.
    ASSERT_TRUE(services->passwords.setPassword("Sistem", "Sistem Şifresi", "kok"));
    QStringList screens;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *d = qobject_cast<TFFilitre *>(modal)) {
            ui.answers = {QString("yanlis")};
            d->SpeedButton1->click(); // refused: no screen
            ui.answers = {QString("kok")};
            d->SpeedButton1->click();
            d->Vazgec->click();
        } else if (auto *rights = qobject_cast<TFYetkiTDev *>(modal)) {
            screens << rights->windowTitle() + "|" + rights->ListTitle;
            rights->reject();
        }
    });
    all->trigger();
    // Exactly one rights screen opened, titled for SGGL.RPR.
    EXPECT_EQ(screens, QStringList{"Yetki Tanımlama|SGGL.RPR Yetkileri"});
    EXPECT_TRUE(ui.shown.contains("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
