/*
 * Tests the column chooser dialog, the report workbench TFRaporTas, the field chooser, the report
 * filter dialog, the list screens' column choice and the main menu's workbench command. Modal
 * dialogs are driven by a ModalDriver callback that recognises each modal widget by its type and
 * clicks through it, so the callback must be set up before the action that opens the dialog.
 * Questions and input prompts are answered from queues that reply() and type() fill just before
 * each action. The started-program fixture adds the extension rows and then builds the password
 * store, the form permissions and the report services in that order, each later one from the
 * earlier ones.
 */
#include "ui/DesktopTest.h"
#include "ui/ModalDriver.h"

#include "data/IniFile.h"
#include "data/Rounding.h"
#include "data/TFSDM.h"
#include "forms/FormDefinition.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFAlanSec.h"
#include "forms/ui/TFKolonD.h"
#include "forms/ui/TFStdAdo.h"
#include "forms/ui/TFStdDev.h"
#include "reports/XmlDataset.h"
#include "reports/ui/ReportServices.h"
#include "reports/ui/TFCikti.h"
#include "reports/ui/TFFilitre.h"
#include "reports/ui/TFRaporTas.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

// gtest uses this overload to print QString values as quoted text in failed expectations.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Returns the item texts in list order.
QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Clears the selection first, then selects every item whose text is listed; texts not in the list
// are ignored.
void select(QListWidget *list, const QStringList &texts)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        if (texts.contains(list->item(i)->text()))
            list->item(i)->setSelected(true);
}

// Returns the selected texts in list order, not in the order they were selected.
QStringList selected(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out << list->item(i)->text();
    return out;
}

