/*
 * Tests the grid screens by driving them as a user would: record pages, filters, printing, phone
 * book, users, rights, help and folio detail. The fixture starts a TFSDM over the test database
 * with a ScriptedUserInterface. Queued inputs and answers in that UI stand in for dialogs, and its
 * texts collect errors, questions and infos across a test. Screens are built directly, shown, then
 * driven through their click methods, shortcuts and synthetic Qt events. Results are checked both
 * in the dataset, through `column`, and by SQL on the table. `printed` runs a print command under
 * a ModalDriver that confirms the output choice and captures the text window's lines. Local
 * TFStdDao subclasses set up older screens over chosen tables and columns.
 */
#include "data/ScriptedUserInterface.h"
#include "data/TFSDM.h"
#include "forms/FormDefinition.h"
#include "forms/ui/FilterHeader.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdAdo.h"
#include "reports/ui/TFCikti.h"
#include "reports/ui/TFHelp.h"
#include "reports/ui/TFRehber.h"
#include "security/PasswordHasher.h"
#include "security/ui/TFUser.h"
#include "security/ui/TFYetkiT.h"
#include "support/SessionState.h"
#include "support/TestDatabase.h"
#include "ui/ModalDriver.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QWheelEvent>

// Lets googletest print QString values as quoted text in failure messages.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class GridRecordsTest : public EngineTest
{
protected:
    // Stops early if the base setup failed, since nothing below can run without the database.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure())
            return;
        // The hotel's business day, which the screens take as the program date.
        t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)",
                {t->db().dialect().toDatabase(QDate(2024, 2, 28))});
        // PTARIH must be filled before start, because the screens read the program date from it.
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        const Status started = sdm->start();
        // The Status carries an error text, shown when start fails.
        ASSERT_TRUE(started) << started.error().toStdString();
        // Every test runs as user ALI unless it changes the login.
        changeLogin(*sdm, [&](LoginState &s) { s.userCode = "ALI"; });
    }

    // Fetches every row first, so the loop reads the whole set and row positions match MoveTo
    // indexes.
    static QStringList column(TDDSet &set, const QString &field)
    {
        set.FetchAll();
        QStringList out;
        for (int i = 0; i < set.RecordCount(); ++i)
            out << set.value(i, set.FieldIndex(field)).toString();
        return out;
    }

    // Types into a record-page editor as a person would.
    static void type(QWidget *editor, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        emit edit->textEdited(text);
    }

    // Cumulative over the test, so checks compare sizes or the last entry.
    QStringList errors() const { return ui.texts("error"); }

    // Runs a print command; the output choice is confirmed and the text window's lines
    // are taken as the report.
    QStringList printed(const std::function<void()> &command)
    {
        QStringList lines;
        ModalDriver driver([&lines](QWidget *modal) {
            if (auto *window = qobject_cast<TFCikti *>(modal)) {
                lines = window->lines();
                window->close();
            } else if (auto *run = modal->findChild<QPushButton *>("Raporla")) {
                run->click();
            }
        });
        command();
        return lines;
    }

    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
};

// The bare later screen of a plain table, as the form openers make it.
std::unique_ptr<TFStdAdo> tableScreen(TFSDM &sdm, const QString &table)
{
    auto screen = std::make_unique<TFStdAdo>(sdm);
    screen->tDBG().eTableName = table;
    screen->setObjectName("F" + table);
    screen->setWindowTitle(table);
    return screen;
}

// ICHAT has six fields, more than four, so a record page is built; TELTARIFE has four, so it gets
// none.
TEST_P(GridRecordsTest, TheAutomaticRecordPageComesWithMoreThanFourFields)
{
    auto extensions = tableScreen(*sdm, "ICHAT"); // six fields
    extensions->show();
    ASSERT_TRUE(extensions->hasRecordPage());
    EXPECT_FALSE(extensions->SCB()->isHidden());
    QLabel *first = extensions->SCB()->widget()->findChild<QLabel *>("LabelKODU");
    ASSERT_NE(first, nullptr);
    // (400 - 6 x 12.5) / 2 = 162.5, to the even 162; the label sits 3 pixels lower.
    EXPECT_EQ(first->geometry(), QRect(15, 165, 110, 20));
    struct Place
    {
        const char *field;
        QPoint at;
    };
    // Two fields to a row, with rows 25 pixels apart: KODU and YERI on y 162, KULLANICI at the
    // left of 187, and CARPAN at the right of 212.
    const Place places[] = {{"KODU", {125, 162}}, {"YERI", {495, 162}},
                            {"KULLANICI", {125, 187}}, {"CARPAN", {495, 212}}};
    for (const Place &p : places) {
        SCOPED_TRACE(p.field);
        QWidget *editor = extensions->recordEditor(p.field);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->pos(), p.at) << "two fields to a row, 370 pixels apart";
    }
    // Clicking a record-page label asks for a new caption, which the queued input supplies.
    ui.inputs.enqueue(QString("Dahili"));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &click);
    EXPECT_EQ(first->text(), "Dahili") << "a click retitles the label on screen";
    extensions->close();

    auto tariffs = tableScreen(*sdm, "TELTARIFE"); // four fields
    tariffs->show();
    EXPECT_FALSE(tariffs->hasRecordPage());
    // Without a record page, a new row is added in the list itself; the cancel then drops it.
    tariffs->NewRecClick();
    EXPECT_EQ(tariffs->currentPage(), TFStdDao::Liste) << "the row is added in the list";
    tariffs->BtnVazgecClick();
    tariffs->close();
}

