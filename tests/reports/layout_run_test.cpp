// Running a layout by name: the question, the rights, missing and damaged layouts, the
// named objects and the detail query.
#include "data/HomeFolder.h"
#include "data/Messages.h"
#include "data/ScriptedUserInterface.h"
#include "reports/layout/LayoutFiles.h"
#include "reports/layout/LayoutRun.h"
#include "reports/layout/LayoutXml.h"
#include "reports/layout/ReportCatalogue.h"
#include "reports/layout/NamedLayoutOutput.h"
#include "reports/layout/RecordLayouts.h"
#include "data/IniFile.h"
#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "reports/layout/LayoutRunSetup.h"
#include "security/FormPermissions.h"
#include "security/SystemPasswords.h"
#include "reports/ListReportRows.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Records what a run opened; the question is answered from a queue.
class RecordingHost : public LayoutRunHost
{
public:
    // Counts each question and takes the next queued answer, answering Show when the queue is
    // empty.
    int askShowPrintDesign() override
    {
        ++asked;
        const int a = answers.empty() ? Show : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    void preview(const PreparedReport &report) override { previews << report; }
    Status print(const PreparedReport &report, const QString &) override
    {
        printed << report;
        // An empty Status means success.
        return {};
    }
    Status design(const QString &path, const LayoutData &data) override
    {
        designed << path;
        // Records whether the data given to the designer holds the master dataset "frDB".
        designedWithMaster = data.find(QStringLiteral("frDB")) != nullptr;
        return {};
    }

    std::deque<int> answers;
    int asked = 0;
    QList<PreparedReport> previews;
    QList<PreparedReport> printed;
    QStringList designed;
    bool designedWithMaster = false;
};

// Collects every non-empty object text over all prepared pages, in page order.
QStringList textsOf(const PreparedReport &r)
{
    QStringList out;
    for (const PreparedPage &p : r.pages)
        for (const PreparedObject &o : p.objects)
            if (!o.text.isEmpty())
                out << o.text;
    return out;
}

class LayoutRunTest : public testing::Test
{
protected:
    // askPassword logs the name it was asked for and returns passwordGranted as read at call time,
    // so a test can change it between cases.
    void SetUp() override
    {
        context.home = &home;
        context.messages = &messages;
        context.userLevel = 6;
        context.userName = QStringLiteral("Ayşe Yılmaz");
        context.title2 = QStringLiteral("Merkez Otel");
        context.askPassword = [this](const QString &name) {
            passwordsAsked << name;
            return passwordGranted;
        };
        // The master rows: two records of ICHAT, 101 and 102.
        rows = std::make_shared<LayoutDataset>(QStringList { QStringLiteral("ICHAT") },
            QList<QVariantList> { { QStringLiteral("101") }, { QStringLiteral("102") } });
    }

    // A layout with the objects the program fills.
    void writeLayout(const QString &folder, const QString &name,
        ReportLayout layout = LayoutFiles::builtIn())
    {
        // Adds the named objects Unvan2, Baslik and YetkiliAdi and a LOGO picture to ReportTitle1,
        // then saves the layout under a folder of the home.
        LayoutBand *title = layout.findBand(QStringLiteral("ReportTitle1"));
        for (const char *object : { "Unvan2", "Baslik", "YetkiliAdi" }) {
            LayoutObject o;
            o.name = QString::fromLatin1(object);
            title->objects << o;
        }
        LayoutObject logo;
        logo.kind = LayoutObjectKind::Picture;
        logo.name = QStringLiteral("LOGO");
        title->objects << logo;
        // A fatal assertion here ends only this helper, not the calling test.
        ASSERT_TRUE(LayoutXml::save(layout, home.ensureFolder(folder) + QLatin1Char('/') + name));
    }