// Each case starts from source A, B, C, D and chosen X, runs its steps and checks both lists, the
// selections and which buttons are enabled.
TEST(ColumnChooserTest, EntriesMoveBetweenTheListsAndTheChosenOnesKeepTheirOrder)
{
    struct Step
    {
        const char *button;
        QStringList select; // in the list the button takes from
    };
    const struct
    {
        const char *name;
        QList<Step> steps;
        // An empty chosenSelected means the chosen list's selection is not checked, because the
        // check is skipped for it.
        QStringList source, chosen, sourceSelected, chosenSelected;
    } cases[] = {
        {"include two", {{"IncludeBtn", {"B", "D"}}}, {"A", "C"}, {"X", "B", "D"}, {"C"}, {}},
        {"include the last", {{"IncludeBtn", {"D"}}}, {"A", "B", "C"}, {"X", "D"}, {"C"}, {}},
        {"include all", {{"IncAllBtn", {}}}, {}, {"X", "A", "B", "C", "D"}, {}, {}},
        {"exclude back to the end", {{"ExcludeBtn", {"X"}}}, {"A", "B", "C", "D", "X"}, {}, {},
         {}},
        {"nothing selected moves nothing", {{"IncludeBtn", {}}}, {"A", "B", "C", "D"}, {"X"},
         {"A"}, {}},
        {"up on the first", {{"IncAllBtn", {}}, {"UpBtn", {"X"}}}, {}, {"X", "A", "B", "C", "D"},
         {}, {"X"}},
        {"down on the last", {{"IncAllBtn", {}}, {"DownBtn", {"D"}}}, {},
         {"X", "A", "B", "C", "D"}, {}, {"D"}},
        {"down and up", {{"IncAllBtn", {}}, {"DownBtn", {"X"}}, {"DownBtn", {"X"}},
                         {"UpBtn", {"X"}}},
         {}, {"A", "X", "B", "C", "D"}, {}, {"X"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFKolonD d;
        d.SrcList->addItems({"A", "B", "C", "D"});
        d.DstList->addItems({"X"});
        d.show();
        for (const Step &s : c.steps) {
            auto *button = d.findChild<QPushButton *>(s.button);
            ASSERT_NE(button, nullptr);
            const QString b = s.button;
            // Buttons whose names start with "Inc" take from the source list; Exclude, Up and Down
            // act on the chosen list.
            select(b.startsWith("Inc") ? d.SrcList : d.DstList, s.select);
            button->click();
        }
        EXPECT_EQ(items(d.SrcList), c.source);
        EXPECT_EQ(items(d.DstList), c.chosen);
        EXPECT_EQ(selected(d.SrcList), c.sourceSelected);
        if (!c.chosenSelected.isEmpty()) {
            EXPECT_EQ(selected(d.DstList), c.chosenSelected);
        }
        // Include is enabled only while the source list has entries, and exclude-all only while
        // the chosen list has entries.
        EXPECT_EQ(d.IncludeBtn->isEnabled(), !c.source.isEmpty());
        EXPECT_EQ(d.ExAllBtn->isEnabled(), !c.chosen.isEmpty());
        // isVisibleTo(&d) checks visibility relative to the dialog, which is true here only if the
        // widget was not hidden.
        EXPECT_FALSE(d.cbSiralama->isVisibleTo(&d)) << "the column chooser has no sort";
        EXPECT_FALSE(d.Hepsi->isVisibleTo(&d));
    }
}

// A first-generation screen on the extensions, its columns from the dataset.
class TFDahili : public TFStdDao
{
public:
    // The dataset member is built after the base class, so it is handed over only in the body,
    // after its table name is set.
    explicit TFDahili(TFSDM &sdm) : TFStdDao(sdm), set(&sdm.DB(), sdm.ui())
    {
        setObjectName("FDahili");
        setWindowTitle("Dahililer");
        set.eTableName = "ICHAT";
        setDataSet(&set);
    }
    TDDSet set;
};

class WorkbenchScreenTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        addExtensions();
        passwords = std::make_unique<SystemPasswords>(sdm->params(), sdm->messages());
        permissions = std::make_unique<FormPermissions>(sdm->sql(), sdm->params(), sdm->messages(),
                                                        sdm->home(), [] { return 7; });
        services.reset(new ReportServices{*sdm, *passwords, *permissions});
    }

    QStringList definitionColumns(const FormDefinition &def)
    {
        QStringList out;
        for (const FormDefinition::Column &c : def.columns())
            out << QString("%1=%2,%3").arg(c.field, c.caption).arg(c.width);
        return out;
    }

    // Clears any answers left from earlier steps, then queues these in the order the questions
    // will be asked.
    void reply(std::initializer_list<UserInterface::Answer> answers)
    {
        ui.answers.clear();
        for (UserInterface::Answer a : answers)
            ui.answers.enqueue(a);
    }
    // Leaves exactly one queued input, so an earlier unused entry cannot answer this prompt.
    void type(const QString &text)
    {
        ui.inputs.clear();
        ui.inputs.enqueue(text);
    }

    std::unique_ptr<SystemPasswords> passwords;
    std::unique_ptr<FormPermissions> permissions;
    std::unique_ptr<ReportServices> services;
};