TEST_P(GridRecordsTest, RecordsAreAddedEditedClonedAndDeletedOnTheRecordPage)
{
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('101','Oda 101')");
    auto f = tableScreen(*sdm, "ICHAT");
    f->show();
    FormDefinition def = f->definition();
    // Marks YERI as mandatory in the screen's definition before any record is added.
    ASSERT_TRUE(def.writeMandatoryFields({{"YERI", "Yeri", 30}}));

    // Add: nothing is saved while a mandatory field is empty.
    f->NewRecClick();
    EXPECT_EQ(f->currentPage(), TFStdDao::Kayit);
    type(f->recordEditor("KODU"), "102");
    f->BtnKaydetClick();
    // The refused save leaves the table at one row and adds exactly one error.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_EQ(errors().last(), "Yeri Alanı Doldurulması Zorunludur\r"
                               "Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz");
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ICHAT").toInt(), 1);
    type(f->recordEditor("YERI"), "Oda 102");
    f->BtnKaydetClick();
    // Still one error: the second save added none.
    EXPECT_EQ(errors().size(), 1) << errors().join("|").toStdString();
    EXPECT_EQ(f->currentPage(), TFStdDao::Liste);
    EXPECT_EQ(t->scalar("SELECT YERI FROM ICHAT WHERE KODU='102'").toString(), "Oda 102");

    // Edit.
    f->tDBG().MoveTo(column(f->tDBG(), "KODU").indexOf("101"));
    f->EditRecClick();
    EXPECT_EQ(qobject_cast<QLineEdit *>(f->recordEditor("YERI"))->text(), "Oda 101");
    type(f->recordEditor("YERI"), "Salon");
    f->BtnKaydetClick();
    EXPECT_EQ(t->scalar("SELECT YERI FROM ICHAT WHERE KODU='101'").toString(), "Salon");

    // Cancel leaves the table as it was.
    f->NewRecClick();
    type(f->recordEditor("KODU"), "999");
    type(f->recordEditor("YERI"), "Yok");
    f->BtnVazgecClick();
    EXPECT_EQ(f->currentPage(), TFStdDao::Liste);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ICHAT").toInt(), 2);

    // Clone: the copy of an existing key is refused and stays in edit until it is changed.
    f->tDBG().MoveTo(column(f->tDBG(), "KODU").indexOf("101"));
    // The clone copies KODU as well as YERI, so the first save hits the existing key 101.
    f->CloneRecClick();
    EXPECT_EQ(qobject_cast<QLineEdit *>(f->recordEditor("YERI"))->text(), "Salon");
    f->BtnKaydetClick();
    ASSERT_EQ(errors().size(), 2);
    EXPECT_TRUE(errors().last().startsWith("Kayıt yapılamadı : ")) << errors().last().toStdString();
    EXPECT_EQ(f->currentPage(), TFStdDao::Kayit) << "the record stays in edit";
    type(f->recordEditor("KODU"), "103");
    f->BtnKaydetClick();
    EXPECT_EQ(t->scalar("SELECT YERI FROM ICHAT WHERE KODU='103'").toString(), "Salon");

    // Delete: the focused row after the count question; No keeps it.
    f->tDBG().MoveTo(column(f->tDBG(), "KODU").indexOf("102"));
    // With no selection, delete acts on the focused row only, hence "1 Adet" in the question.
    f->DBG()->clearSelection();
    f->DeleteRecClick();
    EXPECT_EQ(ui.texts("question").last(), "1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ICHAT").toInt(), 3);
    // The first delete had no answer queued and left all three rows; this one answers Yes.
    ui.answers.enqueue(UserInterface::Answer::Yes);
    f->DeleteRecClick();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ICHAT WHERE KODU='102'").toInt(), 0);
    QStringList left = column(f->tDBG(), "KODU");
    left.sort();
    EXPECT_EQ(left, QStringList({"101", "103"}));
    EXPECT_EQ(f->LCount()->text(), "Toplam : 2 Kayıt");
    f->close();
}

