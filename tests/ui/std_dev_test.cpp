/*
 * Tests TFStdDev, the shared list-and-record screen, through small subclasses: the SANTRAL call
 * list, a variant with its own commands, a screen whose records carry FORMDETAY lines, and
 * timestamped folio lines. Each test opens a screen over the shared data module and four fixture
 * calls, then drives it through its named actions, filter row, grid and key presses. It checks
 * what the screen shows, the SQL it composes and the rows left in the database. A screen writes
 * its FORMLAR row on first opening, keyed by its object name, and later openings read the settings
 * back, so several tests seed or edit that row before show.
 */
#include "data/TFSDM.h"
#include "forms/ui/FilterHeader.h"
#include "forms/ui/GridPrintout.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFConfig.h"
#include "forms/ui/TFLog.h"
#include "forms/ui/TFStdDev.h"
#include "security/RecordHistory.h"
#include "security/SystemPasswords.h"
#include "security/ui/PasswordEditor.h"
#include "support/SessionState.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"
#include "ui/ModalDriver.h"
#include "ui/Typing.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QFormLayout>

// Readable failures.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Sends only a key press, synchronously, and no release follows, so the handlers under test must
// act on the press.
void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &event);
}

// A call list as a screen of this kind is written: a table, its columns, two record fields.
class TFCalls : public TFStdDev
{
public:
    explicit TFCalls(TFSDM &sdm, QWidget *parent = nullptr) : TFStdDev(sdm, parent)
    {
        // The object name is the FORMADI key of the screen's FORMLAR row and also part of its
        // layout file name.
        setObjectName("FCalls");
        setWindowTitle("Görüşmeler");
        tDBG().eTableName = "SANTRAL";
        tDBG().eOrder = "NO";
        addColumn("NO", "No");
        addColumn("ICHAT", "Dahili");
        addColumn("ARANANNO", "Aranan No");
        addColumn("KONTUR", "Kontür");
        addColumn("TARIH", "Tarih");
        addRecordField("ICHAT", "Dahili");
        addRecordField("ARANANNO", "Aranan No");
        // Each ':' reference to a field is replaced by that field's value, and YOK names no field,
        // so it drops out. For the row with ICHAT 102 this gives "Görüşme 102 ".
        DetailTitle = "Görüşme :ICHAT :YOK";
    }
};

// The call list with commands of its own, which make its menu.
class TFCallsWithCommands : public TFCalls
{
public:
    explicit TFCallsWithCommands(TFSDM &sdm) : TFCalls(sdm)
    {
        // Each command's action is kept so the tests can read whether rights enabled it.
        first = addCommand("Birinci", [] {});
        second = addCommand("İkinci", [] {});
    }
    QAction *first;
    QAction *second;
};

// Screens' rows with the controls designed on each as the lines of its record.
class TFScreens : public TFStdDev
{
public:
    // m_controls is built in the initializer list with the database and the ui, before the body
    // hooks its events and hands it to setLines.
    explicit TFScreens(TFSDM &sdm) : TFStdDev(sdm), m_controls(&sdm.DB(), sdm.ui())
    {
        setObjectName("FScreens");
        setWindowTitle("Ekranlar");
        tDBG().eTableName = "FORMLAR";
        tDBG().eOrder = "FORMADI";
        addColumn("FORMADI", "Form");
        addRecordField("FORMADI", "Form");
        m_controls.eTableName = "FORMDETAY";
        // The :FORMADI parameter ties the lines to the current record. It is filled in BeforeOpen,
        // so each opening of the lines reads the record selected at that moment.
        m_controls.eFilter = "FORMADI=:FORMADI";
        m_controls.eOrder = "OBJEADI";
        m_controls.events.BeforeOpen = [this](TDDSet &lines) {
            lines.setParam("FORMADI", tDBG().FieldByName("FORMADI"));
            return Status {};
        };
        // New lines take the record's FORMADI, so a line typed under a record belongs to it
        // without the user entering the key.
        m_controls.events.OnNewRecord = [this](TDDSet &lines) {
            lines.SetFieldValue("FORMADI", tDBG().FieldByName("FORMADI"));
        };
        setLines(&m_controls);
        addLineColumn("OBJEADI", "Nesne");
        addLineColumn("CLASSNAME", "Sınıf");
        addRecordField("CAPTION", "Başlık"); // after the lines, still above them
    }

private:
    TDDSet m_controls;
};

class StdDevTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // Four calls over three extensions and two months, with pulses 3, 1, 12 and 0. The
        // expected lists in the tests follow from these values.
        const struct
        {
            const char *date, *ext, *number;
            int pulses;
        } rows[] = {
            { "2024-01-05", "101", "00903121234567", 3 },
            { "2024-01-20", "102", "03121234567", 1 },
            { "2024-02-01", "101", "02125550000", 12 },
            { "2024-02-15", "103", "05321112233", 0 },
        };
        // Dates go through the dialect's conversion, so each engine receives them in its own form.
        for (const auto &r : rows)
            t->exec("INSERT INTO SANTRAL (TARIH,ICHAT,ARANANNO,KONTUR) VALUES (?,?,?,?)",
                { t->db().dialect().toDatabase(QDate::fromString(r.date, Qt::ISODate)), r.ext,
                    r.number, r.pulses });
    }

    // Reads the field from every record the data set holds, in its current order. With paging,
    // this covers only the rows read so far, not the whole table.
    static QStringList column(TFStdDev &f, const QString &field)
    {
        QStringList out;
        TDDSet &set = f.tDBG();
        for (int i = 0; i < set.RecordCount(); ++i)
            out << set.value(i, set.FieldIndex(field)).toString();
        return out;
    }
};

