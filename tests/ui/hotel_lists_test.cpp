/*
 * Drives the hotel list screens against a test database, once per engine the fixture is
 * instantiated on. The screens covered are the calls screen, the log list, the guest search rack,
 * the archiving dialog, a tariff screen and a bare table screen. The fixture writes the program
 * date, starts the session module, sets the logged-in user and builds the folio posting pipeline
 * that the calls screen needs. Each test then inserts rows, shows a screen, drives its boxes or
 * actions, and checks the listed rows, cell texts, alignment, column widths and stored values.
 * Filter boxes are fired with editingFinished, the Return key or the filter header's applyNow, and
 * every row check first fetches all rows.
 */
#include "data/TFSDM.h"
#include "forms/FormDefinition.h"
#include "forms/ui/FilterHeader.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFLog.h"
#include "forms/ui/TFStdAdo.h"
#include "hotel/ui/TFArsivleme.h"
#include "hotel/ui/TFGorusme.h"
#include "hotel/ui/TFInfoRack.h"
#include "pipeline/FolioPosting.h"
#include "support/SessionState.h"
#include "support/TestDatabase.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

// Lets googletest print a QString in failure messages as a quoted UTF-8 string.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Shared fixture for every TEST_P here, which runs once for each parameter that
// INSTANTIATE_ENGINES supplies at the end of the file.
class HotelListsTest : public EngineTest
{
protected:
    // The steps run in a fixed order: the date row is inserted before the session module is
    // created and started, and the folio pipeline is built last from the started module's
    // database, parameters, messages, errors, SQL, program dates and clock.
    void SetUp() override
    {
        EngineTest::SetUp();
        // Stops when the base setup hit a fatal assertion, so nothing is built on a half-ready
        // fixture.
        if (HasFatalFailure())
            return;
        // The hotel's business day, which the screens take as the program date.
        day = QDate(2024, 2, 28);
        // The date goes through the engine's dialect, so the same value is stored correctly on
        // each engine.
        t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {t->db().dialect().toDatabase(day)});
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        const Status started = sdm->start();
        // A failed start ends SetUp with the error text, and googletest then skips the test body.
        ASSERT_TRUE(started) << started.error().toStdString();
        changeLogin(*sdm, [&](LoginState &s) { s.userCode = "ALI"; });
        folio = std::make_unique<FolioPosting>(sdm->DB(), sdm->params(), sdm->messages(),
                                               sdm->errors(), sdm->sql(), sdm->programDates(),
                                               sdm->clock());
    }

    // Inserts one unposted call (AKTARILDI 0) to one fixed dialled number with an empty note; the
    // date and time pass through the dialect, and the extension and price are bound as values.
    void call(const QDate &date, const QTime &time, const QString &extension, double price)
    {
        t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,FIYAT,[NOTE],AKTARILDI) "
                "VALUES (?,?,?,'02125551234',?,'',0)",
                {t->db().dialect().toDatabase(date), t->db().dialect().toDatabase(time),
                 extension, price});
    }

    // Fetches all rows before counting, so the list covers the whole result; it returns the
    // field's text for each row in the dataset's order, or an empty list when no row matches.
    static QStringList column(TDDSet &set, const QString &field)
    {
        set.FetchAll();
        QStringList out;
        for (int i = 0; i < set.RecordCount(); ++i)
            out << set.value(i, set.FieldIndex(field)).toString();
        return out;
    }

    // QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand to run
    // the screen's refilter the way a typed entry would.
    static void enter(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

    // Answers the screens' prompts from its queues and records what they show by kind; tests count
    // and read these texts with ui.texts.
    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
    std::unique_ptr<FolioPosting> folio;
    QDate day;
};