// On the record page PageUp and PageDown step through the records, saving the one being
// edited first, and Ctrl+Insert saves and opens a new one; on the later screen the wheel
// moves the list's record.
TEST_P(GridRecordsTest, TheRecordPageKeysAndTheWheelMoveThroughTheRecords)
{
    // Rows 101 to 108, ordered by KODU, so RecNo 0 is 101 and RecNo 7 is 108.
    for (int i = 1; i <= 8; ++i)
        t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES (?,?)",
            {QString::number(100 + i), QString("Oda %1").arg(100 + i)});
    auto f = tableScreen(*sdm, "ICHAT");
    f->tDBG().eOrder = "KODU";
    f->show();
    ASSERT_EQ(f->tDBG().RecordCount(), 8);
    // Fires every shortcut bound to the sequence directly, without depending on focus.
    const auto press = [&f](const QKeySequence &keys) {
        for (QShortcut *s : f->findChildren<QShortcut *>())
            if (s->key() == keys)
                emit s->activated();
    };
    const auto shownYeri = [&f] {
        return qobject_cast<QLineEdit *>(f->recordEditor("YERI"))->text();
    };

    f->tDBG().MoveTo(0);
    f->EditRecClick();
    ASSERT_EQ(f->currentPage(), TFStdDao::Kayit);
    type(f->recordEditor("YERI"), "Salon");
    // From record 0 in edit, PageDown saves "Salon" to 101 and opens record 1 (102) for editing.
    press(QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(t->scalar("SELECT YERI FROM ICHAT WHERE KODU='101'").toString(), "Salon")
        << "the edited record is saved before moving on";
    EXPECT_EQ(f->tDBG().RecNo(), 1);
    EXPECT_EQ(shownYeri(), "Oda 102");
    EXPECT_EQ(f->tDBG().state(), TDDSet::dsEdit) << "the next record is open for editing";
    // From record 1, the first PageUp reaches record 0 and the second stays there, as there is
    // nothing before it.
    press(QKeySequence(Qt::Key_PageUp));
    press(QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(f->tDBG().RecNo(), 0);
    EXPECT_EQ(shownYeri(), "Salon");

    // The editor would take Ctrl+Insert as "copy" and the page would never see it.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Insert, Qt::ControlModifier);
    // Ignored first, so isAccepted afterwards tells whether the editor claimed the key.
    override.ignore();
    QApplication::sendEvent(f->recordEditor("YERI"), &override);
    EXPECT_FALSE(override.isAccepted()) << "the editor leaves Ctrl+Insert to the page";
    press(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_EQ(f->tDBG().state(), TDDSet::dsInsert);
    EXPECT_EQ(f->currentPage(), TFStdDao::Kayit);
    EXPECT_EQ(shownYeri(), "");
    f->BtnVazgecClick();
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();

    // The expected moves depend on the platform's lines per wheel notch.
    const int lines = QApplication::wheelScrollLines();
    const auto wheel = [&f](int angle) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f->DBG()->viewport(), &e);
    };
    f->tDBG().MoveTo(0);
    // One notch down from row 0 moves `lines` rows, capped at 7, the last row of eight; two more
    // notches reach 7 and stop there.
    wheel(-120);
    EXPECT_EQ(f->tDBG().RecNo(), qMin(lines, 7)) << "a notch towards the user moves down";
    wheel(-240);
    EXPECT_EQ(f->tDBG().RecNo(), 7) << "never past the last record";
    // One notch up from row 7 moves back by `lines`, but not below row 0.
    wheel(120);
    EXPECT_EQ(f->tDBG().RecNo(), qMax(0, 7 - lines));
    f->close();
}

TEST_P(GridRecordsTest, ThePhoneBookKeepsItsRecordsAndNumbersThem)
{
    TFRehber f(*sdm);
    f.show();
    ASSERT_TRUE(f.hasRecordPage());
    f.NewRecClick();
    type(f.recordEditor("ADISOYADI"), "AYSE KAYA");
    type(f.recordEditor("ISTEL"), "02125551234");
    f.BtnKaydetClick();
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    // The first record is numbered 1.
    EXPECT_EQ(t->scalar("SELECT COUNTER FROM REHBER").toInt(), 1);

    // The older screen copies every field of the clone, the record number too.
    f.CloneRecClick();
    type(f.recordEditor("ADISOYADI"), "ALI KAYA");
    f.BtnKaydetClick();
    EXPECT_EQ(column(f.tRehber(), "ADISOYADI"), QStringList({"AYSE KAYA", "ALI KAYA"}));
    EXPECT_EQ(t->scalar("SELECT ISTEL FROM REHBER WHERE ADISOYADI='ALI KAYA'").toString(),
              "02125551234");
    // Both records now carry COUNTER 1, because the clone copied it.
    EXPECT_EQ(t->scalar("SELECT COUNTER FROM REHBER WHERE ADISOYADI='ALI KAYA'").toInt(), 1);

    f.tRehber().MoveTo(column(f.tRehber(), "ADISOYADI").indexOf("ALI KAYA"));
    f.EditRecClick();
    type(f.recordEditor("CEPTEL"), "05321112233");
    f.BtnKaydetClick();
    EXPECT_EQ(t->scalar("SELECT CEPTEL FROM REHBER WHERE ADISOYADI='ALI KAYA'").toString(),
              "05321112233");
    // An unset phone may read back as null or as an empty string, depending on the engine.
    EXPECT_TRUE(t->scalar("SELECT CEPTEL FROM REHBER WHERE ADISOYADI='AYSE KAYA'").isNull()
                || t->scalar("SELECT CEPTEL FROM REHBER WHERE ADISOYADI='AYSE KAYA'")
                       .toString()
                       .isEmpty());

    ui.answers.enqueue(UserInterface::Answer::Yes);
    f.tRehber().MoveTo(column(f.tRehber(), "ADISOYADI").indexOf("ALI KAYA"));
    f.DeleteRecClick();
    EXPECT_EQ(column(f.tRehber(), "ADISOYADI"), QStringList({"AYSE KAYA"}));
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM REHBER").toInt(), 1);
    // Screenshots are saved only when the variable names a directory.
    if (const QByteArray shots = qgetenv("SANTRAL_TEST_SHOTS"); !shots.isEmpty())
        f.grab().save(QString::fromLocal8Bit(shots) + "/phone-book.png");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    f.close();
}