TEST_P(StdDevTest, FilterRowSortTabAndDateRangeRunOnTheServer)
{
    TFCalls f(*sdm);
    f.TabField = "ICHAT";
    f.TabList = "&1 101\n&2 102";
    f.show();
    // With no filter, the statement carries the form record's 1000-row cap as TOP. The filtered
    // statement below has no cap.
    EXPECT_EQ(f.tDBG().composeStatement(), "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY NO ");
    EXPECT_EQ(column(f, "ARANANNO").size(), 4);
    EXPECT_EQ(f.recInfoText(), "1 / 4");
    EXPECT_EQ(f.formCaptionText(), "Görüşmeler");

    FilterHeader *header = f.DBG()->filterHeader();
    const int number = f.DBG()->columnOf("ARANANNO");
    type(header->editor(number), "0");
    EXPECT_EQ(column(f, "ARANANNO").size(), 4) << "typing alone waits for the pause";
    press(header->editor(number), Qt::Key_Return);
    // Digits have no letter case: compared as typed, so the number's index serves.
    EXPECT_EQ(f.tDBG().composeStatement(),
        "SELECT  * FROM [SANTRAL] WHERE ( ( ([ARANANNO] LIKE :LQ1)) ) ORDER BY NO ");
    EXPECT_EQ(column(f, "ARANANNO").size(), 4);
    // "0" matched all four numbers, and "09" is found only inside "00903121234567", so the match
    // is not limited to the start of the text.
    type(header->editor(number), "09");
    press(header->editor(number), Qt::Key_Return);
    EXPECT_EQ(column(f, "ARANANNO"), QStringList { "00903121234567" })
        << "a dialled number is searched as text";

    header->editor(number)->clear();
    press(header->editor(number), Qt::Key_Return);
    // Text typed for the integer KONTUR column draws a warning, and the previous result is kept.
    type(header->editor(f.DBG()->columnOf("KONTUR")), "abc");
    press(header->editor(f.DBG()->columnOf("KONTUR")), Qt::Key_Return);
    ASSERT_FALSE(ui.texts("warning").isEmpty());
    EXPECT_EQ(ui.texts("warning").last(), "KONTUR : abc bir tam sayı değil")
        << "text for a number column is refused";
    EXPECT_EQ(column(f, "ARANANNO").size(), 4) << "and the list stays as it was";
    // Both filters are cleared so the sort below sees all four rows.
    header->editor(f.DBG()->columnOf("KONTUR"))->clear();
    press(header->editor(f.DBG()->columnOf("KONTUR")), Qt::Key_Return);

    // Clicking a heading sorts by it ascending, and a second click on the same heading reverses
    // the order. The sort goes into the SQL.
    emit header->sectionClicked(f.DBG()->columnOf("KONTUR"));
    EXPECT_EQ(column(f, "KONTUR"), (QStringList { "0", "1", "3", "12" }));
    emit header->sectionClicked(f.DBG()->columnOf("KONTUR"));
    EXPECT_EQ(column(f, "KONTUR"), (QStringList { "12", "3", "1", "0" })) << "again: descending";
    EXPECT_TRUE(f.tDBG().composeStatement().endsWith("ORDER BY [KONTUR] DESC "));

    ASSERT_TRUE(f.TabG()->isVisible());
    // Tab 0 is an added all-rows tab, so the first line of TabList is index 1 (101), and there is
    // one tab more than there are lines.
    EXPECT_EQ(f.TabG()->tabText(0), "&0 HEPSI");
    f.TabG()->setCurrentIndex(1);
    EXPECT_EQ(column(f, "ICHAT"), (QStringList { "101", "101" }));
    f.TabG()->setCurrentIndex(0);
    EXPECT_EQ(column(f, "ICHAT").size(), 4);
}

TEST_P(StdDevTest, AMillionCallsOpenAPageAtATime)
{
    // The generated calls come after the four of the fixture, extension 2xx.
    if (t->engine() == Dialect::Engine::Sqlite)
        t->exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
                "INSERT INTO SANTRAL (ICHAT,ARANANNO,KONTUR) "
                "SELECT '2' || (x % 100), '0212' || x, x % 7 FROM n");
    else
        t->exec("INSERT INTO SANTRAL (ICHAT,ARANANNO,KONTUR) "
                "SELECT '2' || (x % 100), '0212' || x, x % 7 FROM generate_series(1, 1000000) x");

    // The table now holds the four fixture calls plus a million generated ones, whose ARANANNO is
    // '0212' followed by x.
    TFCalls f(*sdm);
    // A cap of 250, above one packet, separates the first page read from the cap.
    f.MaxRecords = 250;
    f.show();
    EXPECT_EQ(f.tDBG().RecordCount(), TFStdDev::kListPacket) << "the first page, not the cap";
    // The '+' marks that more rows remain unread.
    EXPECT_EQ(f.recInfoText(), QString("1 / %1+").arg(TFStdDev::kListPacket));
    // Going to the last record reads up to the cap and no further, so the count and the position
    // both show 250.
    f.action("ASonKayit")->trigger();
    EXPECT_EQ(f.tDBG().RecordCount(), 250) << "the last record of a capped list is the cap";
    EXPECT_EQ(f.recInfoText(), "250 / 250");

    // A filter lifts the cap; scrolling to the end reads one more page, no more.
    FilterHeader *header = f.DBG()->filterHeader();
    const int ext = f.DBG()->columnOf("ICHAT");
    type(header->editor(ext), "2");
    press(header->editor(ext), Qt::Key_Return);
    ASSERT_EQ(f.tDBG().RecordCount(), TFStdDev::kListPacket);
    EXPECT_EQ(f.tDBG().FieldByName("ARANANNO").toString(), "02121");
    f.DBG()->scrollToBottom();
    // The scroll asks for more rows through the event loop, and processEvents lets that read
    // happen before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(f.tDBG().RecordCount(), 2 * TFStdDev::kListPacket);
    // The last row read is x = 2 * kListPacket, so the second page starts exactly where the first
    // stopped.
    EXPECT_EQ(column(f, "ARANANNO").value(2 * TFStdDev::kListPacket - 1),
        QString("0212%1").arg(2 * TFStdDev::kListPacket)) << "pages follow each other";

    // Walking past the last row read goes on reading.
    ASSERT_TRUE(f.tDBG().MoveTo(2 * TFStdDev::kListPacket - 1));
    // Moving past the last loaded row reads on and lands on x = 2 * kListPacket + 1.
    f.action("ASonraki")->trigger();
    EXPECT_EQ(f.tDBG().FieldByName("ARANANNO").toString(),
        QString("0212%1").arg(2 * TFStdDev::kListPacket + 1));
}

