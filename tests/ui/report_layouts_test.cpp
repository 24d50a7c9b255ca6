// The banded layouts on screen: output kind "Ekran II" from the report dialog on a real
// call query, the designer, and layouts damaged by hand.
#include "ui/ModalDriver.h"
#include "ui/ScriptedWidgets.h"
#include "support/SessionState.h"
#include "support/TestDatabase.h"

#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdAdo.h"
#include "forms/ui/TFStdDev.h"
#include "reports/ReportDestination.h"
#include "reports/ShippedReports.h"
#include "reports/layout/LayoutData.h"
#include "reports/layout/LayoutFiles.h"
#include "reports/layout/LayoutXml.h"
#include "reports/layout/NamedLayoutOutput.h"
#include "reports/ui/LayoutPainter.h"
#include "reports/ui/ReportServices.h"
#include "reports/ui/TFFilitre.h"
#include "data/ui/TFLCSecim.h"
#include "reports/layout/ReportCatalogue.h"
#include "reports/ui/TFLayoutDesigner.h"
#include "reports/ui/TFRPFSec.h"
#include "reports/ui/TFRSor.h"
#include "reports/ui/TFRaporSec.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The text of a PDF, laid out as on the page, through poppler's pdftotext.
QString pdfText(const QString &pdf)
{
    // With "-" the text goes to standard output; if the tool cannot start or runs past the 60 s
    // wait, the result is empty.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What a print preview shows, painted into `pdf` and read back; nothing for another window.
std::optional<QString> previewText(QWidget *modal, const QString &pdf)
{
    // Any other modal yields nullopt, so callers can handle it in an else branch.
    auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
    if (!preview)
        return std::nullopt;
    // Re-emitting paintRequested on a PDF printer paints the previewed pages into the file; the
    // reject then closes the modal so the call that opened it returns.
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(pdf);
    emit preview->paintRequested(preview->printer());
    preview->reject();
    return pdfText(pdf);
}

// Formats a total as the tests search for it in the PDF text: two decimals and no group separator,
// e.g. 13.5 becomes "13.50"; the decimal mark follows the default locale.
QString money(double v)
{
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(v, 'f', 2);
}

class ReportLayoutsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure in the base setup stops here, so no TFSDM is started on a broken
        // database.
        if (HasFatalFailure())
            return;
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        ASSERT_TRUE(sdm->start());
        passwords = std::make_unique<SystemPasswords>(sdm->params(), sdm->messages());
        // The level is read through a lambda on each call, so a later changeLogin changing the
        // level takes effect, as the catalogue test relies on.
        permissions = std::make_unique<FormPermissions>(sdm->sql(), sdm->params(),
            sdm->messages(), sdm->home(), [this] { return sdm->userLevel(); });
        services = std::make_unique<ReportServices>(ReportServices { *sdm, *passwords, *permissions });
        ShippedReports::installMissing(sdm->home());
        const QDate day = sdm->ProgramDate();
        // Two extensions are made whose users, "Oda 101" and "Oda 102", show up in printed output.
        // In the 70 calls below, i < 30 goes to 101, and FIYAT is (1 + i % 5) * 0.45, e.g. 0.45
        // for i = 0 and 2.25 for i = 4. ARANANNO is zero-padded, so i = 69 gives 02125550069.
        for (const char *ext : { "101", "102" })
            t->exec("INSERT INTO ICHAT (KODU, YERI, KULLANICI) VALUES (?, ?, ?)",
                { QString(ext), QString(ext), QStringLiteral("Oda ") + ext });
        // Enough calls for a second page, room 101 first.
        for (int i = 0; i < 70; ++i)
            t->exec("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, SURE, KONTUR, FIYAT) "
                    "VALUES (?,?,?,?,?,?,?)",
                { day, QTime(8 + i % 12, i % 60), i < 30 ? QStringLiteral("101") : QStringLiteral("102"),
                    QStringLiteral("0212555%1").arg(i, 4, 10, QLatin1Char('0')),
                    QStringLiteral("00:01:%1").arg(i % 60, 2, 10, QLatin1Char('0')), 1 + i % 5,
                    (1 + i % 5) * 0.45 });
        // Messages raised while seeding are dropped, so each test sees only those from its own
        // actions.
        ui.shown.clear();
    }

    // The built-in layout with one text more in its master band, saved as <folder>/<name>.
    void saveLayoutShowing(const QString &text, const QString &name,
        const QString &folder = QStringLiteral("FR3"))
    {
        // The extra object goes into MasterData1, so its text prints once per data row.
        ReportLayout layout = LayoutFiles::builtIn();
        LayoutObject shown;
        shown.name = QStringLiteral("Goster");
        shown.geometry = QRectF(0, 2, 300, 16);
        shown.text = text;
        layout.findBand(QStringLiteral("MasterData1"))->objects << shown;
        // ensureFolder's result is the folder path the file name is joined to.
        ASSERT_TRUE(LayoutXml::save(layout,
            sdm->home().ensureFolder(folder) + QLatin1Char('/') + name));
    }
    double sum(const QString &where)
    {
        // The condition is pasted into the SQL as given; callers pass fixed conditions, "1=1" for
        // every row.
        return t->scalar("SELECT SUM(FIYAT) FROM SANTRAL WHERE " + where).toDouble();
    }

    // ui is declared before sdm, which keeps a pointer to it, so it is destroyed after sdm;
    // services, holding references to the three objects above it, goes first.
    ScriptedWidgets ui;
    std::unique_ptr<TFSDM> sdm;
    std::unique_ptr<SystemPasswords> passwords;
    std::unique_ptr<FormPermissions> permissions;
    std::unique_ptr<ReportServices> services;
};