TEST_P(GridRecordsTest, ThePhoneBookOffersItsGroupsAndKeepsTheTwoAddressesApart)
{
    TFRehber f(*sdm);
    f.show();
    const struct
    {
        const char *field;
        QStringList choices;
    } lists[] = {
        {"GRUBU", {"BASIN", "PROTOKOL", "YURTDISI", "YONETICI", "VIP", "BLACK", "SAHIBI"}},
        {"YAZISMA", {"EV", "IS"}},
    };
    for (const auto &l : lists) {
        // recordEditor returns the combo's line edit, so its parent is the combo box itself.
        auto *box = qobject_cast<QComboBox *>(f.recordEditor(l.field)->parentWidget());
        ASSERT_NE(box, nullptr) << l.field << " is a choice";
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, l.choices) << l.field;
    }
    const struct
    {
        const char *title;
        QStringList fields;
    } groups[] = {
        {"İş Adresi", {"FIRMA", "GOREVI", "ISADRES", "ISADRES2", "ISPKODU", "ISADRES3", "VD",
                          "VDNO", "EMAIL", "ISTEL", "ISTEL2", "ISTEL3", "ISFAXNO", "CEPTEL"}},
        {"Ev Adresi", {"EVADRES", "EVADRES2", "EVPKODU", "EVADRES3", "EVTEL", "EVFAX",
                          "ARACTEL"}},
    };
    for (const auto &g : groups) {
        QGroupBox *found = nullptr;
        // Matches on the visible title; the last box with that title is kept.
        for (QGroupBox *box : f.findChildren<QGroupBox *>())
            if (box->title() == QString::fromUtf8(g.title))
                found = box;
        ASSERT_NE(found, nullptr) << g.title;
        for (const QString &field : g.fields)
            EXPECT_TRUE(f.recordEditor(field) && found->isAncestorOf(f.recordEditor(field)))
                << field.toStdString() << " in " << g.title;
    }

    // A group is picked from the list as a person does, the correspondence typed.
    f.NewRecClick();
    type(f.recordEditor("ADISOYADI"), "AYSE KAYA");
    auto *groupBox = qobject_cast<QComboBox *>(f.recordEditor("GRUBU")->parentWidget());
    EXPECT_EQ(groupBox->currentText(), "") << "a new record starts without a group";
    groupBox->showPopup();
    QAbstractItemView *view = groupBox->view();
    ASSERT_TRUE(view->isVisible());
    // Row 4 is VIP in the GRUBU list checked above.
    const QModelIndex vip = view->model()->index(4, 0);
    const QPointF at = view->visualRect(vip).center();
    // Press, then release, at the row's center, as a real click sends them.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &click);
    }
    EXPECT_EQ(groupBox->currentText(), "VIP");
    type(f.recordEditor("YAZISMA"), "EV");
    type(f.recordEditor("EVADRES3"), "ANKARA");
    f.BtnKaydetClick();
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_EQ(t->scalar("SELECT GRUBU FROM REHBER").toString(), "VIP");
    EXPECT_EQ(t->scalar("SELECT YAZISMA FROM REHBER").toString(), "EV");
    EXPECT_EQ(t->scalar("SELECT EVADRES3 FROM REHBER").toString(), "ANKARA");

    // Browsing, the list neither opens nor steps to another value.
    f.setPage(TFStdDao::Kayit);
    groupBox->showPopup();
    EXPECT_FALSE(groupBox->view()->isVisible());
    groupBox->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(groupBox, &down);
    EXPECT_EQ(groupBox->currentText(), "VIP");
    EXPECT_EQ(f.tRehber().FieldByName("GRUBU").toString(), "VIP");
    if (const QByteArray shots = qgetenv("SANTRAL_TEST_SHOTS"); !shots.isEmpty())
        f.grab().save(QString::fromLocal8Bit(shots) + "/phone-book-record.png");
    f.close();
}

// An older screen over one table, with the columns given (name, title, width).
class TFOlderList : public TFStdDao
{
public:
    // One grid column: field name, caption and width in pixels.
    struct Column
    {
        const char *name;
        const char *title;
        int width;
    };
    // m_set is built after the TFStdDao base, and the screen keeps a pointer to it, so the dataset
    // lives as long as the screen does.
    TFOlderList(TFSDM &sdm, const char *name, const char *title, const char *table,
        const char *order, std::initializer_list<Column> columns)
        : TFStdDao(sdm), m_set(&sdm.DB(), sdm.ui())
    {
        setObjectName(name);
        setWindowTitle(title);
        m_set.eTableName = table;
        m_set.eOrder = order;
        setDataSet(&m_set);
        for (const Column &c : columns)
            addColumn(c.name, c.title, c.width);
    }
    TDDSet m_set;
};

// The tariff table with two text columns of known widths.
class TFUlkeler : public TFOlderList
{
public:
    // Ordered by ULKE; the widths 160 and 40 give the printed column widths tested below.
    explicit TFUlkeler(TFSDM &sdm)
        : TFOlderList(sdm, "FUlkeler", "Ülkeler", "TELTARIFE", "ULKE",
            { { "ULKE", "Ülke", 160 }, { "ULKEKODU", "Kodu", 40 } })
    {
    }
};