// Of five calls over three days, only the three on the program date show, ordered by time: 08:30
// on 101, 10:00 on 102 and 11:00 on 105, which gives the extension list 101, 102, 105.
TEST_P(HotelListsTest, CallsListShowsTheDaysCallsOfTheDateAndExtensionBoxes)
{
    call(day.addDays(-1), QTime(9, 0), "101", 1);
    call(day, QTime(11, 0), "105", 2);
    call(day, QTime(8, 30), "101", 3);
    call(day, QTime(10, 0), "102", 4);
    call(day.addDays(1), QTime(9, 0), "101", 5);

    TFGorusme f(*sdm, *folio);
    f.show();
    EXPECT_EQ(f.ETarih()->text(), day.toString("dd.MM.yyyy"));
    EXPECT_EQ(column(f.tSantral2(), "ICHAT"), QStringList({"101", "102", "105"}))
        << "the program date's calls in time order";
    EXPECT_EQ(f.LCount()->text(), "Toplam : 3 Kayıt");
    // RecNo counts from zero here, so 2 is the last of the three rows.
    EXPECT_EQ(f.tSantral2().RecNo(), 2) << "the list opens on its last call";
    QStringList written;
    // Collects field=caption pairs in the definition's column order as written by the first show.
    for (const FormDefinition::Column &c : f.definition().columns())
        written << c.field + "=" + c.caption;
    EXPECT_EQ(written, QStringList({"TARIH=Tarih", "SAAT=Saat", "ICHAT=İç Hat", "ODANO=Oda",
                                    "ARANANNO=Aranan No", "ADI=Adı", "SURE=Süre", "KONTUR=Kontür",
                                    "FIYAT=Fiyat", "NOTE=Not", "AKTARILDI=Aktarıldı", "NO=No"}))
        << "the first showing writes the designed grid into the definition file";

    struct Case
    {
        const char *date;
        const char *extension;
        QStringList expected;
    };
    const QString today = day.toString("dd.MM.yyyy");
    const QString yesterday = day.addDays(-1).toString("dd.MM.yyyy");
    // The date box is set without its signal, and only the extension entry fires the refilter, so
    // the date text must be read when that happens. An empty extension means no extension filter,
    // and the yesterday case leaves only the 09:00 call on 101.
    const Case cases[] = {
        {"", "105", {"105"}},
        {"", "1' OR '1'='1", {}}, // typed text stays a value
        {"", "", {"101", "102", "105"}},
        {"yesterday", "", {"101"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + "/" + c.extension);
        f.ETarih()->setText(QString(c.date) == "yesterday" ? yesterday : today);
        enter(f.EIcHat(), c.extension);
        EXPECT_EQ(column(f.tSantral2(), "ICHAT"), c.expected);
    }
    // The error count is taken first so that the check below sees exactly one new message for
    // 31.02.2024, a date that does not exist.
    const int errorsBefore = int(ui.texts("error").size());
    enter(f.ETarih(), "31.02.2024");
    EXPECT_EQ(ui.texts("error").size(), errorsBefore + 1) << "an impossible date is told";
    // The rows are still those of the last case (yesterday, extension 101), so a rejected date
    // leaves the previous filter standing.
    EXPECT_EQ(column(f.tSantral2(), "ICHAT"), QStringList({"101"})) << "and the rows stay";
    f.close();
}

// The screen is shown once per default locale. The price follows the locale's group and decimal
// marks, so 1234.5 shows as 1.234,50 or 1,234.50. The time drops its seconds, while date, pulses,
// duration and extension keep fixed forms.
TEST_P(HotelListsTest, TheCallsListShowsPriceTimeAndDateAsPeopleReadThem)
{
    call(day, QTime(8, 30, 15), "101", 1234.5);
    // Sets pulses and duration on every SANTRAL row; the call just inserted is the only row.
    t->exec("UPDATE SANTRAL SET KONTUR=12345, SURE='00:01:30'");
    struct Case
    {
        QLocale locale;
        const char *price;
    };
    const Case cases[] = {
        {QLocale(QLocale::Turkish, QLocale::Turkey), "1.234,50"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1,234.50"},
    };
    // QLocale::setDefault stays in force for later tests in the same process, so the default in
    // effect before the loop is kept and restored at the end.
    const QLocale before;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Built inside the loop after setDefault, so each screen is created under its case's
        // locale.
        TFGorusme f(*sdm, *folio);
        f.resize(900, 300);
        f.show();
        StdGrid *grid = f.DBG();
        // Row 0 is the only call, and columnOf maps a field name to its grid column.
        const auto cell = [&](const char *field) {
            return grid->model()->index(0, grid->columnOf(field));
        };
        struct Shown
        {
            const char *field;
            QString text;
            bool right;
        };
        const Shown shown[] = {
            {"FIYAT", c.price, true},
            {"SAAT", "08:30", false},
            {"TARIH", "28.02.2024", false},
            {"KONTUR", "12345", true},
            {"SURE", "00:01:30", false},
            {"ICHAT", "101", false},
        };
        for (const Shown &s : shown) {
            SCOPED_TRACE(s.field);
            EXPECT_EQ(cell(s.field).data().toString(), s.text);
            // The alignment role comes back as an int holding the flags; only the AlignRight bit
            // is checked, both for the cell and for its header.
            const auto align = Qt::Alignment(cell(s.field).data(Qt::TextAlignmentRole).toInt());
            EXPECT_EQ(align.testFlag(Qt::AlignRight), s.right);
            const auto title = Qt::Alignment(grid->model()
                ->headerData(grid->columnOf(s.field), Qt::Horizontal, Qt::TextAlignmentRole)
                .toInt());
            EXPECT_EQ(title.testFlag(Qt::AlignRight), s.right)
                << "the title stands over its values";
            const int width = grid->columnWidth(grid->columnOf(s.field));
            EXPECT_GE(width, grid->fontMetrics().horizontalAdvance(s.text))
                << "the value fits its column";
            // The column must be at least as wide as the checked text and as the header section's
            // own size hint.
            EXPECT_GE(width, grid->horizontalHeader()->sectionSizeHint(grid->columnOf(s.field)))
                << "the title fits its column";
        }
        // Any background on the looked-up room column counts; the colour itself is not checked.
        EXPECT_NE(cell("ODANO").data(Qt::BackgroundRole), QVariant())
            << "a looked-up column is tinted";
        // EditRole keeps the stored double, while the display role holds the locale text.
        EXPECT_EQ(cell("FIYAT").data(Qt::EditRole).toDouble(), 1234.5)
            << "an edit starts from the stored price";
        // A screenshot named after the locale is saved only when SANTRAL_TEST_SHOTS names a
        // folder.
        if (const QByteArray shots = qgetenv("SANTRAL_TEST_SHOTS"); !shots.isEmpty())
            f.grab().save(QString::fromLocal8Bit(shots) + "/calls-list-" + c.locale.name()
                          + ".png");
        f.close();
    }
    QLocale::setDefault(before);
}

// The later screens' grid is the same grid: a day as people write it, numbers on the right,
// every column as wide as its title and values.
TEST_P(HotelListsTest, TheLaterListsShowDaysAndNumbersAlike)
{
    // SAAT is stored as text here and must show exactly as written, with seconds, whereas the
    // calls list shows 08:30 for 08:30:15.
    t->exec("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK) "
            "VALUES (?,'08:30:15','ALI','Düzeltme','ICHAT','101','KULLANICI')",
            {t->db().dialect().toDatabase(day)});
    TFLog f(*sdm);
    f.resize(900, 300);
    f.show();
    StdGrid *grid = f.DBG();
    // ASSERT so that the row-0 checks below never index an empty model.
    ASSERT_GE(grid->model()->rowCount(), 1);
    struct Shown
    {
        const char *field;
        QString text;
        bool right;
    };
    const Shown shown[] = {
        {"TARIH", "28.02.2024", false},
        {"SAAT", "08:30:15", false}, // a text column, shown as written
        {"KULLANICI", "ALI", false},
    };
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.field);
        const QModelIndex cell = grid->model()->index(0, grid->columnOf(s.field));
        EXPECT_EQ(cell.data().toString(), s.text);
        EXPECT_EQ(Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()).testFlag(Qt::AlignRight),
                  s.right);
        EXPECT_GE(grid->columnWidth(grid->columnOf(s.field)),
                  grid->fontMetrics().horizontalAdvance(s.text));
    }
    // LOGID is a number column, so both its first cell and its header are right-aligned.
    const int id = grid->columnOf("LOGID");
    EXPECT_TRUE(Qt::Alignment(grid->model()->index(0, id).data(Qt::TextAlignmentRole).toInt())
                    .testFlag(Qt::AlignRight));
    EXPECT_TRUE(Qt::Alignment(grid->model()
                                  ->headerData(id, Qt::Horizontal, Qt::TextAlignmentRole)
                                  .toInt())
                    .testFlag(Qt::AlignRight));
    if (const QByteArray shots = qgetenv("SANTRAL_TEST_SHOTS"); !shots.isEmpty())
        f.grab().save(QString::fromLocal8Bit(shots) + "/log-list.png");
    f.close();
}