    QTemporaryDir dir;
    HomeFolder home { dir.path() };
    ScriptedUserInterface ui;
    Messages messages { &ui };
    LayoutRunContext context;
    RecordingHost host;
    std::shared_ptr<LayoutDataset> rows;
    QStringList passwordsAsked;
    bool passwordGranted = true;
};

TEST_F(LayoutRunTest, AMissingLayoutIsMadeOnlyWhenTheUserWantsIt)
{
    // With no Yes queued, no file is written and no designer opens.
    LayoutRun run(context, host);
    ASSERT_TRUE(run.runLayout(LayoutRun::Engine::Fr3, QStringLiteral("A.FR3"), rows));
    EXPECT_EQ(ui.texts("question"),
        QStringList { QString::fromUtf8("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ") });
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("FR3/A.FR3"))));
    EXPECT_TRUE(host.designed.isEmpty());

    // Answering Yes writes the built-in layout, reports it and opens the designer with the master
    // data.
    ui.answers << UserInterface::Answer::Yes;
    ASSERT_TRUE(run.runLayout(LayoutRun::Engine::Fr3, QStringLiteral("A.FR3"), rows));
    const QString path = home.filePath(QStringLiteral("FR3/A.FR3"));
    ASSERT_TRUE(LayoutXml::load(path));
    EXPECT_EQ(*LayoutXml::load(path), LayoutFiles::builtIn());
    EXPECT_EQ(ui.texts("info"), QStringList { QString::fromUtf8(
                                    "Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...") });
    EXPECT_EQ(host.designed, QStringList { path });
    EXPECT_TRUE(host.designedWithMaster);

    // The older engine asks in its own words and keeps its layouts in "FRF/".
    ui.answers << UserInterface::Answer::Yes;
    ASSERT_TRUE(run.runLayout(LayoutRun::Engine::Frf, QStringLiteral("A.FRF"), rows));
    EXPECT_EQ(ui.texts("question").last(),
        QString::fromUtf8("FRF dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? "));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("FRF/A.FRF"))));
}