// With MaxRecords 2, an unfiltered list is cut to its first two rows by eTop, while a filtered one
// is not cut.
TEST_P(GridRecordsTest, SilAndADoubleClickOnTheFilterRowEmptyEveryBoxAndCutTheListAgain)
{
    for (const char *country : { "ALMANYA", "FRANSA", "İTALYA" })
        t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU) VALUES (?,'1')", { QString(country) });
    TFUlkeler f(*sdm);
    f.MaxRecords = 2;
    f.show();
    FilterHeader *header = f.DBG()->filterHeader();
    const int country = f.DBG()->columnOf("ULKE");
    const int code = f.DBG()->columnOf("ULKEKODU");
    const struct
    {
        const char *how;
        std::function<void()> clear;
    } cases[] = {
        { "Sil", [&f] { f.findChild<QPushButton *>("SBSil")->click(); } },
        { "a double-click under the boxes",
            [header] {
                // The bottom pixel row of the header, below the filter boxes.
                const QPointF at(2, header->height() - 1);
                QMouseEvent click(QEvent::MouseButtonDblClick, at, header->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(header, &click);
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // The two boxes narrow the three countries to ALMANYA alone, so clearing them must bring
        // back the cut list of two.
        header->setFilterText(country, "a");
        header->setFilterText(code, "1");
        ASSERT_EQ(column(f.m_set, "ULKE"), QStringList { "ALMANYA" });
        EXPECT_EQ(f.m_set.eTop, "") << "a filtered list is not cut";
        c.clear();
        EXPECT_EQ(header->filterText(country), "");
        EXPECT_EQ(header->filterText(code), "");
        EXPECT_EQ(f.m_set.eTop, "2");
        EXPECT_EQ(column(f.m_set, "ULKE"), (QStringList { "ALMANYA", "FRANSA" }));
    }
}

TEST_P(GridRecordsTest, TheOlderListMarksItsSortedColumnAndCountsInEnglish)
{
    for (const char *country : { "FRANSA", "ALMANYA", "İTALYA" })
        t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU) VALUES (?,'1')", { QString(country) });
    // Set before the screen is built, so the count label is in English.
    sdm->translator().setLanguage("ENGLISH");
    TFUlkeler f(*sdm);
    f.show();
    EXPECT_EQ(f.LCount()->text(), "Total : 3 Records");
    QHeaderView *header = f.DBG()->horizontalHeader();
    const int code = f.DBG()->columnOf("ULKEKODU");
    // A first click sorts by the code column, and a second click on it clears the indicator and
    // returns to the list's order.
    emit header->sectionClicked(code);
    EXPECT_EQ(header->sortIndicatorSection(), code) << "ordered by the code";
    emit header->sectionClicked(code);
    EXPECT_EQ(header->sortIndicatorSection(), -1) << "back to the list's own order";
}

TEST_P(GridRecordsTest, AUserKeptToSomeBranchesSeesOnlyTheirRowsOnEveryOlderList)
{
    for (const auto &[id, code] : {std::pair {1, "IST"}, {2, "ANK"}, {3, "IZM"}})
        t->exec("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (?,?,?)",
            {id, code, QString(code) + " Şubesi"});
    // ANK is not allowed, so ordered by SUBEID only IST (1) and IZM (3) remain.
    changeLogin(*sdm, [](LoginState &s) { s.allowedBranches = {"IZM", "IST"}; });
    TFOlderList older(*sdm, "FSubeler", "Şubeler", "SUBELER", "SUBEID",
        {{"SUBEKODU", "Kodu", 60}, {"SUBEADI", "Adı", 160}});
    older.show();
    EXPECT_EQ(column(older.m_set, "SUBEKODU"), (QStringList {"IST", "IZM"}))
        << "narrowed from the first opening";
    EXPECT_EQ(older.LCount()->text(), "Toplam : 2 Kayıt");
    auto later = tableScreen(*sdm, "SUBELER");
    later->tDBG().eOrder = "SUBEID";
    later->show();
    EXPECT_EQ(column(later->tDBG(), "SUBEKODU"), (QStringList {"IST", "IZM"}));
    // "%" would match every code, so any row beyond IST and IZM would show that the restriction
    // was lost.
    later->DBG()->filterHeader()->setFilterText(later->DBG()->columnOf("SUBEKODU"), "%");
    EXPECT_EQ(column(later->tDBG(), "SUBEKODU"), (QStringList {"IST", "IZM"}))
        << "a typed filter keeps the restriction";
}

// Folio lines, with a date column.
class TFFolioDays : public TFOlderList
{
public:
    explicit TFFolioDays(TFSDM &sdm)
        : TFOlderList(sdm, "FFolioDays", "Folyo Günleri", "FOLYOISL", "COUNTER",
            { { "NOTE", "Not", 100 }, { "TARIH", "Tarih", 80 } })
    {
    }
};

TEST_P(GridRecordsTest, UpAndDownStepTheDayOfADateFilterBox)
{
    TFFolioDays f(*sdm);
    f.show();
    FilterHeader *header = f.DBG()->filterHeader();
    // An empty date box steps to this date, taken from the session's clock.
    const QString today = sdm->clock()().date().toString("dd.MM.yyyy");
    const struct
    {
        const char *field, *text;
        int key;
        QString expected;
    } cases[] = {
        { "TARIH", "", Qt::Key_Up, today },
        { "TARIH", "", Qt::Key_Down, today },
        { "TARIH", "28.02.2024", Qt::Key_Up, "27.02.2024" },
        { "TARIH", "28.02.2024", Qt::Key_Down, "29.02.2024" },
        { "TARIH", "01.03.2024", Qt::Key_Up, "29.02.2024" },
        { "NOTE", "", Qt::Key_Up, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.key));
        QLineEdit *box = header->editor(f.DBG()->columnOf(c.field));
        ASSERT_NE(box, nullptr);
        box->setText(c.text);
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(box, &key);
        EXPECT_EQ(box->text(), c.expected);
    }
}