TEST_P(WorkbenchScreenTest, AChosenSelectRunsBecomesATextLayoutAndTheReportDialogRunsIt)
{
    TFRaporTas w(*services);
    w.show();
    EXPECT_TRUE(sdm->reportMode()) << "its statements are journalled";
    ASSERT_GE(w.tableCB->findText("ICHAT"), 0) << "the table box lists the database's tables";
    w.tableCB->setCurrentText("ICHAT");
    // Run it, build the layout, show the report.
    reply({UserInterface::Answer::Yes, UserInterface::Answer::Yes,
                  UserInterface::Answer::Yes});
    QStringList offered, report;
    int dialogs = 0;
    ModalDriver driver([&](QWidget *modal) {
        // The field chooser records what it offered, includes KULLANICI and KODU and sorts by
        // KODU; the filter dialog runs the report once and closes; the output window hands over
        // its lines.
        if (auto *chooser = qobject_cast<TFAlanSec *>(modal)) {
            offered = items(chooser->SrcList);
            select(chooser->SrcList, {"KULLANICI", "KODU"});
            chooser->IncludeBtn->click();
            chooser->cbSiralama->setCurrentText("KODU");
            chooser->OkBtn->click();
        } else if (auto *dialog = qobject_cast<TFFilitre *>(modal)) {
            ++dialogs;
            dialog->Raporla->click();
            dialog->Vazgec->click();
        } else if (auto *output = qobject_cast<TFCikti *>(modal)) {
            report = output->lines();
            output->accept();
        }
    });
    w.action("ASQLOlustur")->trigger();

    EXPECT_EQ(offered, QStringList({"KODU", "YERI", "KULLANICI", "NOTE", "GRUBU", "CARPAN"}));
    // The fields come out in the chooser's list order, KODU before KULLANICI, and the sort box
    // gives the ORDER BY clause.
    EXPECT_EQ(w.firstLine(), "SELECT KODU,KULLANICI  FROM ICHAT WHERE 1=1  ORDER BY KODU");
    EXPECT_EQ(w.LKayit->text(), " Listelenen  : 3");
    EXPECT_EQ(w.EBaslik->text(), "ICHAT Listesi");
    const QStringList text = w.MM->toPlainText().split('\n');
    // The built text layout ends with a band line holding the chosen fields in brackets.
    ASSERT_GE(text.size(), 13);
    EXPECT_TRUE(text.last().startsWith("{ [KODU")) << text.last().toStdString();
    EXPECT_TRUE(text.last().contains("[KULLANICI")) << text.last().toStdString();

    EXPECT_EQ(dialogs, 1);
    // The definition is saved under the user's code ALI in Rpr before the report dialog runs it.
    EXPECT_TRUE(QFile::exists(t->home().filePath("Rpr/ALI"))) << "F4 saves the definition first";
    const QString rows = report.join('\n');
    for (const char *expected : {"101", "Oda 101", "Oda 102", "Resepsiyon"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(expected))) << rows.toStdString();
    // "Oda 101" before "Resepsiyon" shows the rows follow the KODU order of the statement.
    EXPECT_LT(rows.indexOf("Oda 101"), rows.indexOf("Resepsiyon")) << "sorted by KODU";
    EXPECT_TRUE(ui.texts("info").contains(
        "Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));

    w.reject();
    // Closing leaves report mode and closes the workbench's query.
    EXPECT_FALSE(sdm->reportMode());
    EXPECT_FALSE(w.workbench().query().Active()) << "closing closes the query";
}

TEST_P(WorkbenchScreenTest, FailuresAreToldInTheWorkbenchsWords)
{
    TFRaporTas w(*services);
    w.show();
    // Without a statement run first, AF3 reports an error instead of acting.
    w.action("AF3")->trigger();
    EXPECT_TRUE(ui.texts("error").contains("Önce SQL i Yazıp, Çalıştırmalısınız."));

    // A statement on the USER table is refused, while an UPDATE on ICHAT below runs and changes
    // the row.
    w.MM->setPlainText("DELETE FROM [USER]");
    w.action("AF2")->trigger();
    EXPECT_TRUE(ui.texts("error").contains("Bu tablolarla bu islemler yapilamaz"));

    w.MM->setPlainText("UPDATE ICHAT SET CARPAN=3 WHERE KODU='2000'");
    w.action("AF2")->trigger();
    EXPECT_TRUE(ui.texts("info").contains("İşlem Başarıyla Tamamlandı"));
    EXPECT_EQ(t->scalar("SELECT CARPAN FROM ICHAT WHERE KODU='2000'").toDouble(), 3.0);

    w.action("ATasarimKaydet")->trigger();
    EXPECT_TRUE(ui.texts("info").contains("Lütfen Rapor Adını/Başlığını Giriniz"));
    // A title that climbs out of the report folder never reaches the save confirmation.
    w.EBaslik->setText("../Database.ini");
    w.action("ATasarimKaydet")->trigger();
    EXPECT_FALSE(ui.texts("question").contains("../Database.ini Adlı Rapor Tasarımı Saklanacak ; "
                                               "Emin misiniz ?"))
        << "a title never names a file outside RprX/";

    w.tableCB->setCurrentText("YOKBOYLETABLO");
    w.action("ASQLOlustur")->trigger();
    EXPECT_TRUE(ui.texts("error").contains("Lütfen Listeden Bir Tablo Seçiniz"));
    w.reject();
}

TEST_P(WorkbenchScreenTest, AGridReportIsSavedAndOpenedWithItsColumns)
{
    // Grid reports are saved under RprX with the title as the file name.
    const QString path = t->homePath() + "/RprX/Dahili Liste";
    {
        TFRaporTas w(*services);
        w.show();
        w.MM->setPlainText("SELECT KODU, KULLANICI, CARPAN FROM ICHAT ORDER BY KODU");
        w.action("AF2")->trigger();
        // AXML writes the query result to Rapor.XML in the home directory, with the three selected
        // fields and three records.
        w.action("AXML")->trigger();
        const Result<XmlDataset> xml = XmlDataset::read(t->homePath() + "/Rapor.XML");
        ASSERT_TRUE(xml) << xml.error().toStdString();
        EXPECT_EQ(xml->fields, QStringList({"KODU", "KULLANICI", "CARPAN"}));
        EXPECT_EQ(xml->records.size(), 3);
        // Only KULLANICI and KODU are shown, in that order, and KULLANICI gets a caption.
        w.DBG->showColumns({"KULLANICI", "KODU"});
        w.DBG->setCaption("KULLANICI", "Kullanıcı");
        w.EBaslik->setText("Dahili Liste");
        reply({UserInterface::Answer::Yes});
        w.action("ATasarimKaydet")->trigger();
        ASSERT_TRUE(QFile::exists(path));
        // Saving again over it asks first; No keeps the file as it was.
        reply({UserInterface::Answer::Yes, UserInterface::Answer::No});
        w.DBG->showColumns({"CARPAN"});
        w.action("ATasarimKaydet")->trigger();
        EXPECT_TRUE(ui.texts("question").contains(
            "Dahili Liste Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?"));
        w.reject();
    }
    TFRaporTas w(*services);
    w.show();
    w.openGridReport(path);
    EXPECT_EQ(w.firstLine(), "SELECT KODU, KULLANICI, CARPAN FROM ICHAT ORDER BY KODU");
    EXPECT_EQ(w.EBaslik->text(), "Dahili Liste");
    QStringList shown;
    for (const GridColumn &c : w.DBG->shownColumns())
        shown << c.field + "=" + c.caption;
    // A column with no caption of its own shows its field name, as KODU does.
    EXPECT_EQ(shown, QStringList({"KULLANICI=Kullanıcı", "KODU=KODU"}));
    EXPECT_EQ(w.LKayit->text(), " Listelenen  : 3");
    w.reject();
}

// "Yazdır" prints the grid with the title box centred at the top and "Page n of m" below.
TEST_P(WorkbenchScreenTest, TheGridPrintsUnderTheTitleWithPageNumbers)
{
    TFRaporTas w(*services);
    w.show();
    w.MM->setPlainText("SELECT KODU, KULLANICI FROM ICHAT ORDER BY KODU");
    w.action("AF2")->trigger();
    w.EBaslik->setText("Dahili Liste");
    const QString pdf = t->homePath() + "/grid.pdf";
    int previews = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(modal)) {
            ++previews;
            // The preview's printer is pointed at a PDF file and painting is requested directly,
            // so the page is rendered without user interaction.
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(pdf);
            emit preview->paintRequested(preview->printer());
            preview->reject();
        }
    });
    w.printGrid();
    ASSERT_EQ(previews, 1);
    QProcess text;
    // pdftotext with -layout turns the PDF back into text for checking; the wait allows up to 60
    // seconds.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains("Dahili Liste")) << page.toStdString();
    EXPECT_TRUE(page.contains("Page 1 of 1")) << page.toStdString();
    // The page footer is in English, so the Turkish word for page must not appear.
    EXPECT_FALSE(page.contains("Sayfa")) << page.toStdString();
    w.reject();
}

