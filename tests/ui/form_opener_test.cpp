/*
 * Tests FormOpener's three ways of opening a screen: a modal dialog, a list that goes into a tab,
 * and a table screen. Each is checked against FormPermissions, which reads USERD rows and a
 * security switch parameter. Every screen is a TestForm that writes into the shared Trace what it
 * was given and when it showed. When shown modally, it queues its own accept, so the dialog loop
 * ends with no user input and hands a key back. The fixture's lambdas read `level` and `mdi` from
 * its fields, so a test can change them and the next open sees the new value. Refusals are read
 * from the scripted UI's "info" texts, and allFreed uses QPointers to check that no screen
 * outlives its opening.
 */
#include "data/TDDSet.h"
#include "security/FormPermissions.h"
#include "security/ui/FormOpener.h"
#include "security/ui/FormTabWidget.h"
#include "security/ui/OpenableForm.h"
#include "support/RoutinesFixture.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTabWidget>

namespace {

using Kind = FormPermissions::FormKind;

// What the test screens went through.
struct Trace
{
    // Counted in the constructor, while shown is counted in showModal, so a refused screen leaves
    // created at 1 and shown at 0.
    int created = 0;
    int shown = 0;
    int startPage = -1; // as given to the screen
    bool shownModal = false;
    int pcPage = -1; // the page control's page when shown
    // Written only when the screen has a dataset; otherwise it keeps dsInactive.
    TDDSet::State dataState = TDDSet::dsInactive;
    // Stays empty until applyRights is called, so a test can tell whether rights were applied at
    // all.
    std::optional<FormRights> rights;
    // A QPointer becomes null when its widget is destroyed, which is what allFreed relies on.
    QList<QPointer<QWidget>> forms;
};

// A dialog with a page control "PC" that hands back a key and closes as soon as it is shown.
class TestForm : public QDialog, public OpenableForm
{
public:
    // Builds three tabs in "PC", so start pages 0 to 2 exist, and registers itself in the trace
    // before anything can refuse it.
    TestForm(Trace &trace, const QString &caption, Kind kind, TDDSet *data, QString key)
        : m_trace(trace), m_kind(kind), m_data(data), m_key(std::move(key))
    {
        setWindowTitle(caption);
        auto *pc = new QTabWidget(this);
        pc->setObjectName("PC");
        for (const char *page : { "Liste", "Kayıt", "Detay" })
            pc->addTab(new QWidget, page);
        ++m_trace.created;
        m_trace.forms << this;
    }
    QWidget *widget() override { return this; }
    Kind formKind() const override { return m_kind; }
    TDDSet *mainDataset() override { return m_data; }
    // Empty until the queued accept runs, so a key comes back only from a screen that was actually
    // shown.
    QString selectedKey() const override { return m_handedBack; }
    void applyRights(const FormRights &rights) override { m_trace.rights = rights; }
    // Records the start page, modality, tab and dataset state as they are just before the base
    // loop runs. The queued lambda then runs inside that loop, sets the key and accepts, so
    // OpenableForm::showModal returns Accepted at once.
    int showModal() override
    {
        ++m_trace.shown;
        m_trace.startPage = startPage();
        m_trace.shownModal = shownModal();
        // Looks the tab widget up by name, so pcPage shows what was set on the screen before it
        // was shown.
        m_trace.pcPage = findChild<QTabWidget *>("PC")->currentIndex();
        if (m_data)
            m_trace.dataState = m_data->state();
        // Runs inside the dialog's own loop: the screen saves and hands its key back.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_handedBack = m_key;
                accept();
            },
            Qt::QueuedConnection);
        return OpenableForm::showModal();
    }

private:
    Trace &m_trace;
    Kind m_kind;
    TDDSet *m_data;
    QString m_key;
    QString m_handedBack;
};