TEST_P(GridRecordsTest, AListAndARecordPrintThroughTheirDefaultTemplates)
{
    t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES ('FRANSA','33',2)");
    t->exec("INSERT INTO TELTARIFE (ULKE,ULKEKODU,FIYAT) VALUES ('ALMANYA','49',1.5)");
    TFUlkeler f(*sdm);
    f.show();

    ui.answers.enqueue(UserInterface::Answer::Yes);
    const QStringList list = printed([&f] { f.ReportClick(); });
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_EQ(ui.texts("question").last(), "Ülkeler Yazdırılacaktır. Emin misiniz ? ");
    // The template file is named after the screen's object name.
    ASSERT_TRUE(QFile::exists(t->home().filePath("Tsr/FUlkeler.Lst")))
        << "the screen writes its list template";
    // Widths: 160 / 8 = 20 for ULKE; 40 / 8 = 5, at least the name's length + 2 for ULKEKODU.
    const QString captions = " Ülke                 Kodu      ";
    const QString dashes = " -------------------- ----------";
    ASSERT_GE(list.size(), 4) << list.join("\n").toStdString();
    EXPECT_TRUE(list.contains(" Ülkeler")) << list.join("\n").toStdString();
    const qsizetype at = list.indexOf(captions);
    ASSERT_GE(at, 0) << list.join("\n").toStdString();
    // Rows follow the ULKE order, so ALMANYA prints before FRANSA even though it was inserted
    // second.
    EXPECT_EQ(list.value(at + 1), dashes);
    EXPECT_EQ(list.value(at + 2).trimmed(), "ALMANYA              49");
    EXPECT_EQ(list.value(at + 3).trimmed(), "FRANSA               33");
    // The braces of the detail line print as blanks; each value fills its bracket's width.
    EXPECT_EQ(list.value(at + 2), " ALMANYA              49         ");

    // The record of the current row through the record template written beside it.
    f.m_set.MoveTo(1);
    ui.answers.enqueue(UserInterface::Answer::Yes);
    const QStringList record = printed([&f] { f.PrintRecClick(); });
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_EQ(ui.texts("question").last(), "Kayıt Yazdırılacaktır. Emin misiniz ? ");
    // The definition records the record template's file name under the form's name.
    EXPECT_EQ(f.definition().value("Raporlar", "FUlkeler Formu"), "FUlkeler.RPF");
    ASSERT_TRUE(QFile::exists(t->home().filePath("Tsr/FUlkeler.Rpf")));
    // Each value fills its placeholder's width.
    EXPECT_EQ(record, QStringList({"TARIFEID             : 1         ",
                                   "ULKE                 : FRANSA",
                                   "ULKEKODU             : 33        ",
                                   "FIYAT                : 2      "}));

    // A cancelled output choice prints nothing; an empty list is told.
    {
        // Clicking Kapat cancels the output choice, so no confirmation question is asked.
        ModalDriver cancel([](QWidget *modal) {
            if (auto *close = modal->findChild<QPushButton *>("Kapat"))
                close->click();
        });
        const int questions = int(ui.texts("question").size());
        f.ReportClick();
        EXPECT_EQ(ui.texts("question").size(), questions);
    }
    t->exec("DELETE FROM TELTARIFE");
    // Closed and refreshed so the screen sees the emptied table.
    f.m_set.Close();
    f.RefreshList();
    printed([&f] { f.ReportClick(); });
    EXPECT_EQ(errors().last(), "Yazdırılacak Kayıt Yok ! ");
    f.close();
}