TEST_P(WorkbenchScreenTest, TheWorkbenchStaysBehindItsPassword)
{
    ASSERT_TRUE(passwords->setPassword("Sistem", "Rapor Tasarıma Giriş Şifresi", "gizli"));
    // The stored parameter differs from the typed password.
    EXPECT_NE(sdm->params().ReadParam("Sistem", "Rapor Tasarıma Giriş Şifresi", ""), "gizli")
        << "kept as a hash";
    int opened = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *w = qobject_cast<TFRaporTas *>(modal)) {
            ++opened;
            EXPECT_EQ(w->firstLine(), "SELECT * FROM ICHAT");
            w->reject();
        }
    });
    // A wrong password makes open() return false without the workbench ever being shown.
    type(QString("yanlis"));
    EXPECT_FALSE(TFRaporTas::open(*services, nullptr, "SELECT * FROM ICHAT"));
    EXPECT_EQ(opened, 0);
    type(QString("gizli"));
    // With the right password the workbench opens once, on the statement passed in.
    EXPECT_TRUE(TFRaporTas::open(*services, nullptr, "SELECT * FROM ICHAT"));
    EXPECT_EQ(opened, 1);
}

TEST_P(WorkbenchScreenTest, TheFieldChooserOfAMissingTableOffersNothing)
{
    // Starts non-empty so the test fails if the chooser never opens and the list is never
    // overwritten.
    QStringList offered = {"x"};
    ModalDriver driver([&](QWidget *modal) {
        if (auto *chooser = qobject_cast<TFAlanSec *>(modal)) {
            offered = items(chooser->SrcList);
            chooser->OkBtn->click();
        }
    });
    // With no fields to offer and OK pressed, the statement is built with an empty field list.
    EXPECT_EQ(TFAlanSec::composeStatement(*sdm, "YOKBOYLETABLO", nullptr),
              std::optional<QString>("SELECT  FROM YOKBOYLETABLO WHERE 1=1 "));
    EXPECT_TRUE(offered.isEmpty());
}