TEST_P(StdDevTest, AColumnsDropDownOffersOperatorsAndTheValuesLeftByTheOtherFilters)
{
    TFCalls f(*sdm);
    f.show();
    FilterHeader *header = f.DBG()->filterHeader();
    const int ext = f.DBG()->columnOf("ICHAT");
    const int pulses = f.DBG()->columnOf("KONTUR");
    // ">=1" removes extension 103's call, which has 0 pulses, and leaves 3 rows.
    header->setFilterText(pulses, ">=1");
    ASSERT_EQ(column(f, "ICHAT").size(), 3);

    // Opens a column's filter menu and triggers the entry with the given caption, or records a
    // failure listing the captions found. It returns all captions, and the menu is deleted when
    // the lambda returns.
    const auto choose = [&](int column, const QString &caption) {
        std::unique_ptr<QMenu> menu(f.filterMenu(column, &f));
        QStringList captions;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            captions << a->text();
            if (a->text() == caption)
                chosen = a;
        }
        if (chosen)
            chosen->trigger();
        else
            ADD_FAILURE() << "no entry " << caption.toStdString() << " in "
                          << captions.join('|').toStdString();
        return captions;
    };
    const QStringList captions = choose(ext, "101");
    EXPECT_FALSE(captions.contains("103")) << "103 has no pulses: the other filter hides it";
    EXPECT_TRUE(captions.contains("102"));
    // Choosing a value writes it as an '=' filter, which leaves the two calls from 101.
    EXPECT_EQ(header->filterText(ext), "=101");
    EXPECT_EQ(column(f, "ARANANNO"), (QStringList { "00903121234567", "02125550000" }));

    // An operator entry swaps the operator and keeps the operand: ">=1" becomes ">1", which drops
    // the call with 1 pulse.
    choose(pulses, "> Büyük");
    EXPECT_EQ(header->filterText(pulses), ">1");
    EXPECT_EQ(column(f, "KONTUR"), (QStringList { "3", "12" }));
    choose(ext, "Filitreyi Kaldır");
    // "Boş" filters for empty values. Every call has a pulse count, so the list ends up empty.
    choose(pulses, "Boş");
    EXPECT_TRUE(column(f, "KONTUR").isEmpty());
}

TEST_P(StdDevTest, AScreenWritesItsFormRecordOnceAndFollowsItsChanges)
{
    {
        // Opened and closed inside a block, so the row written on first opening is checked with no
        // screen alive.
        TFCalls f(*sdm);
        f.DateField = "TARIH";
        f.show();
        f.reject();
    }
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FCalls'").toInt(), 1);
    EXPECT_EQ(t->scalar("SELECT LBASLIK FROM FORMLAR").toString(), "Görüşmeler");
    EXPECT_EQ(t->scalar("SELECT KBASLIK FROM FORMLAR").toString(), "Görüşmeler");
    EXPECT_EQ(t->scalar("SELECT DBASLIK FROM FORMLAR").toString(), "Görüşme :ICHAT :YOK")
        << "a designed title is kept";
    // 1000 is the default cap written on first opening, the TOP 1000 seen in the filter test.
    EXPECT_EQ(t->scalar("SELECT MAXKAYIT FROM FORMLAR").toInt(), 1000);
    EXPECT_EQ(t->scalar("SELECT TARIHALANI FROM FORMLAR").toString(), "TARIH");
    EXPECT_EQ(t->scalar("SELECT ETABLENAME FROM FORMLAR").toString(), "SANTRAL");

    // Settings edited directly in the row must reach the next opening: the caption, a 2-row cap,
    // an empty date field, tabs, size, a mandatory field and label texts.
    t->exec("UPDATE FORMLAR SET LBASLIK='Tüm Görüşmeler', MAXKAYIT=2, TARIHALANI='', "
            "TABALAN='ICHAT', TABS=?, WIDTH=640, HEIGHT=90, ZORUNLUALAN='ICHAT,', "
            "ETIKETLER='LabelARANANNO=Numara;Label9=X;'",
        { QString("&1 101\n&2 102") });
    TFCalls f(*sdm);
    f.show();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMLAR").toInt(), 1) << "no second row";
    EXPECT_EQ(f.formCaptionText(), "Tüm Görüşmeler");
    EXPECT_EQ(column(f, "NO").size(), 2) << "the row limit";
    EXPECT_FALSE(f.SDTP1()->isVisible()) << "no date field: no date bar";
    EXPECT_EQ(f.TabG()->count(), 3);
    EXPECT_EQ(f.width(), 640);
    EXPECT_EQ(f.height(), 600) << "a height of 100 or less keeps the design";
    EXPECT_EQ(f.findChild<QLabel *>("LabelARANANNO")->text(), "Numara");

    // The mandatory field refuses the save with its caption; the record stays open.
    f.action("AEkle")->trigger();
    // Only ARANANNO is typed, which leaves the mandatory ICHAT empty.
    type(f.recordEditor("ARANANNO"), "0090");
    f.action("AKaydet")->trigger();
    ASSERT_FALSE(ui.texts("error").isEmpty());
    EXPECT_EQ(ui.texts("error").last(), "'Dahili' alanına bir değer girilmelidir");
    EXPECT_EQ(f.currentPage(), TFStdDev::Kayit);
    EXPECT_EQ(f.stateText(), "Yeni Kayıt");
    type(f.recordEditor("ICHAT"), "105");
    f.action("AKaydet")->trigger();
    EXPECT_EQ(f.currentPage(), TFStdDev::Liste);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT='105'").toInt(), 1);

    // Choosing the mandatory fields stores them whole; renaming a label keeps one entry.
    ui.picks << QStringList { "ARANANNO", "KONTUR" };
    f.action("AZorunlu")->trigger();
    EXPECT_EQ(t->scalar("SELECT ZORUNLUALAN FROM FORMLAR").toString(), "ARANANNO,KONTUR,");
    EXPECT_FALSE(f.tDBG().isRequired("ICHAT"));
    // The same label is renamed twice. The second name must replace the first, and the stored
    // entries come back ordered by label name.
    for (const char *text : { "Aranan", "Aranan Numara" }) {
        ui.inputs << QString(text);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.findChild<QLabel *>("LabelARANANNO"), &twice);
    }
    EXPECT_EQ(t->scalar("SELECT ETIKETLER FROM FORMLAR").toString(),
        "Label9=X;LabelARANANNO=Aranan Numara;");

    // Resetting deletes the row: the next opening writes it afresh.
    ui.answers << UserInterface::Answer::Yes << UserInterface::Answer::No;
    f.action("AFormSil")->trigger();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMLAR").toInt(), 0);
    EXPECT_EQ(ui.texts("info").last(), "Lütfen Formu Kapatıp Tekrar Açınız");
}