TEST_F(LayoutRunTest, TheQuestionDecidesBetweenShowingDesigningAndNothing)
{
    writeLayout(QStringLiteral("FR3"), QStringLiteral("R.FR3"));
    struct Case
    {
        const char *what;
        int level;
        bool dialogOpen;
        int answer;
        bool granted;
        int asked, previews, designs;
        const char *error;
    };
    // The question is asked at level 6 and above when the dialog is closed. Level 5 or an open
    // dialog skips it and previews. Design needs the password and is refused without it, and a
    // Print answer previews here.
    const Case cases[] = {
        { "shown", 6, false, LayoutRunHost::Show, true, 1, 1, 0, "" },
        { "cancelled", 7, false, LayoutRunHost::Cancel, true, 1, 0, 0, "" },
        { "designed", 6, false, LayoutRunHost::Design, true, 1, 0, 1, "" },
        { "design refused", 6, false, LayoutRunHost::Design, false, 1, 0, 0,
            "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı." },
        { "print is showing here", 6, false, LayoutRunHost::Print, true, 1, 1, 0, "" },
        { "below level six", 5, false, LayoutRunHost::Cancel, true, 0, 1, 0, "" },
        { "from the report dialog", 7, true, LayoutRunHost::Cancel, true, 0, 1, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host per case starts its counts at zero and queues only that case's answer.
        RecordingHost fresh;
        fresh.answers = { c.answer };
        context.userLevel = c.level;
        context.reportDialogOpen = c.dialogOpen;
        passwordGranted = c.granted;
        LayoutRun run(context, fresh);
        const Status s = run.runLayout(LayoutRun::Engine::Fr3, QStringLiteral("R.FR3"), rows);
        EXPECT_EQ(s.error(), QString::fromUtf8(c.error));
        EXPECT_EQ(fresh.asked, c.asked);
        EXPECT_EQ(fresh.previews.size(), c.previews);
        EXPECT_EQ(fresh.designed.size(), c.designs);
    }
}

TEST_F(LayoutRunTest, NamedObjectsAreFilledAndTheDialogTextsClearedAfterTheRun)
{
    writeLayout(QStringLiteral("FR3"), QStringLiteral("R.FR3"));
    // The bytes "resim" in LOGO/LOGO.JPG are what the LOGO picture must carry.
    QDir().mkpath(home.filePath(QStringLiteral("LOGO")));
    QFile logo(home.filePath(QStringLiteral("LOGO")) + QStringLiteral("/LOGO.JPG"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("resim");
    logo.close();
    context.conditionText = QStringLiteral("Dahili = 101");
    context.title = QStringLiteral("Görüşmeler");
    // With the dialog open no question is asked and the run previews.
    context.reportDialogOpen = true;
    LayoutRun run(context, host);
    ASSERT_TRUE(run.runLayout(LayoutRun::Engine::Fr3, QStringLiteral("R.FR3"), rows));
    ASSERT_EQ(host.previews.size(), 1);
    const QStringList texts = textsOf(host.previews[0]);
    for (const QString &t : { QStringLiteral("Merkez Otel"), QStringLiteral("Dahili = 101"),
             QStringLiteral("Görüşmeler"), QStringLiteral("Ayşe Yılmaz") })
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    bool logoFilled = false;
    for (const PreparedObject &o : host.previews[0].pages[0].objects)
        logoFilled = logoFilled || (o.object.name == QLatin1String("LOGO") && o.object.picture == "resim");
    EXPECT_TRUE(logoFilled);
    // The run clears the dialog texts on the test's own context, so later runs start without them.
    EXPECT_TRUE(context.conditionText.isEmpty());
    EXPECT_TRUE(context.title.isEmpty());

    // The older engine leaves the user's name out and keeps the texts of the dialog.
    writeLayout(QStringLiteral("FRF"), QStringLiteral("R.FRF"));
    context.conditionText = QStringLiteral("Dahili = 102");
    ASSERT_TRUE(run.runLayout(LayoutRun::Engine::Frf, QStringLiteral("R.FRF"), rows));
    ASSERT_EQ(host.previews.size(), 2);
    EXPECT_FALSE(textsOf(host.previews[1]).contains(QStringLiteral("Ayşe Yılmaz")));
    EXPECT_TRUE(textsOf(host.previews[1]).contains(QStringLiteral("Dahili = 102")));
    EXPECT_EQ(context.conditionText, QStringLiteral("Dahili = 102"));
}

// The older engine's layouts reckon with its variable " 100B"; the newer engine has none.
TEST_F(LayoutRunTest, TheOlderEngineGivesItsLayoutsTheVariable100B)
{
    struct Case
    {
        LayoutRun::Engine engine;
        const char *folder;
        const char *shown;
    };
    const Case cases[] = {
        { LayoutRun::Engine::Frf, "FRF", "1111" },
        { LayoutRun::Engine::Fr3, "FR3", "[ 100B]" },
    };
    // An open dialog and level 0 skip the question, so each run previews once.
    context.reportDialogOpen = true;
    context.userLevel = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        ReportLayout layout = LayoutFiles::builtIn();
        LayoutObject hesap;
        hesap.name = QStringLiteral("Hesap");
        hesap.text = QStringLiteral("[ 100B]");
        layout.findBand(QStringLiteral("ReportTitle1"))->objects << hesap;
        ASSERT_TRUE(LayoutXml::save(layout,
            home.ensureFolder(QString::fromLatin1(c.folder)) + QStringLiteral("/H.LAY")));
        LayoutRun run(context, host);
        // The host is shared, so clearing it keeps previews[0] to this run.
        host.previews.clear();
        ASSERT_TRUE(run.runLayout(c.engine, QStringLiteral("H.LAY"), rows));
        ASSERT_EQ(host.previews.size(), 1);
        // The older engine evaluates "[ 100B]" to "1111"; the newer one leaves the text as
        // written.
        EXPECT_TRUE(textsOf(host.previews[0]).contains(QString::fromLatin1(c.shown)))
            << textsOf(host.previews[0]).join('|').toStdString();
    }
}

// The program's run context reads the older engine's two form settings, so a new database
// holds them with their defaults among its parameters and a site's own value stays.
TEST(LayoutRunSetup, TheOlderFormsSettingsAreKeptWithTheirDefaults)
{
    QTemporaryDir dir;
    ConnectionSettings s;
    s.filePath = dir.filePath("t.db");
    ASSERT_TRUE(createNewDatabase(s).ok());
    ScriptedUserInterface ui;
    TFSDM sdm(HomeFolder(dir.path()), &ui, QStringList { s.filePath });
    ASSERT_TRUE(sdm.start().ok());
    // The site's value is written before the context is set up, so the default must not replace
    // it.
    sdm.params().WriteParam("Fast Report", "Bilgi Font Size", "12");
    FormPermissions permissions(sdm.sql(), sdm.params(), sdm.messages(), sdm.home(),
        [] { return 6; });
    SystemPasswords passwords(sdm.params(), sdm.messages());
    // The returned context is not used; the call itself writes the defaults.
    layoutRunContextFor(sdm, permissions, passwords);
    const struct
    {
        const char *key;
        const char *value;
    } cases[] = {
        { "Bilgi Font Size", "12" },
        { "Font-Alan Genislik Katsayisi", "10" },
    };
    // Each key must have its expected value and exactly one row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QSqlQuery q(sdm.DB().database());
        q.prepare("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = 'Fast Report' AND KEYNAME = ?");
        q.addBindValue(QString::fromLatin1(c.key));
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next()) << "the setting is in the parameter table";
        EXPECT_EQ(q.value(0).toString(), c.value);
        EXPECT_FALSE(q.next()) << "written once";
    }
}