// Extension 105 has place 105 and an open stay with KNO 7001 in room 105, so its call can be
// posted to a folio. The price column has no delegate and can be edited, while each listed
// read-only column has a delegate that makes no editor.
TEST_P(HotelListsTest, ACorrectedPriceIsKeptAndPostedByHandOnlyOnce)
{
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('105','105')");
    t->exec("INSERT INTO CIN (KNO,ODANO,KONAKLAMA) VALUES (7001,'105','SATIS')");
    call(day, QTime(9, 0), "105", 2);

    TFGorusme f(*sdm, *folio);
    f.show();
    TDDSet &calls = f.tSantral2();
    ASSERT_EQ(calls.RecordCount(), 1);
    const int price = calls.FieldIndex("FIYAT");
    const QModelIndex priceCell = f.DBG()->model()->index(0, price);
    EXPECT_EQ(f.DBG()->itemDelegateForColumn(price), nullptr) << "the price can be corrected";
    for (const char *field : {"ICHAT", "ARANANNO", "TARIH", "AKTARILDI"}) {
        QAbstractItemDelegate *d = f.DBG()->itemDelegateForColumn(calls.FieldIndex(field));
        ASSERT_NE(d, nullptr) << field;
        // priceCell is passed only as some index; the check is that each read-only delegate
        // returns no editor.
        EXPECT_EQ(d->createEditor(f.DBG()->viewport(), {}, priceCell), nullptr) << field;
    }

    // Events are processed after setData, so any posted work from the edit is handled before the
    // stored value is read.
    ASSERT_TRUE(f.DBG()->model()->setData(priceCell, 5.5));
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(t->scalar("SELECT FIYAT FROM SANTRAL").toDouble(), 5.5)
        << "the corrected price is stored when the edit ends";

    // Posting by hand sets AKTARILDI to 1 and charges the folio BORC 5.5, the corrected price
    // rather than the inserted 2.
    f.Aktar();
    EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts("error").join("|").toStdString();
    EXPECT_EQ(t->scalar("SELECT AKTARILDI FROM SANTRAL").toInt(), 1);
    EXPECT_DOUBLE_EQ(t->scalar("SELECT BORC FROM FOLYOISL").toDouble(), 5.5)
        << "posting by hand charges the corrected price";
    EXPECT_EQ(calls.FieldByName("AKTARILDI").toInt(), 1) << "the list shows the posting";

    // A second Aktar on the same call is refused with one error, and FOLYOISL still holds a single
    // row.
    f.Aktar();
    ASSERT_FALSE(ui.texts("error").isEmpty());
    EXPECT_EQ(ui.texts("error").last(), "Bu Görüşme Zaten Aktarılmış Bir Daha Aktarılamaz.");
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 1);
    f.close();
}