TEST_P(ReportLayoutsTest, EkranIIPreviewsTheTemplatesColumnsGroupsAndTotalsAndKeepsTheLayout)
{
    TFFilitre dialog(*services);
    dialog.setReportName(QStringLiteral("IHGGL.RPR"));
    ASSERT_TRUE(dialog.loadDefinition());
    dialog.setOutputKind(OutputKind::AutomaticLayout);
    // The user code set here is the one the page is expected to print as "Yetkili:AYSE".
    changeLogin(*sdm, [&](LoginState &s) { s.userCode = QStringLiteral("AYSE"); });

    const QString pdf = t->homePath() + QStringLiteral("/onizleme.pdf");
    int previews = 0;
    QString caption;
    // The driver is called for each modal window that opens; only a print preview is counted and
    // painted to the PDF.
    ModalDriver driver([&](QWidget *modal) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
        if (!preview)
            return;
        ++previews;
        caption = preview->windowTitle();
        // What the preview shows, painted once more into a file.
        QPrinter *printer = preview->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        emit preview->paintRequested(printer);
        preview->reject();
    });
    // runReport returns only after the driver has rejected the preview.
    dialog.runReport();
    EXPECT_EQ(previews, 1);
    // ui.shown collects messages shown to the user; the report must run without any.
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.join('\n').toStdString();
    EXPECT_EQ(caption, QString::fromUtf8("DAHİLİ HATLARA GÖRE GÖRÜŞME LİSTESİ"));

    // The layout is kept under the definition's name, columns and group as the template.
    const Result<ReportLayout> kept
        = LayoutXml::load(sdm->home().filePath(QStringLiteral("FR3/IHGGL.FR3")));
    ASSERT_TRUE(kept) << kept.error().toStdString();
    QStringList captions;
    for (const LayoutObject &o : kept->findBand(QStringLiteral("Header1"))->objects)
        captions << o.text;
    EXPECT_EQ(captions, (QStringList { "Dahili", "Kullanıcı", "Tarih", "Saat", "Aranan No",
                            "Süre", "Kontür", "Tutar" }));
    // Grouping on the ICHAT column makes one group per extension, which the totals check below
    // relies on.
    EXPECT_EQ(kept->findBand(QStringLiteral("GroupHeader1"))->condition,
        QStringLiteral("frDB.\"ICHAT\""));
    EXPECT_EQ(kept->findBand(QStringLiteral("Footer1"))->objects.size(), 2);

    const QString text = pdfText(pdf);
    // Setting SANTRAL_KEEP_PDF copies the PDF to that path for inspection; the copy does not
    // overwrite a file already there.
    if (qEnvironmentVariableIsSet("SANTRAL_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("SANTRAL_KEEP_PDF"));
    ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing from " << pdf.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("DAHİLİ HATLARA GÖRE GÖRÜŞME LİSTESİ")));
    for (const char *c : { "Dahili", "Kullanıcı", "Aranan No", "Kontür", "Tutar" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(c))) << c;
    EXPECT_TRUE(text.contains(QStringLiteral("Oda 101")));
    EXPECT_TRUE(text.contains(QStringLiteral("Yetkili:AYSE")));
    // SURE holds a duration such as 00:01:05; a date text in its place would mean it was printed
    // as a day.
    EXPECT_FALSE(text.contains(QStringLiteral("01.01.2000"))) << "a duration is not a day";
    // The number of the last seeded call, i = 69, so the output reaches the end of the data.
    EXPECT_TRUE(text.contains(QStringLiteral("02125550069")));
    // The group totals of each extension, then the grand total, in that order.
    const qsizetype first = text.indexOf(money(sum(QStringLiteral("ICHAT = '101'"))));
    const qsizetype second = text.indexOf(money(sum(QStringLiteral("ICHAT = '102'"))), first);
    const qsizetype all = text.indexOf(money(sum(QStringLiteral("1=1"))), second);
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_GT(second, first);
    EXPECT_GT(all, second);
    // pdftotext separates pages with a form feed, so finding one shows the 70 rows took more than
    // one page.
    EXPECT_TRUE(text.contains(QChar(0x0C))) << "more than one page";
}

TEST_P(ReportLayoutsTest, FastReport3RunsTheBoundLayoutByName)
{
    // The name matches the definition IHGTL.RPR that the dialog runs; each checked text below
    // joins an ICHAT value and the [LINE#] value with a space.
    saveLayoutShowing(QStringLiteral("[frDB.\"ICHAT\"] [LINE#]"), QStringLiteral("IHGTL.FR3"));

    TFFilitre dialog(*services);
    dialog.setReportName(QStringLiteral("IHGTL.RPR"));
    ASSERT_TRUE(dialog.loadDefinition());
    dialog.setOutputKind(OutputKind::FastReport3);
    QStringList shown;
    ModalDriver driver([&](QWidget *modal) {
        if (const auto text = previewText(modal, t->homePath() + QStringLiteral("/fr3.pdf")))
            shown << *text;
    });
    dialog.runReport();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.join('\n').toStdString();
    const QString &text = shown.first();
    EXPECT_TRUE(text.contains(QStringLiteral("101 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("102 2"))) << text.toStdString();
}

// A table screen's list printed as "&6-Fast Report 3": the list template's own layout, found
// by the template's name, on the list's rows.
TEST_P(ReportLayoutsTest, ATableScreensListRunsItsTemplatesOwnLayout)
{
    // Two tariff rows for the list, whose printed country and code the test looks for.
    t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES ('FRANSA','33',2)");
    t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES ('ALMANYA','49',1.5)");
    TFStdAdo screen(*sdm);
    screen.tDBG().eTableName = QStringLiteral("TELTARIFE");
    screen.setObjectName(QStringLiteral("FTELTARIFE"));
    screen.setWindowTitle(QStringLiteral("Tarifeler"));
    screen.show();

    // The layout is saved under the name that layoutNameOf gives for the screen's list template,
    // which is where the list output looks for it.
    saveLayoutShowing(QStringLiteral("[frDB.\"ULKE\"] [frDB.\"ULKEKODU\"]"),
        NamedLayoutOutput::layoutNameOf(screen.templateBase() + ".Lst"));

    changeStartup(*sdm, [&](StartupSettings &v) { v.listOutputKind = OutputKind::Xml; });
    QStringList shown;
    // The driver answers each modal in turn: a preview is read, a question box is answered Yes,
    // and a window with a "Raporla" button is run.
    ModalDriver driver([&](QWidget *modal) {
        if (const auto text = previewText(modal, t->homePath() + QStringLiteral("/list.pdf")))
            shown << *text;
        else if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Yes)->click();
        else if (auto *run = modal->findChild<QPushButton *>(QStringLiteral("Raporla")))
            run->click();
    });
    screen.ReportClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.join('\n').toStdString();
    const QString &text = shown.first();
    EXPECT_TRUE(text.contains(QStringLiteral("FRANSA 33"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ALMANYA 49"))) << text.toStdString();
}

// A screen's print command opens the catalogue of its own layouts: one preview for each
// selected record, that record in "frDB".
TEST_P(ReportLayoutsTest, AScreensPrintCommandShowsItsLayoutForEachSelectedRecord)
{
    // Its object name FIchat names the folder RPRTSR/FIchat where the "Kart" layout is saved
    // below.
    class TFIchat : public TFStdDev
    {
    public:
        explicit TFIchat(TFSDM &sdm) : TFStdDev(sdm)
        {
            setObjectName(QStringLiteral("FIchat"));
            setWindowTitle(QStringLiteral("Dahililer"));
            tDBG().eTableName = QStringLiteral("ICHAT");
            tDBG().eOrder = QStringLiteral("KODU");
            addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"));
            addColumn(QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı"));
        }
    };
    // KULLANICI comes from each selected record, and TOPLAM from the screen's balance query.
    saveLayoutShowing(QStringLiteral("Kart [frDB.\"KULLANICI\"] [frDB4.\"TOPLAM\"]"),
        QStringLiteral("Kart"), QStringLiteral("RPRTSR/FIchat"));
    TFIchat screen(*sdm);
    // The screen's balance query is the layouts' "frDB4".
    auto *balance = new TDDSet(&sdm->DB(), sdm->ui(), &screen);
    balance->setObjectName(QStringLiteral("QBAKIYE"));
    balance->setCommandText(QStringLiteral("SELECT SUM(FIYAT) AS TOPLAM FROM SANTRAL"));
    ASSERT_TRUE(balance->Open());
    screen.show();
    ASSERT_EQ(screen.tDBG().RecordCount(), 2);
    // Both rows are selected, so two previews are expected.
    screen.DBG()->selectAll();

    QStringList shown;
    bool catalogueOpened = false;
    ModalDriver driver([&](QWidget *modal) {
        // "Kart" is the only layout in the folder, so it is the selected one; showReports runs the
        // previews and then the catalogue is closed.
        if (auto *catalogue = qobject_cast<TFRaporSec *>(modal)) {
            catalogueOpened = true;
            EXPECT_EQ(catalogue->selectedFile(), QStringLiteral("Kart"));
            catalogue->showReports();
            catalogue->reject();
        } else if (const auto text = previewText(modal, t->homePath() + QStringLiteral("/kart.pdf"))) {
            shown << *text;
        }
    });
    screen.action(QStringLiteral("AYazdir"))->trigger();
    EXPECT_TRUE(catalogueOpened);
    ASSERT_EQ(shown.size(), 2);
    // The total is formatted with QString::number's default format, as it is expected to print.
    const QString total = QString::number(sum(QStringLiteral("1=1")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Kart Oda 101 ") + total)) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Kart Oda 102 ") + total)) << shown[1].toStdString();
}

TEST_P(ReportLayoutsTest, DesignOnTheReportDialogMakesTheMissingLayoutAndOpensIt)
{
    TFFilitre dialog(*services);
    dialog.setReportName(QStringLiteral("IHGGL.RPR"));
    ASSERT_TRUE(dialog.loadDefinition());
    QString designed;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *designer = qobject_cast<TFLayoutDesigner *>(modal)) {
            designed = designer->windowTitle();
            designer->reject();
        }
    });
    // With no FR3/IHGGL.FR3 yet, the built-in layout is written there, a message is shown, and the
    // designer opens on the new file.
    dialog.designLayout();
    EXPECT_EQ(designed, QString::fromUtf8("Rapor Tasarımı - IHGGL.FR3"));
    EXPECT_EQ(ui.shown, QStringList { QString::fromUtf8(
                            "Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...") });
    const Result<ReportLayout> made
        = LayoutXml::load(sdm->home().filePath(QStringLiteral("FR3/IHGGL.FR3")));
    ASSERT_TRUE(made);
    // The created file holds exactly the built-in layout.
    EXPECT_EQ(*made, LayoutFiles::builtIn());

    // A layout damaged by hand is named in the error, and nothing opens.
    QFile damaged(sdm->home().filePath(QStringLiteral("FR3/IHGGL.FR3")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An unclosed document with a height of "-" cannot be read back as a layout.
    damaged.write("<RaporTasarimi><Sayfa><Bant Tur=\"MasterData\" Yukseklik=\"-\"/>");
    damaged.close();
    designed.clear();
    ui.shown.clear();
    // This time the designer must not open, and the single message must name the damaged file.
    dialog.designLayout();
    EXPECT_TRUE(designed.isEmpty());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(ui.shown[0].contains(QString::fromUtf8("IHGGL.FR3 rapor tasarımı bozuk")))
        << ui.shown[0].toStdString();
}

INSTANTIATE_ENGINES(ReportLayoutsTest);

// Presses, drags and releases the left button on the designer's page, in report units.
void drag(QGraphicsView *view, QPointF from, QPointF to)
{
    // Mouse events go to the viewport, which is the widget a QGraphicsView takes them on; the
    // scene points are mapped to viewport pixels first.
    QWidget *port = view->viewport();
    auto send = [port](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, port->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(port, &e);
    };
    const QPoint a = view->mapFromScene(from);
    const QPoint b = view->mapFromScene(to);
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    // Four moves with the left button held make the scene see a drag; at step 4 the move lands on
    // the release point.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, a + (b - a) * step / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

// Where an object lies in the scene (its band's place added).
QRectF sceneRectOf(QGraphicsView *view, const QString &name)
{
    // Designer items carry their object name in data(0); an empty rect means no such item, which
    // the callers test with isEmpty.
    for (QGraphicsItem *item : view->scene()->items())
        if (item->data(0).toString() == name)
            return item->sceneBoundingRect();
    return {};
}

// The designer on the built-in layout saved as a file of its own.
class LayoutDesignerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture works on its own copy of the built-in layout in a temporary folder.
        ASSERT_TRUE(LayoutXml::save(LayoutFiles::builtIn(), path));
        ASSERT_TRUE(designer.open(path));
        designer.resize(1600, 1000);
        designer.show();
        // Pending events are processed so the view is laid out before scene points are mapped to
        // pixels.
        QApplication::processEvents();
    }

    // Members are initialised in declaration order: dir before path, which is built from it, and
    // ui, then messages, before the designer that uses them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deneme.FR3"));
    ScriptedUserInterface ui;
    Messages messages { &ui };
    TFLayoutDesigner designer { messages };
};

TEST_F(LayoutDesignerTest, EveryChangeSurvivesSavingAndReopening)
{
    QGraphicsView *view = designer.view();

    // Move "Kosullar" with the mouse, and make "Memo1" smaller by its corner.
    const QRectF kosullar = sceneRectOf(view, QStringLiteral("Kosullar"));
    ASSERT_FALSE(kosullar.isEmpty());
    // The drag moves Kosullar 40 units across and 2 down; its geometry is then expected near x 40
    // and y 4, within 2 units.
    drag(view, kosullar.topLeft() + QPointF(20, 8), kosullar.topLeft() + QPointF(60, 10));
    const QRectF memo = sceneRectOf(view, QStringLiteral("Memo1"));
    // Dragging the bottom-right corner 300 left and 4 up shrinks Memo1 to about 718 - 300 wide and
    // 22 high while its top-left stays at 0,0.
    drag(view, memo.bottomRight() - QPointF(2, 2), memo.bottomRight() - QPointF(302, 6));
    const ReportLayout &l = designer.layout();
    const QRectF moved = l.findObject(QStringLiteral("Kosullar"))->geometry;
    EXPECT_NEAR(moved.x(), 40, 2);
    EXPECT_NEAR(moved.y(), 4, 2);
    const QRectF resized = l.findObject(QStringLiteral("Memo1"))->geometry;
    EXPECT_EQ(resized.topLeft(), QPointF(0, 0));
    EXPECT_NEAR(resized.width(), 718 - 300, 2);
    EXPECT_NEAR(resized.height(), 22, 2);

    // Text and properties of an object through its panel.
    ASSERT_TRUE(designer.selectObject(QStringLiteral("Memo1")));
    // The panel's editors act directly on the selected object; these changes must survive saving.
    designer.findChild<QPlainTextEdit *>(QStringLiteral("MMetin"))->setPlainText(
        QStringLiteral("Çağrı Listesi [Date]"));
    designer.findChild<QCheckBox *>(QStringLiteral("CBItalik"))->setChecked(true);

    // An object and a band added, another object and band removed.
    ASSERT_TRUE(designer.selectBand(QStringLiteral("Footer1")));
    // The new text object goes into the selected band, named Memo2 as the next free MemoN; the
    // check after saving confirms its band.
    designer.addObject(LayoutObjectKind::Text);
    const QString added = designer.selectedObject();
    EXPECT_EQ(added, QStringLiteral("Memo2"));
    designer.addBand(BandKind::DetailData);
    ASSERT_TRUE(designer.selectObject(QStringLiteral("Tarih")));
    designer.removeSelected();
    ASSERT_TRUE(designer.selectBand(QStringLiteral("GroupFooter1")));
    designer.removeSelected();
    // CBYatay turns the page to landscape, which is checked through pages[0].landscape after
    // saving.
    designer.findChild<QCheckBox *>(QStringLiteral("CBYatay"))->setChecked(true);
    EXPECT_TRUE(designer.isModified());

    // Saving clears the modified flag and must show no message.
    designer.findChild<QPushButton *>(QStringLiteral("BtnKaydet"))->click();
    EXPECT_FALSE(designer.isModified());
    EXPECT_TRUE(ui.shown.isEmpty());

    const Result<ReportLayout> saved = LayoutXml::load(path);
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(*saved, designer.layout());
    EXPECT_EQ(saved->findObject(QStringLiteral("Kosullar"))->geometry, moved);
    EXPECT_EQ(saved->findObject(QStringLiteral("Memo1"))->geometry, resized);
    EXPECT_EQ(saved->findObject(QStringLiteral("Memo1"))->text, QStringLiteral("Çağrı Listesi [Date]"));
    EXPECT_TRUE(saved->findObject(QStringLiteral("Memo1"))->italic);
    EXPECT_EQ(saved->bandOf(added)->name, QStringLiteral("Footer1"));
    ASSERT_TRUE(saved->findBand(QStringLiteral("DetailData1")));
    EXPECT_EQ(saved->findBand(QStringLiteral("DetailData1"))->dataset, QStringLiteral("frDB2"));
    EXPECT_FALSE(saved->findObject(QStringLiteral("Tarih")));
    EXPECT_FALSE(saved->findBand(QStringLiteral("GroupFooter1")));
    EXPECT_TRUE(saved->pages[0].landscape);

    // Opened again, the designer shows the saved layout as it was left.
    TFLayoutDesigner again(messages);
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.layout(), *saved);
    // The added object is drawn again in a fresh designer, not only kept in the data.
    EXPECT_FALSE(sceneRectOf(again.view(), added).isEmpty());
}

// Zooming draws the page larger without changing the layout: a drag still moves an object
// by layout units.
TEST_F(LayoutDesignerTest, ZoomScalesThePageNotTheLayout)
{
    QGraphicsView *view = designer.view();
    auto *zoom = designer.findChild<QComboBox *>(QStringLiteral("CBYakinlik"));
    ASSERT_NE(zoom, nullptr);
    // At %200 a distance of 100 scene units covers 200 pixels, as the next check requires.
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("%200")));
    QApplication::processEvents();
    EXPECT_EQ(view->mapFromScene(QPointF(100, 0)).x() - view->mapFromScene(QPointF(0, 0)).x(), 200);

    const QRectF before = designer.layout().findObject(QStringLiteral("Kosullar"))->geometry;
    const QRectF kosullar = sceneRectOf(view, QStringLiteral("Kosullar"));
    // drag() works in scene units, so at double zoom this is still a 40-unit move even though the
    // mouse travels 80 pixels.
    drag(view, kosullar.topLeft() + QPointF(20, 8), kosullar.topLeft() + QPointF(60, 8));
    const QRectF after = designer.layout().findObject(QStringLiteral("Kosullar"))->geometry;
    EXPECT_NEAR(after.x() - before.x(), 40, 2);
    EXPECT_EQ(after.size(), before.size());
}

// "Geri Al" takes the changes back one by one, down to the layout as it was opened.
TEST_F(LayoutDesignerTest, UndoTakesTheChangesBackOneByOne)
{
    const ReportLayout opened = designer.layout();
    // undo() returns false when there is no change to take back.
    EXPECT_FALSE(designer.undo()) << "nothing to take back yet";

    QGraphicsView *view = designer.view();
    const QRectF kosullar = sceneRectOf(view, QStringLiteral("Kosullar"));
    drag(view, kosullar.topLeft() + QPointF(20, 8), kosullar.topLeft() + QPointF(60, 8));
    const ReportLayout moved = designer.layout();
    ASSERT_NE(moved, opened);
    ASSERT_TRUE(designer.selectObject(QStringLiteral("Tarih")));
    designer.removeSelected();
    ASSERT_EQ(designer.layout().findObject(QStringLiteral("Tarih")), nullptr);

    // One click undoes only the last change: Tarih comes back, and the move stays.
    designer.findChild<QPushButton *>(QStringLiteral("BtnGeriAl"))->click();
    EXPECT_NE(designer.layout().findObject(QStringLiteral("Tarih")), nullptr);
    EXPECT_EQ(designer.layout(), moved);
    EXPECT_FALSE(sceneRectOf(view, QStringLiteral("Tarih")).isEmpty()) << "drawn again";
    // Undoing everything restores the layout as opened, yet the designer still reports itself as
    // modified.
    while (designer.undo()) { }
    EXPECT_EQ(designer.layout(), opened);
    EXPECT_TRUE(designer.isModified());
}

TEST(LayoutDesigner, ADamagedFileIsRefusedWithItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bozuk.FR3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the first 700 bytes of the written XML are kept, which leaves an unfinished document.
    f.write(LayoutXml::write(LayoutFiles::builtIn()).left(700));
    f.close();
    ScriptedUserInterface ui;
    Messages messages(&ui);
    TFLayoutDesigner designer(messages);
    const Status s = designer.open(path);
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.error().startsWith(path + QString::fromUtf8(" rapor tasarımı bozuk")))
        << s.error().toStdString();
}