TEST_F(LayoutRunTest, RightsDamagedFilesAndTheDetailQuery)
{
    // Without the list right of the layout's name nothing runs.
    context.listRightRequired = true;
    // canList refuses only GIZLI.FR3.
    context.canList = [](const QString &name) { return name != QLatin1String("GIZLI.FR3"); };
    LayoutRun run(context, host);
    EXPECT_EQ(run.runLayout(LayoutRun::Engine::Fr3, QStringLiteral("GIZLI.FR3"), rows).error(),
        QStringLiteral("GIZLI.FR3 raporunu almaya yetkili degilsiniz."));
    // The refusal comes back as an error and nothing is shown to the user.
    EXPECT_TRUE(ui.shown.isEmpty());

    // A file damaged by hand is refused with its name, for a run and for a record layout.
    QFile damaged(home.ensureFolder(QStringLiteral("FR3")) + QStringLiteral("/BOZUK.FR3"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The XML stops inside a tag, so loading fails.
    damaged.write("<RaporTasarimi><Sayfa Ad=\"Page1\"><Bant Tur=\"Hmm\"");
    damaged.close();
    // Both the list run and the record layout must refuse the file by name.
    for (const Status &s : { run.runLayout(LayoutRun::Engine::Fr3, QStringLiteral("BOZUK.FR3"), rows),
             run.printRecordLayout(LayoutRun::Engine::Fr3, QStringLiteral("BOZUK.FR3"), { rows }, true) }) {
        EXPECT_FALSE(s);
        EXPECT_TRUE(s.error().contains(QString::fromUtf8("BOZUK.FR3 rapor tasarımı bozuk")))
            << s.error().toStdString();
    }
    EXPECT_TRUE(host.previews.isEmpty());

    // "SQLD" runs as the detail of the report's records; missing key fields are said.
    ReportLayout layout = LayoutFiles::builtIn();
    layout.setVariable(QStringLiteral("SQLD"), QStringLiteral("SELECT * FROM DETAY"));
    QString ran;
    // Records the SQL it was given and returns an empty set with one ICHAT field.
    context.openQuery = [&ran](const QString &sql) -> Result<std::shared_ptr<LayoutDataset>> {
        ran = sql;
        return std::make_shared<LayoutDataset>(QStringList { QStringLiteral("ICHAT") },
            QList<QVariantList> {});
    };
    LayoutData data;
    // With no MFIELD or DFIELD yet, the detail still binds to frDB, and one message names each
    // missing variable.
    run.bindDetailQuery(layout, data);
    EXPECT_EQ(ran, QStringLiteral("SELECT * FROM DETAY"));
    ASSERT_TRUE(data.find(QStringLiteral("frDB2")));
    EXPECT_EQ(data.find(QStringLiteral("frDB2"))->master, QStringLiteral("frDB"));
    EXPECT_EQ(ui.texts("info"),
        (QStringList { QString::fromUtf8("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"),
            QString::fromUtf8("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?") }));
    layout.setVariable(QStringLiteral("MFIELD"), QStringLiteral("ICHAT"));
    layout.setVariable(QStringLiteral("DFIELD"), QStringLiteral("ICHAT"));
    // Once both variables are set, a second bind adds no message and links the detail on ICHAT.
    run.bindDetailQuery(layout, data);
    EXPECT_EQ(ui.texts("info").size(), 2);
    EXPECT_EQ(data.find(QStringLiteral("frDB2"))->masterFields, QStringList { QStringLiteral("ICHAT") });
}

TEST_F(LayoutRunTest, RecordLayoutsAreMadeWithoutAskingAndPrintedOnRequest)
{
    LayoutRun run(context, host);
    // A missing record layout is written and opened in the designer without a question.
    ASSERT_TRUE(run.printRecordLayout(LayoutRun::Engine::Frf, QStringLiteral("FIS"), { rows }, false));
    EXPECT_TRUE(ui.texts("question").isEmpty());
    EXPECT_EQ(host.designed, QStringList { home.filePath(QStringLiteral("FRF/FIS")) });
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("FRF/FIS"))));

    // The queued Print answer prints the layout that now exists.
    host.answers = { LayoutRunHost::Print };
    ASSERT_TRUE(run.printRecordLayout(LayoutRun::Engine::Frf, QStringLiteral("FIS"), { rows }, false));
    EXPECT_EQ(host.printed.size(), 1);
    ASSERT_TRUE(run.printRecordLayout(LayoutRun::Engine::Frf, QStringLiteral("FIS"), { rows }, true));
    EXPECT_EQ(host.printed.size(), 2);
    // The only question was the second call's; the first call made the layout and the third
    // printed directly.
    EXPECT_EQ(host.asked, 1) << "printing directly asks nothing";
}

} // namespace