// Extensions 105 and 101 have places, and the number both of them dialled is in REHBER. The 11:00
// call on 109 to another number has neither, so its looked-up room and name come out empty.
TEST_P(HotelListsTest, TheCallsListLooksUpTheRoomAndThePhoneBooksName)
{
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('105','Oda 105'), ('101','Salon')");
    t->exec("INSERT INTO REHBER (ADISOYADI,ISTEL) VALUES ('AYSE KAYA','02125551234')");
    call(day, QTime(9, 0), "105", 2);
    call(day, QTime(10, 0), "101", 3);
    t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,FIYAT,AKTARILDI) "
            "VALUES (?,'11:00:00','109','05320000000',1,0)",
            {t->db().dialect().toDatabase(day)});

    TFGorusme f(*sdm, *folio);
    f.show();
    EXPECT_EQ(column(f.tSantral2(), "ODANO"), QStringList({"Oda 105", "Salon", ""}));
    EXPECT_EQ(column(f.tSantral2(), "ADI"), QStringList({"AYSE KAYA", "AYSE KAYA", ""}));
    const int room = f.tSantral2().FieldIndex("ODANO");
    // The dataset model's flags lack ItemIsEditable for the looked-up room column.
    EXPECT_FALSE(f.tSantral2().flags(f.tSantral2().index(0, room)) & Qt::ItemIsEditable)
        << "a looked-up value is shown, never written";

    // A filter box under a lookup column selects the keys whose looked-up value matches.
    const struct
    {
        const char *field;
        const char *typed;
        QStringList extensions;
    } cases[] = {{"ODANO", "sal", {"101"}},
                 {"ODANO", "", {"105", "101", "109"}},
                 {"ADI", "AYSE", {"105", "101"}},
                 {"ADI", "x' OR '1'='1", {}}};
    // Each case fills one filter box, applies it at once, checks the extensions, then empties the
    // same box and applies again so that the next case starts from the full list. 'sal' finds
    // Salon whatever the case, and the quoted OR text matches nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "/" + c.typed);
        f.DBG()->filterHeader()->setFilterText(f.tSantral2().FieldIndex(c.field), c.typed);
        f.DBG()->filterHeader()->applyNow();
        QApplication::processEvents();
        EXPECT_EQ(column(f.tSantral2(), "ICHAT"), c.extensions);
        f.DBG()->filterHeader()->setFilterText(f.tSantral2().FieldIndex(c.field), "");
        f.DBG()->filterHeader()->applyNow();
    }
    EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts("error").join("|").toStdString();
    f.close();
}