class FormOpenerTest : public EngineTest
{
protected:
    // Order matters: permissions need the routines fixture, and the opener's context needs the
    // permissions and the tab widget. The level lambda captures this, so later changes to `level`
    // take effect.
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
        rights = std::make_unique<FormPermissions>(
            r->sql, r->params, r->messages, t->home(), [this] { return level; });
        tabs = std::make_unique<FormTabWidget>();
        // The context fixes the user code to "G", reads the MDI default from `mdi`, and puts
        // non-modal lists into `tabs`.
        opener = std::make_unique<FormOpener>(FormOpener::Context { *rights, r->messages,
            [] { return QStringLiteral("G"); }, [this] { return mdi; }, tabs.get(), {} });
        // Ignores the table name and makes a GridList screen with no dataset and no key, so
        // OpenTableForm can be tested by rights alone.
        opener->setTableFormFactory([this](const QString &) {
            return std::make_unique<TestForm>(trace, QString(), Kind::GridList, nullptr, "");
        });
        // LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR
        t->exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,"
                "RAPOR) VALUES ('G','Tarifeler',0,0,0,0,0,0,0,0,0)");
        // The Tarifeler row above gives G no right at all; this ICHAT row gives LISTE and EKLE but
        // not YENILE.
        t->exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,"
                "RAPOR) VALUES ('G','ICHAT',1,1,0,0,0,0,0,0,0)");
    }
    // Writes "1" or "0" to the switch that FormPermissions reads, so each case can turn checking
    // on or off.
    void security(bool on)
    {
        r->params.WriteParam("Yetkilendirme", "Güvenlik Sistemi Devrede", on ? "1" : "0");
    }
    // Captures by value, so each call of the factory makes a fresh TestForm with this caption,
    // kind, dataset and key, even after this call has returned.
    FormOpener::FormClass form(const QString &className, const QString &caption, Kind kind,
        TDDSet *data = nullptr, const QString &key = {})
    {
        return { className,
            [=, this] { return std::make_unique<TestForm>(trace, caption, kind, data, key); } };
    }
    // False as soon as any screen made since the last trace reset still exists.
    bool allFreed() const
    {
        for (const QPointer<QWidget> &f : trace.forms)
            if (f)
                return false;
        return true;
    }

    std::unique_ptr<RoutinesFixture> r;
    std::unique_ptr<FormPermissions> rights;
    std::unique_ptr<FormTabWidget> tabs;
    std::unique_ptr<FormOpener> opener;
    Trace trace;
    // Level 1 lets a user with no USERD row list a screen but not add to it or open its record
    // page, as the cases below expect.
    int level = 1;
    bool mdi = true;
};

TEST_P(FormOpenerTest, RightsAreCheckedBeforeAScreenShows)
{
    enum Opener { Modal, List, Table };
    struct Case
    {
        const char *name;
        Opener opener;
        const char *caption;
        Kind kind;
        int mode; // start page or list mode
        bool securityOn;
        QString refusal; // empty: the screen shows
    };
    // Kurlar has no USERD row, so level 1 decides it: mode 0 lists, but mode -1 (a new record) and
    // start page 1 on a GridList dialog are refused. Kind::Other is not checked, and with the
    // switch off every screen shows.
    const Case cases[] = {
        { "dialog, row forbids", Modal, "Tarifeler", Kind::SimpleDialog, 0, true,
            "G Kodlu Grup veya Kullanicinin Tarifeler Formunu Acma Yetkisi Yok" },
        { "list, row forbids", List, "Tarifeler", Kind::StdList, 0, true,
            "G Kodlu Grup veya Kullanıcının Tarifeler Formunu Açma Yetkisi Yok" },
        { "table, row forbids", Table, "Tarifeler", Kind::GridList, 0, true,
            "G Kodlu Kullanicinin ve Grubun Tarifeler Formunu Acma Yetkisi Yok" },
        { "list, level 1 lists", List, "Kurlar", Kind::StdList, 0, true, "" },
        { "list, level 1 adds not", List, "Kurlar", Kind::StdList, -1, true,
            "G Kodlu Grup veya Kullanıcının Kurlar Formunu Açma Yetkisi Yok" },
        { "dialog, level 1 record page", Modal, "Kurlar", Kind::GridList, 1, true,
            "G Kodlu Grup veya Kullanicinin Kurlar Formunu Acma Yetkisi Yok" },
        { "other screens are not checked", Modal, "Tarifeler", Kind::Other, 0, true, "" },
        { "dialog, switch off", Modal, "Tarifeler", Kind::SimpleDialog, 0, false, "" },
        { "list, switch off", List, "Tarifeler", Kind::StdList, 0, false, "" },
        { "new record, switch off", List, "Kurlar", Kind::StdList, -1, false, "" },
        { "table, switch off", Table, "Tarifeler", Kind::GridList, 0, false, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        security(c.securityOn);
        // Both trace and UI texts are reset per case, so every count below belongs to that case
        // alone.
        trace = Trace();
        t->ui().shown.clear();
        const FormOpener::FormClass screen = form("TFDeneme", c.caption, c.kind);
        if (c.opener == Modal)
            opener->ShowFormModal(screen, c.mode);
        else if (c.opener == List)
            opener->OpenListForm(screen, c.mode, true);
        else
            opener->OpenTableForm(c.caption);
        // The screen is made before its rights are checked, so one is created even when it is
        // refused.
        EXPECT_EQ(trace.created, 1);
        EXPECT_EQ(trace.shown, c.refusal.isEmpty() ? 1 : 0);
        EXPECT_TRUE(allFreed()) << "a refused or closed screen never stays behind";
        // Compared as a whole list, so a screen that shows must add no info text at all.
        const QStringList refusals = c.refusal.isEmpty() ? QStringList() : QStringList { c.refusal };
        EXPECT_EQ(t->ui().texts("info"), refusals);
    }
}

TEST_P(FormOpenerTest, ATableScreenAddsExactlyWhereItChanges)
{
    security(true);
    // TestForm accepts itself, so the dialog result comes back as Accepted.
    EXPECT_EQ(opener->OpenTableForm("ICHAT"), QDialog::Accepted);
    ASSERT_TRUE(trace.rights);
    EXPECT_TRUE(trace.rights->list);
    EXPECT_FALSE(trace.rights->add) << "EKLE is set, but YENILE is not";
    // The status line names both the user and the form.
    EXPECT_EQ(t->ui().lastStatus(0), "User : G    Form : ICHAT  ve  ICHAT Menu ");
}

TEST_P(FormOpenerTest, AnOpenListIsBroughtForwardNotOpenedTwice)
{
    security(true);
    // Level 7, so both lists open without any refusal.
    level = 7;
    // With `mdi` set and no modal flag, the list goes into a tab; the tab's object name is
    // expected to be the class name without its leading T.
    opener->OpenListForm(form("TFRehber", "Rehber", Kind::StdList), 0);
    opener->OpenListForm(form("TFKurlar", "Kurlar", Kind::StdList), 0);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "FKurlar");
    EXPECT_EQ(tabs->tabText(1), "Kurlar");
    EXPECT_EQ(trace.shown, 0) << "tabs are not modal";
    EXPECT_FALSE(tabs->findForm("FRehber")->shownModal());

    // Bringing an existing tab forward returns 0 and creates no new screen.
    EXPECT_EQ(opener->OpenListForm(form("TFRehber", "Rehber", Kind::StdList), 0), 0);
    EXPECT_EQ(trace.created, 2) << "the open one is reused";
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "FRehber");

    // A modal request frees the open one first; without the MDI default, all are modal.
    EXPECT_EQ(opener->OpenListForm(form("TFRehber", "Rehber", Kind::StdList), 0, true),
        QDialog::Accepted);
    // The open Rehber tab was freed before the modal one showed, leaving only Kurlar.
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(trace.shown, 1);
    EXPECT_TRUE(trace.shownModal);
    // Without the MDI default, even a request that is not modal is shown modally and adds no tab.
    mdi = false;
    EXPECT_EQ(
        opener->OpenListForm(form("TFKurlar", "Kurlar", Kind::StdList), 0), QDialog::Accepted);
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_EQ(trace.shown, 2);

    // A tab closed by the user is gone: the next request opens a new screen.
    mdi = true;
    opener->OpenListForm(form("TFKurlar", "Kurlar", Kind::StdList), 0);
    ASSERT_EQ(tabs->count(), 1);
    // The signal is emitted by hand; the closed screen is deleted later, so posted deferred
    // deletions are sent before the tab count and lookup are checked.
    tabs->tabCloseRequested(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_EQ(tabs->findForm("FKurlar"), nullptr);
}