TEST_P(WorkbenchScreenTest, TheFirstGenerationsChooserRewritesItsColumnsWithFieldNames)
{
    TFDahili screen(*sdm);
    screen.show();
    // The first-generation screen takes its six columns from the dataset's fields.
    ASSERT_EQ(screen.definition().columns().size(), 6);
    type(QString()); // no system password set: an empty entry passes
    QStringList offered, current;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *chooser = qobject_cast<TFKolonD *>(modal)) {
            offered = items(chooser->SrcList);
            current = items(chooser->DstList);
            // All six columns are already chosen, so nothing is offered; everything is excluded,
            // then CARPAN and KODU are included in that order.
            chooser->ExAllBtn->click();
            select(chooser->SrcList, {"CARPAN"});
            chooser->IncludeBtn->click();
            select(chooser->SrcList, {"KODU"});
            chooser->IncludeBtn->click();
            chooser->OkBtn->click();
        }
    });
    ASSERT_TRUE(TFKolonD::chooseListColumns(*sdm, screen));
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(current, QStringList({"KODU", "YERI", "KULLANICI", "NOTE", "GRUBU", "CARPAN"}));
    // Each of the two columns gets half the grid width less 40, rounded half to even: a grid 601
    // wide gives 561 / 2 = 280.5, which rounds to 280.
    const int width = int(RoundHalfEven((screen.DBG()->width() - 40) / 2.0));
    EXPECT_EQ(definitionColumns(screen.definition()),
              QStringList({QString("CARPAN=CARPAN,%1").arg(width),
                           QString("KODU=KODU,%1").arg(width)}));
    QStringList shown;
    for (const GridColumn &c : screen.DBG()->shownColumns())
        shown << c.field;
    EXPECT_EQ(shown, QStringList({"CARPAN", "KODU"})) << "the list reads its file again";
    screen.close();
}