// 'AY' is found in AYLA, KAYA, TAY, Ayhan and SARAY, one in each of the five name fields, giving 5
// rows; ALI/VELI and O'NEIL have no match. 'ay' also gives 5, so case does not matter, and 'O'N'
// finds the one apostrophe name.
TEST_P(HotelListsTest, GuestSearchFindsTheTextInAnyOfTheFiveNames)
{
    const char *names[][5] = {
        {"AYLA", "", "", "", ""},     {"", "KAYA", "", "", ""}, {"", "", "TAY", "", ""},
        {"", "", "", "Ayhan", ""},    {"", "", "", "", "SARAY"}, {"ALI", "VELI", "", "", ""},
        {"O'NEIL", "", "", "", ""},
    };
    // Gives each stay its own KNO from 1 to 7 and a room of 100 plus that number.
    int folioNo = 1;
    for (const auto &n : names) {
        t->exec("INSERT INTO CIN (KNO,ODANO,MADI1,MADI2,MADI3,MADI4,MADI5) VALUES "
                "(?,?,?,?,?,?,?)",
                {folioNo, QString::number(100 + folioNo), n[0], n[1], n[2], n[3], n[4]});
        ++folioNo;
    }

    TFInfoRack f(*sdm);
    f.show();
    EXPECT_EQ(f.tCIn2().RecordCount(), 7);
    const struct
    {
        const char *typed;
        int rows;
    } cases[] = {{"AY", 5}, {"ay", 5}, {"O'N", 1}, {"x' OR '1'='1", 0}, {"", 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        f.EAra()->setText(c.typed);
        // The search runs on Return, so the key event is sent straight to the search box.
        QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f.EAra(), &enterKey);
        f.tCIn2().FetchAll();
        EXPECT_EQ(f.tCIn2().RecordCount(), c.rows);
    }
    EXPECT_TRUE(ui.texts("error").isEmpty()) << ui.texts("error").join("|").toStdString();
    f.close();
}

// The calls from two days and one day before the program date move to SANTARV, and the program
// date's call on 103 stays. The date picker opens on the day before the program date.
TEST_P(HotelListsTest, ArchivingDialogMovesTheCallsBeforeTheProgramDate)
{
    call(day.addDays(-2), QTime(9, 0), "101", 1);
    call(day.addDays(-1), QTime(9, 0), "102", 2);
    call(day, QTime(9, 0), "103", 3);

    TFArsivleme f(*sdm);
    EXPECT_EQ(f.windowTitle(), "Arşivleme Programı");
    EXPECT_EQ(f.datePicker()->date(), day.addDays(-1));
    ASSERT_TRUE(f.Baslat());
    EXPECT_EQ(ui.texts("info").last(), "Arşivleme İşlemi Tamamlandı");
    EXPECT_EQ(f.progressBar()->value(), f.progressBar()->maximum());
    EXPECT_EQ(t->scalar("SELECT ICHAT FROM SANTRAL").toString(), "103")
        << "today's calls stay";
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTARV").toInt(), 2);
}