TEST_P(StdDevTest, AScreenLiesOverTheMainWindowsPictureWhenTheSiteAsksForIt)
{
    QWidget main;
    main.setGeometry(100, 50, 900, 700);
    // The picture is a child named MainImage, 640x480. With setting 1, the screen is expected to
    // take exactly that size.
    auto *picture = new QLabel(&main);
    picture->setObjectName("MainImage");
    picture->setGeometry(10, 20, 640, 480);
    main.show();
    const struct
    {
        const char *setting;
        QRect expected;
    } cases[] = {
        { "0", QRect() },
        { "1", QRect(110, 115, 640, 480) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        // The setting is written before each screen is built.
        sdm->params().WriteParam("Sistem", "Ana Ekranda Formlar Resim Buyuklugunde", c.setting);
        TFCalls f(*sdm);
        f.show();
        if (c.expected.isNull())
            EXPECT_NE(f.size(), QSize(640, 480)) << "the screen keeps its own size";
        else
            EXPECT_EQ(f.geometry(), c.expected);
    }
}

TEST_P(StdDevTest, DesignedControlsComeBackAtEveryOpening)
{
    const struct
    {
        int id;
        const char *object, *className, *field, *parent;
    } rows[] = {
        { 1, "EditNOTE", "TcxDBTextEdit", "NOTE", "" },
        { 2, "LabelNot", "TcxLabel", "", "" },
        { 3, "ICHAT", "TcxDBTextEdit", "ICHAT", "" }, // the screen has one: left alone
        { 4, "Gizem", "TFoo", "", "" },               // a class nobody knows: skipped
        { 5, "EditYok", "TcxDBTextEdit", "YOKALAN", "" },
    };
    // Every control gets top 200, left 30, height 0, width 150, is visible, and has "Not" as its
    // label text. SIRALAMA takes the id.
    for (const auto &r : rows)
        t->exec("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,OBJEADI,CLASSNAME,ALANADI,ALANETIKETI,"
                "UST,SOL,YUKSEKLIK,GENISLIK,GORUNUR,SIRALAMA,PARENT) "
                "VALUES (?,'FCalls',?,?,?,'Not',200,30,0,150,1,?,?)",
            { r.id, r.object, r.className, r.field, r.id, r.parent });
    TFCalls f(*sdm);
    f.show();
    auto *note = f.findChild<QLineEdit *>("EditNOTE");
    ASSERT_NE(note, nullptr);
    // UST is the top and SOL the left, hence (30, 200).
    EXPECT_EQ(note->geometry().topLeft(), QPoint(30, 200));
    EXPECT_EQ(note->width(), 150);
    ASSERT_NE(f.findChild<QLabel *>("LabelNot"), nullptr);
    EXPECT_EQ(f.findChild<QLabel *>("LabelNot")->text(), "Not");
    EXPECT_EQ(f.findChildren<QLineEdit *>("ICHAT").size(), 1);
    EXPECT_EQ(f.findChild<QWidget *>("Gizem"), nullptr);
    EXPECT_EQ(f.findChild<QWidget *>("EditYok"), nullptr);
    // At least one of the rows that made no widget reports a LoadControl error, which is the last
    // error shown.
    ASSERT_FALSE(ui.texts("error").isEmpty());
    EXPECT_TRUE(ui.texts("error").last().startsWith("LoadControl Hata :"));

    f.action("AYenile")->trigger();
    // Typing only after AYenile means the editor is in edit mode.
    type(note, "arandı");
    f.action("AKaydet")->trigger();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE NOTE='arandı'").toInt(), 1)
        << "a designed editor writes its field";
}

TEST_P(StdDevTest, EveryChangeOfARecordLeavesItsHistoryRow)
{
    // The two lambdas supply the fixed strings recorded with each change.
    RecordHistory history(sdm->DB(), sdm->messages(), sdm->clock(), [] { return QString("ALI"); },
        [] { return QString("MASA1"); });
    // Installed before any change, so every write below leaves its row.
    history.install();
    sdm->DB().eUserCode = "ALI";
    const auto operations = [this] {
        QStringList out;
        QSqlQuery q = t->exec("SELECT ISLEM FROM [LOG] WHERE [TABLE]='SANTRAL' ORDER BY LOGID");
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    TFCalls f(*sdm);
    f.show();
    f.action("AEkle")->trigger();
    type(f.recordEditor("ICHAT"), "104");
    f.action("AKaydet")->trigger();
    f.action("AIlkKayit")->trigger();
    f.action("AYenile")->trigger();
    type(f.recordEditor("ICHAT"), "9");
    f.action("AKaydet")->trigger();
    f.action("ACogalt")->trigger();
    EXPECT_EQ(f.recordEditor("ARANANNO")->text(), "00903121234567") << "the values are copied";
    f.action("AKaydet")->trigger();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO='00903121234567'").toInt(), 2)
        << "a clone is a new row with its own key";
    f.action("AYenile")->trigger();
    type(f.recordEditor("ICHAT"), "7");
    ui.answers << UserInterface::Answer::Yes;
    f.action("Kapat")->trigger(); // cancelled: nothing written
    ui.answers << UserInterface::Answer::Yes;
    f.action("ASil")->trigger();
    // The clone saves as a new insert, EKLE, and the cancelled edit adds nothing.
    EXPECT_EQ(operations(), (QStringList { "EKLE", "YENILE", "EKLE", "SIL" }));

    // One row selected and another focused: both are deleted.
    const int before = t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt();
    // Row 2 is selected while the current record is row 0, so the question counts 2 and both rows
    // are deleted.
    f.DBG()->selectionModel()->select(f.DBG()->model()->index(2, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(f.tDBG().MoveTo(0));
    ui.answers << UserInterface::Answer::Yes;
    f.action("ASil")->trigger();
    EXPECT_EQ(ui.texts("question").last(), "2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), before - 2);
}

// The text of one page of a PDF, through poppler's pdftotext.
QString pdfPage(const QString &pdf, int page)
{
    // Asks pdftotext for a single page, with -f and -l both set to it, keeping the layout, and
    // reads the text from standard output. On failure or after the 60-second wait, the result is
    // whatever was printed, possibly nothing.
    QProcess p;
    p.start("pdftotext", { "-layout", "-f", QString::number(page), "-l", QString::number(page),
                             pdf, "-" });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_P(StdDevTest, AThousandRowListPrintsWithHeadingsAndFooterOnEveryPage)
{
    // 996 generated rows plus the four fixture calls make 1000, the count the printout must hold.
    // The last generated ARANANNO is 0216996.
    if (t->engine() == Dialect::Engine::Sqlite)
        t->exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 996) "
                "INSERT INTO SANTRAL (ICHAT,ARANANNO,KONTUR) SELECT '2', '0216' || x, x FROM n");
    else
        t->exec("INSERT INTO SANTRAL (ICHAT,ARANANNO,KONTUR) "
                "SELECT '2', '0216' || x, x FROM generate_series(1, 996) x");
    TFCalls f(*sdm);
    f.show();
    ASSERT_LT(f.tDBG().RecordCount(), 1000) << "the list has read one page";
    // The list has read only one page, yet prepare() must bring the printout to all 1000 rows.
    GridPrintout printout(f.tDBG(), f.DBG()->shownColumns(), f.windowTitle());
    // A fixed print time makes the header date checkable as 01.03.2024 09:30.
    printout.setPrintedAt(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    ASSERT_TRUE(printout.prepare());
    EXPECT_EQ(printout.rowCount(), 1000) << "the printout holds the whole list";
    const QString pdf = t->homePath() + "/liste.pdf";
    ASSERT_TRUE(printout.writePdf(pdf));

    const QString first = pdfPage(pdf, 1);
    // The first page's footer gives the total, which then picks the last page to check.
    const QRegularExpression total("Sayfa 1 Toplam Sayfa (\\d+)");
    const QRegularExpressionMatch m = total.match(first);
    ASSERT_TRUE(m.hasMatch()) << first.toStdString();
    const int pages = m.captured(1).toInt();
    EXPECT_GE(pages, 10);
    EXPECT_TRUE(first.contains("Görüşmeler"));
    EXPECT_TRUE(first.contains("01.03.2024 09:30"));
    // Page 2 and the last page both need the headings and their own footer numbers.
    for (int page : { 2, pages }) {
        const QString text = pdfPage(pdf, page);
        SCOPED_TRACE(page);
        EXPECT_TRUE(text.contains("Aranan No")) << "the headings on every page";
        EXPECT_TRUE(text.contains(QString("Sayfa %1 Toplam Sayfa %2").arg(page).arg(pages)));
    }
    EXPECT_TRUE(pdfPage(pdf, pages).contains("0216996")) << "the last row on the last page";
}

TEST_P(StdDevTest, TheListGoesToAFileNamedAfterTheScreen)
{
    TFCalls f(*sdm);
    f.show();
    f.action("ATextGonder")->trigger();
    EXPECT_EQ(f.lastExport(), t->homePath() + "/Görüşmeler.txt");
    QFile file(f.lastExport());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final newline, so the 5 lines are the heading
    // plus the four calls.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), "No\tDahili\tAranan No\tKontür\tTarih");
    EXPECT_EQ(lines.size(), 5);
}

TEST_P(StdDevTest, DateRangeFollowsTheBarAndTheFirstDateDragsTheSecond)
{
    TFCalls f(*sdm);
    f.DateField = "TARIH";
    f.show();
    EXPECT_TRUE(f.SDTP1()->isVisible());
    f.SDTP2()->setDate(QDate(2024, 1, 1));
    // Setting the first date past the second drags the second up to it.
    f.SDTP1()->setDate(QDate(2024, 1, 10));
    EXPECT_EQ(f.SDTP2()->date(), QDate(2024, 1, 10));
    // 10 Jan to 1 Feb keeps the 20 Jan and 1 Feb calls, so the end day is included.
    f.SDTP2()->setDate(QDate(2024, 2, 1));
    f.findChild<QPushButton *>("dxbbFilter")->click();
    EXPECT_EQ(column(f, "ARANANNO"), (QStringList { "03121234567", "02125550000" }));
}

// Folio lines, whose date holds the hour too.
class TFFolioLines : public TFStdDev
{
public:
    explicit TFFolioLines(TFSDM &sdm) : TFStdDev(sdm)
    {
        setObjectName("FFolioLines");
        setWindowTitle("Folyo Satırları");
        tDBG().eTableName = "FOLYOISL";
        tDBG().eOrder = "NOTE";
        addColumn("NOTE", "Not");
        addColumn("TTARIH", "Tarih");
    }
};

TEST_P(StdDevTest, ADayChosenOnTheBarOrTypedInTheFilterRowTakesEveryHourOfIt)
{
    // Instants on both sides of 28 Feb's midnights. Only the 00:00 and 18:30 rows fall inside the
    // 28th.
    const QDateTime instants[] = { QDateTime(QDate(2024, 2, 27), QTime(23, 59)),
        QDateTime(QDate(2024, 2, 28), QTime(0, 0)), QDateTime(QDate(2024, 2, 28), QTime(18, 30)),
        QDateTime(QDate(2024, 2, 29), QTime(0, 0)) };
    int note = 0;
    // NOTE numbers the rows 1 to 4 in instant order, so the expected lists name the rows by
    // position.
    for (const QDateTime &at : instants)
        t->exec("INSERT INTO FOLYOISL (TTARIH,NOTE) VALUES (?,?)",
            { t->db().dialect().toDatabase(at), QString::number(++note) });
    TFFolioLines f(*sdm);
    f.DateField = "TTARIH";
    f.show();
    f.SDTP1()->setDate(QDate(2024, 2, 28));
    f.SDTP2()->setDate(QDate(2024, 2, 28));
    f.findChild<QPushButton *>("dxbbFilter")->click();
    EXPECT_EQ(column(f, "NOTE"), (QStringList { "2", "3" })) << "the bar's 28.02-28.02";

    // The end date is set before the start so the start cannot drag it. The bar then covers the
    // 27th to the 29th, and only the day typed in the filter row narrows the list.
    f.SDTP2()->setDate(QDate(2024, 2, 29));
    f.SDTP1()->setDate(QDate(2024, 2, 27));
    FilterHeader *header = f.DBG()->filterHeader();
    const int date = f.DBG()->columnOf("TTARIH");
    type(header->editor(date), "28.02.2024");
    press(header->editor(date), Qt::Key_Return);
    EXPECT_EQ(column(f, "NOTE"), (QStringList { "2", "3" })) << "28.02.2024 typed";
}

TEST_P(StdDevTest, TheFormRecordDecidesWhetherTheListAndTheDetailAreEditedInPlace)
{
    const struct
    {
        int list, detail;
    } cases[] = { { 1, 0 }, { 0, 1 }, { 0, 0 }, { 1, 1 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "LGIRIS " << c.list << " DGIRIS " << c.detail);
        // The row is replaced in each round, so the screen reads only this case's LGIRIS and
        // DGIRIS.
        t->exec("DELETE FROM FORMLAR WHERE FORMADI='FCalls'");
        t->exec("INSERT INTO FORMLAR (FORMADI,CAPTION,LGIRIS,DGIRIS) VALUES "
                "('FCalls','Görüşmeler',?,?)",
            { c.list, c.detail });
        TFCalls f(*sdm);
        f.show();
        EXPECT_EQ(f.DBG()->editTriggers() != QAbstractItemView::NoEditTriggers, c.list == 1);
        EXPECT_EQ(f.DBD()->editTriggers() != QAbstractItemView::NoEditTriggers, c.detail == 1);
        f.close();
    }
}

TEST_P(StdDevTest, EnterInAListEditedInPlaceGoesToTheNextColumnAndPastTheLastOpensARow)
{
    t->exec("INSERT INTO FORMLAR (FORMADI,CAPTION,LGIRIS) VALUES ('FCalls','Görüşmeler',1)");
    TFCalls f(*sdm);
    f.show();
    StdGrid *grid = f.DBG();
    const QHeaderView *header = grid->horizontalHeader();
    int last = -1;
    // Finds the last visible column in visual order, which is where Enter stops moving and opens a
    // row.
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            last = header->logicalIndex(visual);
    ASSERT_EQ(last, grid->columnOf("TARIH")) << "the columns as the screen declares them";

    grid->setCurrentIndex(grid->model()->index(0, grid->columnOf("ICHAT")));
    press(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), grid->columnOf("ARANANNO"));
    // Moving between columns starts no insert or edit.
    EXPECT_EQ(f.tDBG().state(), TDDSet::dsBrowse);

    grid->setCurrentIndex(grid->model()->index(0, last));
    press(grid, Qt::Key_Return);
    EXPECT_EQ(f.tDBG().state(), TDDSet::dsInsert) << "a new row";
}

TEST_P(StdDevTest, TheRecordsLinesAreTypedUnderItSavedWithItAndDeletedOneByOne)
{
    TFCalls plain(*sdm);
    plain.show();
    plain.action("AGor")->trigger();
    EXPECT_FALSE(plain.RDBD()->isVisible()) << "a screen without lines has no line grid";
    plain.reject();

    TFScreens f(*sdm);
    f.show();
    const auto lines = [&] {
        return t->scalar("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FYeni'").toInt();
    };
    f.action("AEkle")->trigger();
    StdGrid *grid = f.RDBD();
    ASSERT_TRUE(grid->isVisible());
    // The record page lays out through a QFormLayout. Comparing rows shows that CAPTION, added
    // after setLines, is still placed above the grid.
    auto *form = static_cast<QFormLayout *>(f.recordPage()->layout());
    int fieldRow = -1, gridRow = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(f.recordEditor("CAPTION"), &fieldRow, &role);
    form->getWidgetPosition(grid->parentWidget(), &gridRow, &role);
    EXPECT_LT(fieldRow, gridRow) << "the record's fields above its lines";
    type(f.recordEditor("FORMADI"), "FYeni");
    // Adding a line to an unsaved record writes the record first, so the line's FORMADI has a row
    // to belong to.
    f.findChild<QToolButton *>("RDBDEkle")->click();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='FYeni'").toInt(), 1)
        << "a new record is written before its first line";
    ASSERT_EQ(f.lineSet()->state(), TDDSet::dsInsert);
    const auto cell = [&](int row, const char *field) {
        return grid->model()->index(row, grid->columnOf(field));
    };
    ASSERT_TRUE(grid->model()->setData(cell(0, "OBJEADI"), "Edit1"));
    grid->setCurrentIndex(cell(0, "OBJEADI"));
    press(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), cell(0, "CLASSNAME")) << "Enter goes to the next column";
    press(grid, Qt::Key_Return);
    ASSERT_EQ(f.lineSet()->RecordCount(), 2) << "and past the last one opens a line";
    ASSERT_TRUE(grid->model()->setData(cell(1, "OBJEADI"), "Edit2"));
    // Starting the second line wrote the first one.
    EXPECT_EQ(lines(), 1) << "the line left behind is written";
    f.action("AKaydet")->trigger();
    EXPECT_EQ(lines(), 2) << "the line being typed is saved with the record";
    EXPECT_FALSE(f.lineSet()->Active()) << "and the lines close with the record page";

    ASSERT_TRUE(f.tDBG().Last());
    ASSERT_EQ(f.tDBG().FieldByName("FORMADI").toString(), "FYeni");
    f.action("AGor")->trigger();
    ASSERT_EQ(f.lineSet()->RecordCount(), 2);
    const qsizetype questions = ui.texts("question").size();
    // In view mode the line delete does nothing, and no question is asked.
    f.action("ARecSatirSil")->trigger();
    EXPECT_EQ(ui.texts("question").size(), questions) << "a record only looked at keeps its lines";
    f.action("Kapat")->trigger();

    f.action("AYenile")->trigger();
    grid->setCurrentIndex(cell(0, "OBJEADI"));
    // No keeps both lines, and the Yes that follows deletes the current line, Edit1.
    ui.answers << UserInterface::Answer::No;
    f.action("ARecSatirSil")->trigger();
    EXPECT_EQ(ui.texts("question").last(), "Seçili Satır Silinecektir ; Emin misiniz ?");
    EXPECT_EQ(lines(), 2);
    ui.answers << UserInterface::Answer::Yes;
    f.action("ARecSatirSil")->trigger();
    EXPECT_EQ(t->scalar("SELECT OBJEADI FROM FORMDETAY WHERE FORMADI='FYeni'").toString(),
        "Edit2")
        << "the chosen line goes";
}

TEST_P(StdDevTest, AddEditAndSaveThroughTheActions)
{
    TFCalls f(*sdm);
    f.show();
    EXPECT_EQ(f.stateText(), "");
    f.action("AEkle")->trigger();
    ASSERT_EQ(f.currentPage(), TFStdDev::Kayit);
    EXPECT_EQ(f.stateText(), "Yeni Kayıt");
    // The new record counts as the fifth of five.
    EXPECT_EQ(f.recInfoText(), "5 / 5");
    EXPECT_TRUE(f.action("AKaydet")->isEnabled());
    EXPECT_FALSE(f.action("ASil")->isEnabled());
    type(f.recordEditor("ICHAT"), "104");
    type(f.recordEditor("ARANANNO"), "0090555");
    f.action("AKaydet")->trigger();
    EXPECT_EQ(f.currentPage(), TFStdDev::Liste);
    EXPECT_EQ(t->scalar("SELECT ARANANNO FROM SANTRAL WHERE ICHAT='104'").toString(), "0090555");

    f.action("AIlkKayit")->trigger();
    EXPECT_EQ(f.recInfoText(), "1 / 5");
    EXPECT_FALSE(f.action("AOnceki")->isEnabled());
    f.action("AYenile")->trigger();
    ASSERT_EQ(f.currentPage(), TFStdDev::Kayit);
    EXPECT_EQ(f.formCaptionText(), "Görüşmeler") << "the record title is the caption";
    EXPECT_EQ(f.stateText(), "Düzelt");
    f.recordEditor("ICHAT")->clear();
    type(f.recordEditor("ICHAT"), "109");
    f.action("ASonraki")->trigger(); // saves first
    EXPECT_EQ(
        t->scalar("SELECT ICHAT FROM SANTRAL WHERE ARANANNO='00903121234567'").toString(), "109");
    EXPECT_EQ(f.recInfoText(), "2 / 5");
    EXPECT_EQ(f.formCaptionText(), "Görüşme 102 ") << "the next record names itself";

    // Cancelling a changed record asks; No keeps it, Yes drops the change.
    f.action("AYenile")->trigger();
    type(f.recordEditor("ICHAT"), "9");
    // The queued No answers the question Kapat asks about the unsaved change.
    ui.answers << UserInterface::Answer::No;
    f.action("Kapat")->trigger();
    EXPECT_EQ(f.currentPage(), TFStdDev::Kayit);
    ui.answers << UserInterface::Answer::Yes;
    f.action("Kapat")->trigger();
    EXPECT_EQ(f.currentPage(), TFStdDev::Liste);
    EXPECT_EQ(
        t->scalar("SELECT ICHAT FROM SANTRAL WHERE ARANANNO='03121234567'").toString(), "102");

    ui.answers << UserInterface::Answer::Yes;
    f.action("ASil")->trigger();
    EXPECT_EQ(ui.texts("question").last(), "1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    // 4 = the five rows after the insert, less the one deleted.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 4);

    // The unknown :YOK reference leaves only its surrounding spaces, hence two spaces before
    // "son".
    EXPECT_EQ(TFStdDev::expandTitle("Detay :ICHAT :YOK son", f.tDBG()),
        "Detay " + f.tDBG().FieldByName("ICHAT").toString() + "  son")
        << "an unknown field reference disappears";
}

TEST_P(StdDevTest, ClosingAnEditedRecordAsksAndEscapeLeavesTheRecordPage)
{
    TFCalls f(*sdm);
    f.show();
    f.action("AGor")->trigger();
    ASSERT_EQ(f.currentPage(), TFStdDev::Kayit);
    EXPECT_TRUE(f.recordEditor("ICHAT")->isReadOnly()) << "viewing does not edit";
    // Escape on an editor of the record page returns to the list.
    press(f.recordEditor("ICHAT"), Qt::Key_Escape);
    EXPECT_EQ(f.currentPage(), TFStdDev::Liste);

    f.action("AYenile")->trigger();
    ui.answers << UserInterface::Answer::No;
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ui.texts("question").last(), "Kaydetmeden kapatıyorsunuz. Emin misiniz?");
    ui.answers << UserInterface::Answer::Yes;
    f.reject();
    EXPECT_FALSE(f.isVisible());
    // Closing also closes the data set.
    EXPECT_FALSE(f.tDBG().Active());
}

TEST_P(StdDevTest, PermissionsWithoutARowFollowTheLevel)
{
    // With security on and no USERD row for group KAT, rights come only from the login level.
    ASSERT_TRUE(sdm->params().WriteParam("Yetkilendirme", "Güvenlik Sistemi Devrede", "1"));
    changeLogin(*sdm, [&](LoginState &s) { s.groupCode = "KAT"; });
    const struct
    {
        int level;
        bool add, edit, remove;
    } cases[] = { { 1, false, false, false }, { 2, true, false, false }, { 3, true, true, false },
        { 4, true, true, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        changeLogin(*sdm, [&](LoginState &s) { s.level = c.level; });
        TFCalls f(*sdm);
        f.show();
        EXPECT_EQ(f.action("AEkle")->isEnabled(), c.add);
        EXPECT_EQ(f.action("AYenile")->isEnabled(), c.edit);
        EXPECT_EQ(f.action("ASil")->isEnabled(), c.remove);
        f.reject();
    }
}

TEST_P(StdDevTest, ColumnLayoutIsKeptPerUser)
{
    {
        TFCalls f(*sdm);
        f.show();
        f.DBG()->setColumnHidden(f.DBG()->columnOf("KONTUR"), true);
        f.action("AFormTasKaydet")->trigger();
        // The layout file is per user, under Tnm/ALI for the logged-in ALI, and named after the
        // screen.
        EXPECT_TRUE(f.layoutFile().endsWith("Tnm/ALI/FCalls2.tnm"));
        f.reject();
    }
    TFCalls f(*sdm);
    f.show();
    EXPECT_TRUE(f.DBG()->isColumnHidden(f.DBG()->columnOf("KONTUR")));
    EXPECT_TRUE(f.DBG()->isColumnHidden(f.DBG()->columnOf("FIYAT"))) << "undeclared columns";
    f.action("AKolonTasSifirla")->trigger();
    EXPECT_FALSE(f.DBG()->isColumnHidden(f.DBG()->columnOf("KONTUR")));
}

TEST_P(StdDevTest, TheScreensOwnCommandsFollowItsMenuRow)
{
    changeLogin(*sdm, [&](LoginState &s) { s.groupCode = "KAT"; });
    const struct
    {
        const char *name;
        bool security;
        const char *menuRow; // LISTE,EKLE of "Görüşmeler Menu"
        int level;
        bool first, second;
    } cases[] = {
        { "permissions off", false, nullptr, 1, true, true },
        { "no menu row, level 1", true, nullptr, 1, false, false },
        { "no menu row, level 2", true, nullptr, 2, true, true },
        { "the menu row", true, "1,0", 4, true, false },
    };
    // Without security both commands are on. With security and no menu row, level 2 enables both
    // and level 1 neither. A menu row with LISTE 1 and EKLE 0 enables only the first, even at
    // level 4.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sdm->params().WriteParam(
            "Yetkilendirme", "Güvenlik Sistemi Devrede", c.security ? "1" : "0"));
        // USERD is emptied in each round, so only the case's menu row exists.
        t->exec("DELETE FROM USERD");
        if (c.menuRow)
            t->exec(QString("INSERT INTO USERD (KODU,FORM,LISTE,EKLE) VALUES "
                            "('KAT','Görüşmeler Menu',%1)")
                        .arg(c.menuRow));
        changeLogin(*sdm, [&](LoginState &s) { s.level = c.level; });
        TFCallsWithCommands f(*sdm);
        f.show();
        EXPECT_EQ(f.first->isEnabled(), c.first);
        EXPECT_EQ(f.second->isEnabled(), c.second);
        f.reject();
    }
}

TEST_P(StdDevTest, CtrlShiftF11OpensThePhoneBookOverTheScreen)
{
    TFCalls f(*sdm);
    f.show();
    QString opened;
    ModalDriver driver([&](QWidget *modal) {
        opened = modal->objectName();
        modal->close();
    });
    // The shortcut is sent to the grid, and the driver records the modal's object name and closes
    // it.
    press(f.DBG(), Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(opened, "FRehber");
}

TEST_P(StdDevTest, TheColumnLayoutIsStoredBehindTheSystemPasswordWhenTheSettingAsks)
{
    ASSERT_TRUE(SystemPasswords(sdm->params(), sdm->messages())
                    .setPassword("Sistem", "Sistem Şifresi", "kok"));
    const struct
    {
        const char *setting, *typed;
        bool stored;
    } cases[] = { { "0", nullptr, true }, { "1", "yanlış", false }, { "1", "kok", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << (c.typed ? c.typed : "-"));
        ASSERT_TRUE(sdm->params().WriteParam("Genel", "Form Tasarımını Kaydet Şifreli", c.setting));
        TFCalls f(*sdm);
        f.show();
        // Any layout file from an earlier round is removed, so the existence check reflects only
        // this save.
        QFile::remove(f.layoutFile());
        const qsizetype asked = ui.texts("input").size();
        if (c.typed)
            ui.inputs << QString(c.typed);
        f.action("AFormTasKaydet")->trigger();
        // A prompt is counted only when a password is typed. With setting 0 nothing is asked.
        EXPECT_EQ(ui.texts("input").size(), asked + (c.typed ? 1 : 0));
        EXPECT_EQ(QFile::exists(f.layoutFile()), c.stored);
        f.reject();
    }
}

TEST_P(StdDevTest, ParameterTableShowsThisProgramsRowsAndClearsTheCacheOnClose)
{
    t->exec("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
            "VALUES ('OTEL','X','Y','Z')");
    // The cache is turned on and filled by one read, so the closing check can see it cleared.
    sdm->params().setCacheEnabled(true);
    sdm->params().ReadParam("Test", "Anahtar", "1");
    ASSERT_TRUE(sdm->params().isCached("Test", "Anahtar"));

    TFConfig f(*sdm);
    bool closed = false;
    // closed() fires on reject, and the check inside runs at that moment, which proves the cache
    // was cleared first.
    QObject::connect(&f, &TFStdDev::closed, [&] {
        closed = true;
        EXPECT_FALSE(sdm->params().isCached("Test", "Anahtar")) << "cleared before closed()";
    });
    f.show();
    EXPECT_EQ(f.windowTitle(), "Konfigürasyon Tablosu");
    EXPECT_EQ(f.bottomLabel()->text(), sdm->DB().databaseLabel());
    EXPECT_FALSE(column(f, "KEYNAME").contains("Y")) << "another program's row";
    EXPECT_TRUE(column(f, "KEYNAME").contains("Anahtar"));
    EXPECT_TRUE(f.DBG()->isColumnHidden(f.DBG()->columnOf("CONFIGID")));
    EXPECT_EQ(
        f.DBG()->model()->headerData(f.DBG()->columnOf("VALUESTR"), Qt::Horizontal), "Değeri");

    // A password parameter shows neither its hash nor its length, in the list or the record.
    f.reject();
    ASSERT_TRUE(SystemPasswords(sdm->params(), sdm->messages())
                    .setPassword("Yetkilendirme", "Kapatma Şifresi", "gizli"));
    TFConfig masked(*sdm);
    masked.show();
    TDDSet &rows = masked.tDBG();
    int row = -1;
    for (int i = 0; i < rows.RecordCount(); ++i)
        if (rows.value(i, rows.FieldIndex("KEYNAME")).toString() == "Kapatma Şifresi")
            row = i;
    ASSERT_GE(row, 0);
    EXPECT_NE(rows.value(row, rows.FieldIndex("VALUESTR")).toString(), "gizli") << "stored hashed";
    const QModelIndex value = masked.DBG()->model()->index(row, masked.DBG()->columnOf("VALUESTR"));
    // Four dots, whatever the password's length.
    EXPECT_EQ(value.data().toString(), "●●●●");
    ASSERT_TRUE(rows.MoveTo(row));
    masked.action("AGor")->trigger();
    auto *editor = qobject_cast<QLineEdit *>(masked.recordEditor("VALUESTR"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "") << "the stored hash is never loaded into the editor";
    EXPECT_EQ(editor->placeholderText(), PasswordEditor::keepNote());
    masked.reject();
    EXPECT_TRUE(closed);

    TFConfig section(*sdm);
    // setSection before show limits the list to that section's rows.
    section.setSection("Test");
    section.show();
    EXPECT_EQ(column(section, "KEYNAME"), QStringList { "Anahtar" });
}

TEST_P(StdDevTest, HistoryOfOneRecordNewestFirstAndReadOnly)
{
    const struct
    {
        const char *date, *time, *table, *no, *op;
    } rows[] = { { "2024-01-01", "10:00:00", "ICHAT", "101", "EKLE" },
        { "2024-01-02", "09:00:00", "ICHAT", "101", "YENILE" },
        { "2024-01-02", "11:00:00", "ICHAT", "101", "SIL" },
        { "2024-01-03", "08:00:00", "ICHAT", "102", "EKLE" },
        { "2024-01-03", "08:00:00", "DOVIZ", "101", "EKLE" } };
    // Five log rows: three for ICHAT 101, one for another number, and one for another table. Only
    // the first three belong to the record.
    for (const auto &r : rows)
        t->exec("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO) "
                "VALUES (?,?,'ALI',?,?,?)",
            { t->db().dialect().toDatabase(QDate::fromString(r.date, Qt::ISODate)), r.time, r.op,
                r.table, r.no });
    TFLog f(*sdm);
    // Called before show, so the list opens on that record's history.
    f.showRecord("ICHAT", "101");
    f.show();
    // Newest first, by date and then time.
    EXPECT_EQ(column(f, "ISLEM"), (QStringList { "SIL", "YENILE", "EKLE" }));
    EXPECT_FALSE(f.action("AEkle")->isEnabled());
    EXPECT_FALSE(f.action("ASil")->isEnabled());
    EXPECT_FALSE(f.action("ACogalt")->isEnabled());
    EXPECT_FALSE(f.action("AYenile")->isEnabled());
    // Double-clicking row 0 opens its record page, where editors are read-only.
    emit f.DBG()->doubleClicked(f.DBG()->model()->index(0, 0));
    EXPECT_EQ(f.currentPage(), TFStdDev::Kayit) << "choosing a row shows its record";
    EXPECT_TRUE(f.recordEditor("ISLEM") == nullptr);
    EXPECT_TRUE(f.recordEditor("TABLOADI")->isReadOnly());
}

// TEST_P cases run only for the parameter sets instantiated here.
INSTANTIATE_ENGINES(StdDevTest);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