namespace {

TEST(ReportCatalogue, CopiesAreNumberedAndDeletingMovesNeverErases)
{
    QTemporaryDir dir;
    // ensure creates the nested catalogue folder.
    ReportCatalogue catalogue(dir.filePath(QStringLiteral("RPRTSR/TFCalls")));
    ASSERT_TRUE(catalogue.ensure());
    QFile f(catalogue.folder() + QStringLiteral("/Fatura"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    // Each copy takes the next number, 1 and then 2.
    EXPECT_EQ(*catalogue.copy(QStringLiteral("Fatura")), QStringLiteral("Fatura Kopya 1"));
    EXPECT_EQ(*catalogue.copy(QStringLiteral("Fatura")), QStringLiteral("Fatura Kopya 2"));
    EXPECT_EQ(catalogue.files(), (QStringList { "Fatura", "Fatura Kopya 1", "Fatura Kopya 2" }));

    // Removing moves the file into SIL with the suffix " Sil-1" and returns the new path.
    const Result<QString> first = catalogue.remove(QStringLiteral("Fatura Kopya 1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, catalogue.folder() + QStringLiteral("/SIL/Fatura Kopya 1 Sil-1"));
    ASSERT_TRUE(catalogue.copy(QStringLiteral("Fatura")));
    // A second removal under the same name gets Sil-2, and the first moved file stays.
    EXPECT_EQ(*catalogue.remove(QStringLiteral("Fatura Kopya 1")),
        catalogue.folder() + QStringLiteral("/SIL/Fatura Kopya 1 Sil-2"));
    EXPECT_TRUE(QFile::exists(*first));
    EXPECT_EQ(catalogue.files(), (QStringList { "Fatura", "Fatura Kopya 2" }));

    // Renaming stays in the folder and never overwrites.
    EXPECT_TRUE(catalogue.rename(QStringLiteral("Fatura Kopya 2"), QStringLiteral("../Dışarı")));
    // Renaming onto an existing name is refused.
    EXPECT_FALSE(catalogue.rename(QStringLiteral("Fatura Kopya 2"), QStringLiteral("Fatura")));
    ASSERT_TRUE(catalogue.rename(QStringLiteral("Fatura Kopya 2"), QStringLiteral("Fiş")));
    EXPECT_EQ(catalogue.files(), (QStringList { "Fatura", "Fiş" }));
}

} // namespace

namespace {

TEST(NamedLayoutOutput, AListTemplateRunsItsLayoutOnTheWalkedRecords)
{
    // The name's base is upper-cased and given the FR3 extension.
    EXPECT_EQ(NamedLayoutOutput::layoutNameOf(QStringLiteral("TFCalls.Lst")), QStringLiteral("TFCALLS.FR3"));
    ListReportRows rows({ QStringLiteral("ICHAT") }, { { QStringLiteral("101") }, { QStringLiteral("102") } });
    // The rows are walked to the end first, yet the callback still reads both records.
    while (rows.next()) { }
    QString ran;
    int count = 0;
    NamedLayoutOutput output([&](const QString &name, ReportRows &records) {
        ran = name;
        count = int(LayoutDataset::readAll(records).count());
        return Status();
    });
    ASSERT_TRUE(output.finish(ReportJob { QStringLiteral("TFCalls.Lst"), ReportDestination::FastReport3Layout, {} }, &rows));
    EXPECT_EQ(ran, QStringLiteral("TFCALLS.FR3"));
    EXPECT_EQ(count, 2);
}

} // namespace

namespace {

TEST(RecordLayouts, AScreenWithoutEntriesOffersItsOwnForm)
{
    QTemporaryDir dir;
    const HomeFolder home(dir.path());
    RecordLayouts layouts(home, QStringLiteral("TFCINLIST"));
    // The nine-letter TFCINLIST becomes the file TFCINLIS.tnm under Tnm.
    EXPECT_TRUE(layouts.path().endsWith(QStringLiteral("/Tnm/TFCINLIS.tnm")));
    const auto first = layouts.list();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 1);
    // With no entries, the screen offers "<screen> Formu", which runs the screen's own name.
    EXPECT_EQ(first->at(0).first, QStringLiteral("TFCINLIST Formu"));
    EXPECT_EQ(first->at(0).second, QStringLiteral("TFCINLIST"));
    EXPECT_TRUE(layouts.usesFrf());

    // Entries of the site's own, in their order; the older engine turned off.
    IniFile ini(layouts.path());
    ASSERT_TRUE(ini.load());
    ini.setValue(QStringLiteral("Raporlar"), QString::fromUtf8("Konaklama Kartı"), QStringLiteral("KART"));
    ini.setValue(QString::fromUtf8("Yazdır"), QString::fromUtf8("FRF Dizaynı Kullan"), QStringLiteral("0"));
    ASSERT_TRUE(ini.save());
    const auto second = layouts.list();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->size(), 2);
    // The screen's own form stays first and the site's KART entry follows it.
    EXPECT_EQ(second->at(1).second, QStringLiteral("KART"));
    EXPECT_FALSE(layouts.usesFrf());
}

} // namespace