// The designer draws its objects as they print: a frame in the object's ink, a picture
// kept in proportion in a box wider than it, word-wrapped text from the top on the right.
TEST(LayoutDesigner, ObjectsLookAsTheyPrint)
{
    // A 40x20 picture whose left half is red and right half blue, placed in a 120x30 box, so
    // keeping its proportion leaves part of the box uncovered.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            logo.setPixelColor(x, y, Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && logo.save(&buffer, "PNG"));

    LayoutBand band;
    band.kind = BandKind::ReportTitle;
    band.name = QStringLiteral("ReportTitle1");
    band.height = 130;
    const auto object = [](LayoutObjectKind kind, const char *name, QRectF geometry) {
        LayoutObject o;
        o.kind = kind;
        o.name = QString::fromLatin1(name);
        o.geometry = geometry;
        return o;
    };
    LayoutObject framed = object(LayoutObjectKind::Text, "Cerceve", QRectF(10, 10, 100, 24));
    framed.text = QStringLiteral("Toplam");
    framed.frame = true;
    framed.color = QStringLiteral("#800000");
    framed.wordWrap = false;
    LayoutObject picture = object(LayoutObjectKind::Picture, "Logo", QRectF(130, 10, 120, 30));
    picture.picture = png;
    LayoutObject wrapped = object(LayoutObjectKind::Text, "Not", QRectF(10, 50, 150, 70));
    wrapped.text = QStringLiteral("Odadan yapılan görüşmeler gün sonunda folyoya aktarılır");
    wrapped.align = LayoutAlign::Right;
    band.objects = { framed, picture, wrapped };
    LayoutPage page;
    page.leftMargin = page.topMargin = 0; // the sheet and the band share their origin
    page.bands << band;
    ReportLayout layout;
    layout.pages << page;

    // On paper, through the layout pass and the painter every print goes through.
    const LayoutData none;
    // A report title needs no data, so an empty LayoutData is enough for the pass.
    const Result<PreparedReport> prepared = LayoutEngine(layout, none).prepare();
    ASSERT_TRUE(prepared) << prepared.error().toStdString();
    ASSERT_FALSE(prepared->pages.isEmpty());
    QImage printed(800, 400, QImage::Format_ARGB32);
    printed.fill(Qt::white);
    {
        QPainter painter(&printed);
        // Scale 1.0 draws one layout unit per pixel, which the pixel-by-pixel comparison with the
        // designer relies on.
        LayoutPainter::paintPage(painter, prepared->pages.first(), 1.0);
    }

    // In the designer, nothing selected.
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    Messages messages(&ui);
    TFLayoutDesigner designer(messages);
    designer.setLayout(layout, dir.filePath(QStringLiteral("Deneme.FR3")));
    designer.show();
    QApplication::processEvents();
    QGraphicsScene *scene = designer.view()->scene();
    // Cleared so no selection outline appears in the designer's image.
    scene->clearSelection();
    const QRectF area = scene->sceneRect();
    QImage shown(area.size().toSize(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        // The scene rect is rendered at the image's origin, so image coordinates are scene
        // coordinates minus area.topLeft().
        scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    }

    for (const PreparedObject &p : prepared->pages.first().objects) {
        SCOPED_TRACE(p.object.name.toStdString());
        QGraphicsItem *item = nullptr;
        for (QGraphicsItem *i : scene->items())
            if (i->data(0).toString() == p.object.name)
                item = i;
        ASSERT_NE(item, nullptr);
        // The object's own size is mapped from item to scene and then to image coordinates, giving
        // where it is drawn on screen.
        const QRectF box = item->mapRectToScene(
            QRectF(QPointF(0, 0), p.object.geometry.size())).translated(-area.topLeft());
        // A frame lies on the box's edge, the right and lower one just outside; an object
        // without one is compared inside the outline the designer draws for it.
        const QRect compared = p.object.frame
            ? QRect(0, 0, int(box.width()) + 1, int(box.height()) + 1)
            : QRect(1, 1, int(box.width()) - 1, int(box.height()) - 1);
        int differing = 0;
        QPoint first;
        for (int y = compared.top(); y <= compared.bottom(); ++y)
            for (int x = compared.left(); x <= compared.right(); ++x) {
                // Since the margins are zero, a paper pixel is the object's geometry plus the
                // offset; the screen pixel is the drawn box plus the same offset.
                const QPoint onPaper = p.object.geometry.topLeft().toPoint() + QPoint(x, y);
                const QPoint onScreen = box.topLeft().toPoint() + QPoint(x, y);
                // Every differing pixel is counted, and the offset of the first is kept for the
                // failure message.
                if (printed.pixel(onPaper) != shown.pixel(onScreen) && differing++ == 0)
                    first = QPoint(x, y);
            }
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}

// Every page of a prepared layout on paper: the PDF holds the texts where the pass put
// them, one sheet per page, landscape where the page is.
TEST(LayoutPdf, PagesKeepTheirTextsAndOrientation)
{
    PreparedReport report;
    // A portrait and then a landscape page in A4 millimetres, each with one white text on a dark
    // fill.
    for (bool landscape : { false, true }) {
        PreparedPage page;
        page.landscape = landscape;
        page.widthMm = landscape ? 297 : 210;
        page.heightMm = landscape ? 210 : 297;
        PreparedObject o;
        o.object.geometry = QRectF(40, 40, 400, 20);
        o.object.fillColor = QStringLiteral("#800000");
        o.object.color = QStringLiteral("#ffffff");
        o.text = landscape ? QStringLiteral("Yatay sayfa") : QStringLiteral("Dikey sayfa");
        page.objects << o;
        report.pages << page;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(LayoutPainter::writePdf(pdf, report));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    info.waitForFinished(60000);
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo's "Pages:" line must report two sheets.
    EXPECT_TRUE(details.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
    const QString text = pdfText(pdf);
    // The portrait page's text comes first in the PDF text, so the pages keep their order.
    EXPECT_LT(text.indexOf(QStringLiteral("Dikey sayfa")), text.indexOf(QStringLiteral("Yatay sayfa")));
    EXPECT_GE(text.indexOf(QStringLiteral("Dikey sayfa")), 0);
}

// The catalogue of a screen's own layouts: each selected record its own preview, copies
// numbered, deleting asked and moved aside, the design buttons kept from low levels.
TEST_P(ReportLayoutsTest, TheScreenCatalogueShowsOnePreviewPerSelectedRecord)
{
    ReportLayout layout = LayoutFiles::builtIn();
    LayoutObject room;
    room.name = QStringLiteral("Oda");
    room.geometry = QRectF(0, 2, 300, 16);
    room.text = QStringLiteral("Oda [frDB.\"KODU\"]");
    layout.findBand(QStringLiteral("MasterData1"))->objects << room;
    // The folder is created if missing, and the "Oda Kartı" layout is saved into it.
    const QString folder = sdm->home().ensureFolder(QStringLiteral("RPRTSR/TFIchat"));
    ASSERT_TRUE(LayoutXml::save(layout, folder + QStringLiteral("/Oda Kartı")));

    // At level 5 the design panel shows; at level 4, further down, it is hidden.
    changeLogin(*sdm, [&](LoginState &s) { s.level = 5; });
    CatalogueRecords records;
    // Rows 0 and 1 are selected, and each row gets an frDB dataset with one KODU value, 101 or
    // 102, so two previews are expected.
    records.selectedRows = [] { return QList<int> { 0, 1 }; };
    records.dataFor = [](int row) {
        LayoutData data;
        data.bind(QStringLiteral("frDB"), std::make_shared<LayoutDataset>(
            QStringList { QStringLiteral("KODU") },
            QList<QVariantList> { { row == 0 ? QStringLiteral("101") : QStringLiteral("102") } }));
        return data;
    };
    TFRaporSec catalogue(*sdm, *permissions, *passwords, folder, records);
    EXPECT_FALSE(catalogue.DesignPanel->isHidden());
    EXPECT_EQ(catalogue.selectedFile(), QString::fromUtf8("Oda Kartı"));

    QStringList shown;
    ModalDriver driver([&](QWidget *modal) {
        if (const auto text = previewText(modal, t->homePath() + QStringLiteral("/kart.pdf")))
            shown << *text;
    });
    catalogue.showReports();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Oda 101")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Oda 102")));

    // The catalogue is refreshed onto the original between the two copies, so both copies come
    // from it and are numbered Kopya 1 and Kopya 2; the selection moves to the newest.
    catalogue.copyReport();
    catalogue.refresh(QString::fromUtf8("Oda Kartı"));
    catalogue.copyReport();
    EXPECT_EQ(ReportCatalogue(folder).files(),
        (QStringList { "Oda Kartı", "Oda Kartı Kopya 1", "Oda Kartı Kopya 2" }));
    EXPECT_EQ(catalogue.selectedFile(), QString::fromUtf8("Oda Kartı Kopya 2"));
    // The first deletion is declined and the second accepted, so the same question is asked twice;
    // the file is then moved into a SIL subfolder under the name "... Sil-1".
    ui.replies = { false, true };
    catalogue.deleteReport();
    catalogue.refresh(QString::fromUtf8("Oda Kartı Kopya 2"));
    catalogue.deleteReport();
    EXPECT_EQ(ui.questions, (QStringList { folder + QString::fromUtf8("/Oda Kartı Kopya 2 Silinecektir ; Emin misiniz"),
                                folder + QString::fromUtf8("/Oda Kartı Kopya 2 Silinecektir ; Emin misiniz") }));
    EXPECT_TRUE(QFile::exists(folder + QString::fromUtf8("/SIL/Oda Kartı Kopya 2 Sil-1")));

    catalogue.CBPrinter->setCurrentText(QStringLiteral("Resepsiyon"));
    // The chosen printer is kept, so the next catalogue opened on this folder starts with it.
    catalogue.keepPrinter();
    changeLogin(*sdm, [&](LoginState &s) { s.level = 4; });
    TFRaporSec low(*sdm, *permissions, *passwords, folder, records);
    EXPECT_TRUE(low.DesignPanel->isHidden());
    EXPECT_EQ(low.CBPrinter->currentText(), QStringLiteral("Resepsiyon"));
}

TEST(LayoutChoosers, TheCheckListTicksAllAndTheShowQuestionAnswersByNumber)
{
    // The list is given code and title pairs, and the codes to start ticked; BtnTumu then ticks
    // every code, and a second press ticks none.
    TFLCSecim list({ { QStringLiteral("1"), QStringLiteral("Merkez") },
                       { QStringLiteral("2"), QStringLiteral("Şube") } },
        { QStringLiteral("2") });
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Liste"));
    EXPECT_EQ(list.checkedCodes(), QStringList { QStringLiteral("2") });
    list.BtnTumu->click();
    EXPECT_EQ(list.checkedCodes(), (QStringList { QStringLiteral("1"), QStringLiteral("2") }));
    list.BtnTumu->click();
    EXPECT_TRUE(list.checkedCodes().isEmpty());

    const struct
    {
        const char *button;
        int answer;
    } cases[] = { { "BtnGoster", 11 }, { "BtnVazgec", 12 }, { "BtnDizayn", 13 }, { "BtnYazdir", 14 } };
    for (const auto &c : cases) {
        TFRSor question;
        // The click is queued, so it runs inside the loop that exec() starts; each button ends the
        // dialog with its own number.
        QMetaObject::invokeMethod(&question, [&] {
            question.findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        }, Qt::QueuedConnection);
        EXPECT_EQ(question.exec(), c.answer) << c.button;
    }

    int edited = 0;
    // BtnEkle calls the edit callback with the path given here, which the counter checks.
    TFRPFSec forms({ QStringLiteral("Fatura"), QStringLiteral("Fiş") }, QStringLiteral("/x/Tnm/TFCIN.tnm"),
        [] { return true; }, [&](const QString &path) { edited += path == QLatin1String("/x/Tnm/TFCIN.tnm"); });
    EXPECT_EQ(forms.windowTitle(), QString::fromUtf8("Formu Seçiniz"));
    forms.BtnEkle->click();
    EXPECT_EQ(edited, 1);
    forms.LB->setCurrentRow(1);
    // BtnHazirla ends the dialog with Prepare and the title in the selected row, row 1.
    QMetaObject::invokeMethod(&forms, [&] { forms.BtnHazirla->click(); }, Qt::QueuedConnection);
    EXPECT_EQ(forms.exec(), TFRPFSec::Prepare);
    EXPECT_EQ(forms.selectedTitle(), QString::fromUtf8("Fiş"));
}

} // namespace

int main(int argc, char **argv)
{
    // The report dialogs and designer are widgets, so a QApplication is needed before any test
    // runs.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