TEST_P(GridRecordsTest, TheUsersScreenGuardsItsLevelPrintingAndPasswords)
{
    // Below level 5, opening the users screen is refused.
    changeLogin(*sdm, [&](LoginState &s) { s.level = 4; });
    TFUser::open(*sdm, nullptr);
    EXPECT_EQ(errors().last(), "Yetki Seviyeniz 4 ten büyük olmalıdır");

    t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('GENEL','GENEL',7,1)");
    TFUser f(*sdm);
    f.show();
    f.NewRecClick();
    type(f.recordEditor("KODU"), "AHMET");
    type(f.recordEditor("SIFRESI"), "GIZLI");
    EXPECT_EQ(qobject_cast<QLineEdit *>(f.recordEditor("SIFRESI"))->echoMode(),
              QLineEdit::Password);
    f.BtnKaydetClick();
    // Only the level refusal so far, so the save added no error.
    ASSERT_TRUE(errors().size() == 1) << errors().join("|").toStdString();
    const QString stored = t->scalar("SELECT SIFRESI FROM [USER] WHERE KODU='AHMET'").toString();
    EXPECT_NE(stored, "GIZLI");
    EXPECT_TRUE(PasswordHasher::verify("GIZLI", stored)) << "stored as a salted hash";
    EXPECT_EQ(t->scalar("SELECT YGRUBU FROM [USER] WHERE KODU='AHMET'").toInt(), 0)
        << "new rows are users";
    const int password = f.tDBG().FieldIndex("SIFRESI");
    const int row = column(f.tDBG(), "KODU").indexOf("AHMET");
    // The password column is masked in the grid, whatever the stored value.
    EXPECT_EQ(f.DBG()->model()->index(row, password).data().toString(), "******");

    // Both print commands go through member pointers, and each must be refused with the same text.
    for (auto print : {&TFUser::ReportClick, &TFUser::PrintRecClick}) {
        (f.*print)();
        EXPECT_EQ(errors().last(), "Güvenlik Açısından Bu Bilgiler Yazdırılamaz");
    }

    f.tDBG().MoveTo(row);
    QString opened;
    // Replaced so the test records which group would open instead of opening a screen.
    f.openGroup = [&opened](const QString &group) { opened = group; };
    // AHMET has no GRUBU yet, so an info asks for a group first and nothing opens.
    f.openGroupRights();
    EXPECT_EQ(ui.texts("info").last(), "Lütfen Önce Bir Yetki Grubu Seçiniz");
    EXPECT_TRUE(opened.isEmpty());
    t->exec("UPDATE [USER] SET GRUBU='GENEL' WHERE KODU='AHMET'");
    // Closed and refreshed, so the screen reads the GRUBU written by SQL.
    f.tDBG().Close();
    f.RefreshList();
    f.tDBG().MoveTo(column(f.tDBG(), "KODU").indexOf("AHMET"));
    f.openGroupRights();
    EXPECT_EQ(opened, "GENEL");
    f.close();
}

TEST_P(GridRecordsTest, TheGridRightsScreenAddsGivesAndTogglesRights)
{
    t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('GENEL','GENEL',7,1)");
    t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('AHMET','Ahmet',3,0)");
    TFYetkiT f(*sdm, "Rehber");
    f.show();
    ui.answers.enqueue(UserInterface::Answer::Yes);
    // Only AHMET is added; GENEL, with YGRUBU 1, is not among the expected rows.
    f.addUsers();
    EXPECT_EQ(column(f.tDBG(), "KODU"), QStringList({"AHMET"}));
    EXPECT_EQ(f.tDBG().FieldByName("FORM").toString(), "Rehber");
    // The sum EKLE+SIL+RAPOR is 0 only if each right was cleared.
    f.setAllRights(false);
    EXPECT_EQ(t->scalar("SELECT EKLE+SIL+RAPOR FROM USERD WHERE KODU='AHMET'").toInt(), 0);
    const int sil = f.tDBG().FieldIndex("SIL");
    // A click on a right's cell flips it, so SIL goes from 0 to 1.
    emit f.DBG()->clicked(f.DBG()->model()->index(0, sil));
    EXPECT_EQ(t->scalar("SELECT SIL FROM USERD WHERE KODU='AHMET'").toInt(), 1);
    f.close();
}

TEST_P(GridRecordsTest, TheHelpWindowKeepsTheUsersNotes)
{
    TFHelp help(t->home(), sdm->messages());
    help.showFor("FRehber");
    EXPECT_TRUE(help.HelpText->toPlainText().isEmpty());
    EXPECT_TRUE(help.HelpText->isReadOnly());
    help.KullaniciText->insertPlainText("F5 ile açılır");
    // No answer is queued, so the first close is refused and the edits stay.
    help.closeClick();
    EXPECT_TRUE(help.isVisible()) << "No keeps the window open with the edits";
    EXPECT_EQ(help.KullaniciText->toPlainText(), "F5 ile açılır");
    ui.answers.enqueue(UserInterface::Answer::Yes);
    help.closeClick();
    EXPECT_FALSE(help.isVisible());
    // The user's notes are saved under Help, named after the form with "Ek" appended.
    QFile notes(t->homePath() + "/Help/FRehberEk");
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(notes.readAll()), "F5 ile açılır");
}

// An older screen of stays, with the folio lines as its detail and as the record page's
// line grid, as a folio screen would have them.
class TFFolios : public TFStdDao
{
public:
    // With lines, the folio rows form the record page's line grid; without, they form a separate
    // detail page.
    explicit TFFolios(TFSDM &sdm, bool lines)
        : TFStdDao(sdm), m_stays(&sdm.DB(), sdm.ui()), m_folio(&sdm.DB(), sdm.ui())
    {
        setObjectName("FFolios");
        setWindowTitle("Folyolar");
        m_stays.eTableName = "CIN";
        m_stays.eOrder = "KNO";
        m_folio.eTableName = "FOLYOISL";
        m_folio.eOrder = "COUNTER";
        setDataSet(&m_stays);
        addColumn("KNO", "No");
        addColumn("ODANO", "Oda");
        addRecordField("KNO", "No");
        addRecordField("ODANO", "Oda");
        if (lines)
            setLines(&m_folio);
        else
            setDetail(&m_folio);
    }
    TDDSet m_stays;
    TDDSet m_folio;
};