// A screen of the later generation on the tariff table, as the users screen is written.
class TFTariffs : public TFStdAdo
{
public:
    // Sets the table, the order and the screen's own filter on the dataset; FIYAT > 0 hides the
    // free row that the test inserts.
    explicit TFTariffs(TFSDM &sdm) : TFStdAdo(sdm)
    {
        setObjectName("FTariffs");
        setWindowTitle("Tarifeler");
        tDBG().eTableName = "TELTARIFE";
        tDBG().eOrder = "ULKE";
        tDBG().eFilter = "FIYAT > 0";
    }
};

// Three priced countries show under a top of 1000 rows, and the free row stays hidden. The extra
// filter ULKE LIKE '%YA' keeps ALMANYA and ITALYA but not FRANSA, and it empties eTop. Clearing it
// brings back the screen's own filter and hides the extra filter box.
TEST_P(HotelListsTest, TheExtraFilterNarrowsTheListAndLiftsTheRowLimit)
{
    for (const char *country : {"ALMANYA", "FRANSA", "ITALYA"})
        t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES (?,'49',1)", {country});
    t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES ('BEDAVA','1',0)");

    TFTariffs f(*sdm);
    f.show();
    EXPECT_EQ(f.tDBG().RecordCount(), 3) << "the screen's own filter holds";
    EXPECT_EQ(f.tDBG().eTop, "1000");
    EXPECT_EQ(f.LCount()->text(), "Toplam : 3 Kayıt");

    // Queued before the click, because SBEkFilitreClick asks for the filter through exactly one
    // input prompt.
    ui.inputs.enqueue(QString("ULKE LIKE '%YA'"));
    f.SBEkFilitreClick();
    EXPECT_EQ(ui.texts("input").size(), 1);
    EXPECT_EQ(column(f.tDBG(), "ULKE"), QStringList({"ALMANYA", "ITALYA"}));
    EXPECT_EQ(f.tDBG().eTop, "") << "a list narrowed by the extra filter is never cut";
    EXPECT_TRUE(f.EkFilitre()->isVisibleTo(&f));

    // An empty extra filter counts as no extra filter.
    f.setExtraFilter(QString());
    EXPECT_EQ(f.tDBG().RecordCount(), 3);
    EXPECT_EQ(f.tDBG().eFilter, "FIYAT > 0") << "the screen's own filter comes back";
    EXPECT_FALSE(f.EkFilitre()->isVisibleTo(&f));
    f.close();
}

TEST_P(HotelListsTest, TheBareScreenOfAPlainTableListsEveryColumn)
{
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('101','101'), ('102','102')");
    // forTable builds a generic screen for the named table. The first show writes all six ICHAT
    // columns into the definition in table order.
    std::unique_ptr<OpenableForm> form = TFStdAdo::forTable(*sdm, "ICHAT");
    auto *screen = static_cast<TFStdAdo *>(form->widget());
    screen->setObjectName("FICHAT"); // as the form openers name it
    screen->setWindowTitle("ICHAT");
    screen->show();
    EXPECT_EQ(column(screen->tDBG(), "KODU"), QStringList({"101", "102"}));
    QStringList written;
    for (const FormDefinition::Column &c : screen->definition().columns())
        written << c.field;
    EXPECT_EQ(written, QStringList({"KODU", "YERI", "KULLANICI", "NOTE", "GRUBU", "CARPAN"}))
        << "the first showing writes every column of the table";
    screen->close();
}

} // namespace

// Instantiates this fixture's parameterized tests; without it none of the TEST_P tests here would
// run.
INSTANTIATE_ENGINES(HotelListsTest);

// A QApplication must exist before any widget is made, so it is created before googletest parses
// its flags and runs.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