TEST_P(WorkbenchScreenTest, TheLaterGenerationsChooserKeepsCaptionsAndACancelChangesNothing)
{
    // The layout file is named after the screen's object name FICHAT and gives KODU and YERI the
    // captions Kod and Yer.
    QDir(t->homePath()).mkpath("Tnm");
    {
        IniFile ini(t->homePath() + "/Tnm/FICHAT.Tnm");
        ini.setValue("Alanlar", "KODU", "Kod,100");
        ini.setValue("Alanlar", "YERI", "Yer,100");
        ASSERT_TRUE(ini.save());
    }
    std::unique_ptr<OpenableForm> form = TFStdAdo::forTable(*sdm, "ICHAT");
    auto *screen = qobject_cast<TFStdAdo *>(form->widget());
    screen->setObjectName("FICHAT");
    screen->setWindowTitle("İç Hatlar");
    screen->show();
    const QStringList before = definitionColumns(screen->definition());

    bool cancel = true;
    QStringList offered;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *chooser = qobject_cast<TFKolonD *>(modal)) {
            offered = items(chooser->SrcList);
            // YERI is removed, KULLANICI is added and moved above KODU, then the dialog is
            // cancelled or confirmed depending on cancel.
            select(chooser->DstList, {"YERI"});
            chooser->ExcludeBtn->click();
            select(chooser->SrcList, {"KULLANICI"});
            chooser->IncludeBtn->click();
            select(chooser->DstList, {"KULLANICI"});
            chooser->UpBtn->click();
            (cancel ? chooser->BtnVazgec : chooser->OkBtn)->click();
        }
    });
    type(QString());
    // Cancel returns false and leaves the definition exactly as before; only the four columns not
    // in the layout file were offered.
    EXPECT_FALSE(TFKolonD::chooseListColumns(*sdm, *screen));
    EXPECT_EQ(definitionColumns(screen->definition()), before);
    EXPECT_EQ(offered, QStringList({"KULLANICI", "NOTE", "GRUBU", "CARPAN"}));

    cancel = false;
    type(QString());
    ASSERT_TRUE(TFKolonD::chooseListColumns(*sdm, *screen));
    const int w = screen->DBG()->width();
    // For a grid 600 wide the first column is round((600 - 39) / 2) = 280 and the second is
    // max(30, 600 - 45 - 280) = 275.
    const int first = int(RoundHalfEven((w - 39) / 2.0));
    EXPECT_EQ(definitionColumns(screen->definition()),
              QStringList({QString("KULLANICI=KULLANICI,%1").arg(first),
                           QString("KODU=Kod,%1").arg(qMax(30, w - 45 - first))}))
        << "in the chosen order, an old column keeping its caption";
    screen->close();
}

// A list/record/detail screen on the extensions with two designed columns.
class TFDahililer : public TFStdDev
{
public:
    explicit TFDahililer(TFSDM &sdm) : TFStdDev(sdm)
    {
        setObjectName("FDahililer");
        setWindowTitle("Dahililer");
        // The grid's table name is set before the two designed columns are added.
        tDBG().eTableName = "ICHAT";
        addColumn("KODU", "Kod");
        addColumn("KULLANICI", "Kullanıcı");
    }
};