TEST_P(GridRecordsTest, TheDetailPageShowsTheBalanceAndEditsItsRows)
{
    t->exec("INSERT INTO CIN (KNO,ODANO) VALUES (7001,'105')");
    t->exec("INSERT INTO FOLYOISL (FOLYONO,BORC,NOTE) VALUES (7001,5.25,'a'), (7001,2.25,'b')");
    TFFolios f(*sdm, false);
    f.show();
    FormDefinition def = f.definition();
    // ":ODANO" in the title template is replaced by the stay's field, here 105.
    def.writeValue("Başlık", "Detay Başlığı", "Oda :ODANO Folyosu");
    // Rereads the definition, so the new title is used.
    f.AlanlariOku();
    f.BtnDetayClick();
    EXPECT_EQ(f.currentPage(), TFStdDao::Detay);
    EXPECT_EQ(f.Panel1()->text(), "Oda 105 Folyosu");
    // 5.25 + 2.25 = 7.50, shown with a comma decimal.
    EXPECT_EQ(f.DBakiye()->text(), "Bakiye : 7,50") << "BORC alone: the sum of BORC";

    // The clone adds a third row, which the delete below removes again.
    f.DetailCloneClick();
    ASSERT_TRUE(f.m_folio.Post());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 3);
    f.m_folio.MoveTo(2);
    f.DBD()->clearSelection();
    ui.answers.enqueue(UserInterface::Answer::Yes);
    f.DetailDeleteClick();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FOLYOISL").toInt(), 2);
    // Back to two rows, so the balance is 7,50 again.
    EXPECT_EQ(f.DBakiye()->text(), "Bakiye : 7,50");

    f.DetailCloseClick();
    EXPECT_EQ(f.currentPage(), TFStdDao::Liste);
    EXPECT_FALSE(f.m_folio.Active()) << "the detail is open on its page only";

    // Debit and credit: both sums and their difference.
    TDDSet both(&sdm->DB(), sdm->ui());
    both.eTableName = "FOLYOISL";
    // YIYECEK is read as ALACAK, so the credit sum is 2 × 1000 = 2000, and 7.50 − 2000 = −1992.50.
    both.eColumns = "BORC, YIYECEK AS ALACAK";
    t->exec("UPDATE FOLYOISL SET YIYECEK=1000");
    ASSERT_TRUE(both.Open());
    EXPECT_EQ(TFStdDao::balanceText(both),
              "Borç :7,50  Alacak :2.000,00  Bakiye :-1.992,50");
    f.close();
}

TEST_P(GridRecordsTest, EnteringTheLineGridSavesTheRecordFirst)
{
    TFFolios f(*sdm, true);
    f.show();
    ASSERT_TRUE(f.RDBD()->isVisibleTo(&f) || !f.RDBD()->isHidden());
    f.NewRecClick();
    EXPECT_TRUE(f.m_folio.Active()) << "the record page opens the lines";
    QPushButton *cancel = f.findChild<QPushButton *>("BtnVazgec");
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isHidden());
    type(f.recordEditor("KNO"), "7002");
    type(f.recordEditor("ODANO"), "106");
    QFocusEvent in(QEvent::FocusIn);
    // Entering the line grid saves the new stay first, so lines have a record to belong to.
    QApplication::sendEvent(f.RDBD(), &in);
    EXPECT_TRUE(errors().isEmpty()) << errors().join("|").toStdString();
    EXPECT_EQ(t->scalar("SELECT ODANO FROM CIN WHERE KNO=7002").toString(), "106")
        << "the record is saved before its lines";
    // Once the record is saved, the cancel button is hidden.
    EXPECT_TRUE(cancel->isHidden()) << "once lines may exist the record can only be saved";
    type(f.recordEditor("ODANO"), "107");
    f.BtnKaydetClick();
    EXPECT_EQ(t->scalar("SELECT ODANO FROM CIN WHERE KNO=7002").toString(), "107");
    // The second save updated the stay rather than inserting it again.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM CIN").toInt(), 1);
    EXPECT_FALSE(f.m_folio.Active()) << "the lines close with the record page";
    f.close();
}

TEST_P(GridRecordsTest, TheColumnDesignKeepsOnlyTheColumnsWideEnough)
{
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('101','Oda 101')");
    auto f = tableScreen(*sdm, "ICHAT");
    f->show();
    const int yeri = f->DBG()->columnOf("YERI");
    const int note = f->DBG()->columnOf("NOTE");
    // Lowered to 1 so widths of 10 and 11 pixels can actually be set.
    f->DBG()->horizontalHeader()->setMinimumSectionSize(1);
    f->DBG()->setColumnWidth(yeri, 10);
    f->DBG()->setColumnWidth(note, 11);
    QAction *save = nullptr;
    for (QAction *a : f->PupM()->actions())
        if (a->text() == "Form Tasarımını Kaydet")
            save = a;
    ASSERT_NE(save, nullptr);
    save->trigger();
    QStringList kept;
    for (const FormDefinition::Column &c : f->definition().columns())
        kept << c.field;
    // YERI at 10 pixels is dropped, while NOTE at 11 is kept.
    EXPECT_FALSE(kept.contains("YERI")) << "10 pixels or less is dropped";
    EXPECT_TRUE(kept.contains("NOTE"));
    EXPECT_TRUE(f->DBG()->isColumnHidden(yeri));

    f->close();
}

} // namespace

// Runs each test once per database engine.
INSTANTIATE_ENGINES(GridRecordsTest);

int main(int argc, char **argv)
{
    // The QApplication is built first, since every screen here needs it.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