TEST_P(FormOpenerTest, TheStartPageIsGivenAndTheSelectedKeyComesBack)
{
    t->exec("INSERT INTO [USER] (KODU,ADI) VALUES ('A','Ali')");
    security(false);
    // A real dataset over USER, so the opener can apply the filter and put the found record in
    // edit before showing.
    TDDSet users(&t->db(), &t->ui());
    users.eTableName = "USER";

    // Mode 1 is the start page, true asks for modal, and the filter picks record A.
    EXPECT_EQ(opener->OpenListForm(form("TFUserListe", "Kullanıcılar", Kind::StdList, &users, "A"),
                  1, true, "KODU='A'"),
        QDialog::Accepted);
    EXPECT_EQ(trace.startPage, 1);
    EXPECT_EQ(trace.dataState, TDDSet::dsEdit) << "the record the filter finds, in edit";
    EXPECT_EQ(opener->SelectedKey(), "A");

    users.Close();
    users.eFilter.clear();
    // Mode -2 gives start page 2, and the key "" shows that SelectedKey is reset, not left as "A".
    opener->OpenListForm(form("TFUserListe", "Kullanıcılar", Kind::StdList, &users, ""), -2, true);
    EXPECT_EQ(trace.startPage, 2) << "the mode's absolute value";
    EXPECT_EQ(opener->SelectedKey(), "") << "emptied before the screen shows";

    // The dialog's page control is switched to page 2 before it shows.
    opener->ShowFormModal(form("TFDeneme", "Deneme", Kind::SimpleDialog, nullptr, "K9"), 2);
    EXPECT_EQ(trace.pcPage, 2);
    EXPECT_EQ(opener->SelectedKey(), "K9");
}

TEST_P(FormOpenerTest, TheUserScreenNeedsLevelFive)
{
    // At level 4 the users screen is refused with an error text rather than an info text, and it
    // is still freed.
    level = 4;
    EXPECT_EQ(opener->ShowFormModal(form("TFUser", "Kullanici Tanimlari", Kind::GridList)), 0);
    EXPECT_EQ(trace.shown, 0);
    EXPECT_TRUE(allFreed());
    EXPECT_EQ(t->ui().texts("error"), QStringList { "Yetki Seviyeniz 4 ten büyük olmalıdır" });
    level = 5;
    EXPECT_EQ(opener->ShowFormModal(form("TFUser", "Kullanici Tanimlari", Kind::GridList)),
        QDialog::Accepted);
}

// Runs each test once per database engine.
INSTANTIATE_ENGINES(FormOpenerTest);

} // namespace

// Screens need a QApplication; defining main here keeps the shared test main (which makes
// only a QCoreApplication) out of this program.
int main(int argc, char **argv)
{
    // The QApplication must exist before any widget, so it is built before the tests start.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