TEST_P(WorkbenchScreenTest, AListScreensColumnsAreChosenAndKeptInItsLayout)
{
    QStringList offered, current;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *chooser = qobject_cast<TFKolonD *>(modal)) {
            offered = items(chooser->SrcList);
            current = items(chooser->DstList);
            select(chooser->SrcList, {"CARPAN"});
            chooser->IncludeBtn->click();
            // CARPAN is added at the end and KULLANICI removed, leaving KODU and CARPAN.
            select(chooser->DstList, {"KULLANICI"});
            chooser->ExcludeBtn->click();
            chooser->OkBtn->click();
        }
    });
    const auto shown = [](TFStdDev &f) {
        QStringList out;
        for (const GridColumn &c : f.DBG()->shownColumns())
            out << c.field;
        return out;
    };
    {
        TFDahililer f(*sdm);
        f.show();
        ASSERT_EQ(shown(f), QStringList({"KODU", "KULLANICI"}));
        f.action("AAlanSec")->trigger();
        EXPECT_EQ(offered, QStringList({"YERI", "NOTE", "GRUBU", "CARPAN"}));
        EXPECT_EQ(current, QStringList({"KODU", "KULLANICI"}));
        EXPECT_EQ(shown(f), QStringList({"KODU", "CARPAN"}));
        f.reject();
    }
    // A fresh instance of the same screen shows the chosen columns, so the choice was written to
    // its layout file.
    TFDahililer again(*sdm);
    again.show();
    EXPECT_EQ(shown(again), QStringList({"KODU", "CARPAN"})) << "kept in the layout file";
    again.reject();
}

TEST_P(WorkbenchScreenTest, AListScreenOpensTheWorkbenchOnItsStatement)
{
    QString line;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *w = qobject_cast<TFRaporTas *>(modal)) {
            line = w->firstLine();
            w->reject();
        }
    });
    TFDahililer f(*sdm);
    f.show();
    f.action("ARaporlama")->trigger();
    // Only FROM and ICHAT are checked, ignoring case, so the exact statement the list screen
    // builds is not fixed by the test.
    EXPECT_TRUE(line.contains("FROM", Qt::CaseInsensitive)) << line.toStdString();
    EXPECT_TRUE(line.contains("ICHAT", Qt::CaseInsensitive)) << line.toStdString();
    f.reject();
}

TEST_P(WorkbenchScreenTest, TheReportDialogsExtraConditionsOpenItsDefinitionInTheWorkbench)
{
    QDir().mkpath(t->home().filePath("Rpr"));
    QFile file(t->home().filePath("Rpr") + "/ICH.RPR");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A report definition of three lines: the statement, a line starting with a space, and a band.
    file.write("SELECT KODU FROM ICHAT WHERE 1=1\n KOD\n{[KODU ]}");
    file.close();
    QStringList text;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *w = qobject_cast<TFRaporTas *>(modal)) {
            text = w->MM->toPlainText().split('\n');
            w->reject();
        }
    });
    TFFilitre dialog(*services);
    dialog.setReportName("ICH.RPR");
    dialog.show();
    ASSERT_TRUE(dialog.loaded());
    auto *group = dialog.findChild<QWidget *>("EkWhereGroup");
    ASSERT_NE(group, nullptr);
    // A left-button press inside the extra-conditions group, sent synchronously, is what opens the
    // workbench on the loaded definition.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), group->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(group, &press);
    // The workbench shows the definition's lines unchanged, including the leading space.
    EXPECT_EQ(text, QStringList({"SELECT KODU FROM ICHAT WHERE 1=1", " KOD", "{[KODU ]}"}));
    dialog.reject();
}

class MainMenuWorkbenchTest : public DesktopTest
{
};

TEST_F(MainMenuWorkbenchTest, TheSystemMenuOpensTheWorkbench)
{
    window = std::make_unique<TFMain>(*services, ui);
    int opened = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (auto *w = qobject_cast<TFRaporTas *>(modal)) {
            ++opened;
            // The main menu opens the workbench maximized, and exactly once per trigger.
            EXPECT_TRUE(w->isMaximized());
            w->reject();
        }
    });
    QAction *command = window->action("Rapor Tasarim");
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_EQ(opened, 1);
}

} // namespace

// Only the TEST_P cases of WorkbenchScreenTest are instantiated here; the TEST and TEST_F cases
// run once each.
INSTANTIATE_ENGINES(WorkbenchScreenTest);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
