/*
 * Checks that every row-changing command of the grid screens obeys the USERD rights row of the
 * logged-in group. Each run seeds a two-row table and writes one rights row that grants
 * everything, or everything but one column. It then builds a fresh screen and drives it through
 * its commands, typed keys and queued answers. Finally it compares the table contents with the
 * expected rows, and the recorded info and error texts with what should have been told. The
 * fixture's SetUp switches the security parameter on and logs in as group KAT. Every test is a
 * TEST_P instantiated through INSTANTIATE_ENGINES.
 */
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFStdAdo.h"
#include "forms/ui/TFStdDev.h"
#include "reports/ui/TFManual.h"
#include "reports/ui/TFRehber.h"
#include "security/ui/TFUserGrup.h"
#include "security/ui/TFYetkiT.h"
#include "security/ui/TFYetkiTDev.h"
#include "support/SessionState.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSqlQuery>

#include <functional>

// GoogleTest calls a PrintTo overload when it prints a value in a failure message, so QString
// values, and QStringList elements, show as quoted text instead of raw bytes.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The exact info text shown when a right is missing; told() and the refusal count look for it
// verbatim.
const QString kRefused = "Bu İşlemi Yapmak İçin Yetkiniz Yok !";
// The table as seed() leaves it, in the key|text form rows() returns; a refused run usually
// expects this unchanged.
const QStringList kBefore{"A|a", "B|b"};

// Types as a person does, over what the editor shows: a read-only editor takes nothing.
void type(QWidget *editor, const QString &text)
{
    // qobject_cast yields null for any editor that is not a QLineEdit; ASSERT_NE then records a
    // fatal failure and leaves only this helper, not the calling test.
    auto *edit = qobject_cast<QLineEdit *>(editor);
    ASSERT_NE(edit, nullptr);
    // Selecting all first makes the typed text replace the shown value, so typing x over a gives x
    // rather than ax.
    edit->selectAll();
    for (const QChar c : text) {
        // The key code is 0 and the character travels as event text, which is what QLineEdit
        // inserts; a read-only edit ignores it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// The permission system on and the group KAT at work, at the highest level, so that its
// USERD row decides.
class GridRightsTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // If the started program failed to come up, nothing below has a database to write to.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(sdm->params().WriteParam("Yetkilendirme", "Güvenlik Sistemi Devrede", "1"));
        changeLogin(*sdm, [&](LoginState &s) {
            s.groupCode = "KAT";
            s.level = 7;
        });
    }

    // Two rows, keys A and B, texts a and b.
    void seed(const QString &table, const QString &key, const QString &text)
    {
        // Emptying the table first lets every run start from kBefore, whatever the previous run
        // left. Table and column names are pasted into the SQL; only the values are bound.
        t->exec(QString("DELETE FROM %1").arg(table));
        for (const char *k : {"A", "B"})
            t->exec(QString("INSERT INTO %1 (%2,%3) VALUES (?,?)").arg(table, key, text),
                {QString(k), QString(k).toLower()});
    }

    // The group's row for a screen: every right except the one refused (none: all).
    void grantAllBut(const QString &caption, const QString &refused)
    {
        // Clearing all of USERD also drops rows written by a test for other users, which is why
        // later sections insert theirs again after each call.
        t->exec("DELETE FROM USERD");
        const QStringList rights{"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR",
            "DETAY", "RAPOR"};
        QStringList values;
        for (const QString &r : rights)
            values << (r == refused ? "0" : "1");
        // KODU is fixed to KAT, the group SetUp logs in with; FORM is the screen caption, bound as
        // a parameter.
        t->exec(QString("INSERT INTO USERD (KODU,FORM,%1) VALUES ('KAT',?,%2)")
                    .arg(rights.join(','), values.join(',')),
            {caption});
    }

    QStringList rows(const QString &table, const QString &key, const QString &text)
    {
        QStringList out;
        // Ordering by key makes the result independent of insert order, e.g. a clone keyed C after
        // A and B reads A|a, B|b, C|a.
        QSqlQuery q = t->exec(QString("SELECT %2,%3 FROM %1 ORDER BY %2").arg(table, key, text));
        while (q.next())
            out << q.value(0).toString() + '|' + q.value(1).toString();
        return out;
    }

    // Only info texts count as being told; error texts are checked separately by each test.
    bool told() const { return ui.texts("info").contains(kRefused); }
    // Joins all texts of one kind with | for the failure message.
    std::string said(const QString &kind) const { return ui.texts(kind).join('|').toStdString(); }

    // Clears recorded texts, unused queued answers and inputs so nothing from the previous run is
    // counted or consumed.
    void forget()
    {
        ui.shown.clear();
        ui.answers.clear();
        ui.inputs.clear();
    }
};

// --- The two standard-grid generations, one screen of each ----------------------------

struct GridScreen
{
    // Used only in the trace label of each run.
    const char *generation;
    QString caption, table, key, text;
    // Builds a fresh screen for every run, after the rights row has been written.
    std::function<std::unique_ptr<TFStdDao>(TFSDM &)> make;
};

// The order matters: APlainTableKeepsTheRightsItsOpenerGave takes the second entry as the plain
// ICHAT screen.
const GridScreen gridScreens[] = {
    {"TFStdDao", "Rehber", "REHBER", "ADISOYADI", "FIRMA",
        [](TFSDM &sdm) -> std::unique_ptr<TFStdDao> { return std::make_unique<TFRehber>(sdm); }},
    // The bare screen of a plain table with its automatic record page.
    {"TFStdAdo", "ICHAT", "ICHAT", "KODU", "YERI",
        [](TFSDM &sdm) -> std::unique_ptr<TFStdDao> {
            auto f = std::make_unique<TFStdAdo>(sdm);
            f->tDBG().eTableName = "ICHAT";
            f->tDBG().eOrder = "KODU";
            f->setObjectName("FICHAT");
            // The title equals the caption the rights row is written for.
            f->setWindowTitle("ICHAT");
            return f;
        }},
};

void pressShortcut(TFStdDao &f, const QKeySequence &keys)
{
    // Emits activated directly for each enabled shortcut with these keys, skipping key dispatch
    // and focus; a disabled QShortcut would not fire on a real key either.
    for (QShortcut *s : f.findChildren<QShortcut *>())
        if (s->key() == keys && s->isEnabled())
            emit s->activated();
}

struct GridCase
{
    const char *refused; // the USERD column the refused run lacks
    const char *action;
    std::function<void(TFStdDao &, const GridScreen &, ScriptedUserInterface &)> run;
    QStringList allowed; // the table afterwards when the right is there
    QStringList refusedTable; // and when it is not
    bool told; // the refused command says why (an editor that never opens says nothing)
};

// Two screens, nine cases and two grant states make 36 runs, each from a fresh table, rights row
// and screen.
TEST_P(GridRightsTest, EveryCommandOfTheStandardGridScreensAsksTheRights)
{
    const QStringList added{"A|a", "B|b", "C|c"};
    const GridCase cases[] = {
        {"EKLE", "Ekle", [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
             f.NewRecClick();
             type(f.recordEditor(s.key), "C");
             type(f.recordEditor(s.text), "c");
             f.BtnKaydetClick();
         }, added, kBefore, true},
        {"EKLE", "Ctrl+Insert on the record page",
            [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
                // Editing A and then pressing Ctrl+Insert: with EKLE the edit is saved and no
                // extra row appears; without it even the edit is not saved.
                f.dataSet()->MoveTo(0);
                f.EditRecClick();
                type(f.recordEditor(s.text), "x");
                pressShortcut(f, QKeySequence(Qt::CTRL | Qt::Key_Insert));
            },
            {"A|x", "B|b"}, kBefore, true},
        {"YENILE", "Yenile", [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
             f.dataSet()->MoveTo(0);
             f.EditRecClick();
             type(f.recordEditor(s.text), "x");
             f.BtnKaydetClick();
         }, {"A|x", "B|b"}, kBefore, true},
        {"YENILE", "double-click on the list",
            [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
                f.dataSet()->MoveTo(0);
                // A double-click on the first row opens it for editing, so it falls under YENILE
                // like the button.
                emit f.DBG()->doubleClicked(f.DBG()->model()->index(0, 0));
                type(f.recordEditor(s.text), "x");
                f.BtnKaydetClick();
            },
            {"A|x", "B|b"}, kBefore, true},
        {"YENILE", "typing in the list",
            [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
                QAbstractItemModel *m = f.DBG()->model();
                // Writing the cell through the model is typing in the list; without YENILE the row
                // stays a|a and nothing is told.
                m->setData(m->index(0, f.DBG()->columnOf(s.text)), "x");
                QApplication::processEvents(); // the row is written as it is left
            },
            {"A|x", "B|b"}, kBefore, false},
        // Adding alone, then moving on from the new record: the next one is only shown.
        {"YENILE", "PageUp after adding",
            [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
                // Refused here is YENILE, so adding C is still allowed: the refused table is
                // added, the allowed one also has A changed to x.
                f.dataSet()->MoveTo(1);
                f.NewRecClick();
                type(f.recordEditor(s.key), "C");
                type(f.recordEditor(s.text), "c");
                // Stepping to the first record from the newly added one saves C and only shows A,
                // so the x typed next counts as a change.
                f.stepRecord(&TDDSet::First);
                type(f.recordEditor(s.text), "x");
                f.BtnKaydetClick();
            },
            {"A|x", "B|b", "C|c"}, added, false},
        {"SIL", "Sil", [](TFStdDao &f, const GridScreen &, ScriptedUserInterface &ui) {
             f.dataSet()->MoveTo(0);
             // Clearing any selection leaves the current row A as the only target.
             f.DBG()->clearSelection();
             // Queues a Yes for the delete confirmation before the command runs.
             ui.answers << UserInterface::Answer::Yes;
             f.DeleteRecClick();
         }, {"B|b"}, kBefore, true},
        {"COGALT", "Çoğalt", [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
             f.dataSet()->MoveTo(0);
             // The clone copies A's text, and only the key is retyped, so the saved row is C|a.
             f.CloneRecClick();
             type(f.recordEditor(s.key), "C");
             f.BtnKaydetClick();
         }, {"A|a", "B|b", "C|a"}, kBefore, true},
        // Refused before anything is saved: the command runs whole or not at all.
        {"YAZDIR", "Kaydet ve Yazdır",
            [](TFStdDao &f, const GridScreen &s, ScriptedUserInterface &) {
                f.dataSet()->MoveTo(0);
                f.EditRecClick();
                type(f.recordEditor(s.text), "x");
                f.KYazClick();
                // After a refused save-and-print the edit is still pending; cancelling discards
                // it, so a refused run shows kBefore.
                f.BtnVazgecClick();
            },
            {"A|x", "B|b"}, kBefore, true},
    };
    for (const GridScreen &s : gridScreens) {
        for (const GridCase &c : cases) {
            for (const bool granted : {true, false}) {
                // Example label: "TFStdAdo, Sil refused without SIL".
                SCOPED_TRACE(QString("%1, %2 %3").arg(s.generation, c.action,
                    granted ? "allowed" : "refused without " + QString(c.refused)).toStdString());
                seed(s.table, s.key, s.text);
                grantAllBut(s.caption, granted ? QString() : c.refused);
                forget();
                // Built after seed, grantAllBut and forget, so the screen meets the new rights row
                // and an empty message record.
                std::unique_ptr<TFStdDao> f = s.make(*sdm);
                f->show();
                c.run(*f, s, ui);
                EXPECT_EQ(rows(s.table, s.key, s.text), granted ? c.allowed : c.refusedTable);
                // A granted run must tell nothing; a refused run tells only where the case says
                // so.
                EXPECT_EQ(told(), !granted && c.told) << said("info");
                // The later screen writes no default record template; that is told.
                const QStringList errors = ui.texts("error").filter(
                    QRegularExpression("^(?!.*Form Dosyasi Bulunamadi$)"));
                EXPECT_TRUE(errors.isEmpty()) << said("error");
            }
        }
    }
}

// The opener of a plain table lets it add only where it may change; showing the screen
// does not read the rights again over that.
TEST_P(GridRightsTest, APlainTableKeepsTheRightsItsOpenerGave)
{
    seed("ICHAT", "KODU", "YERI");
    // USERD alone would still allow EKLE here.
    grantAllBut("ICHAT", "YENILE");
    std::unique_ptr<TFStdDao> f = gridScreens[1].make(*sdm);
    FormRights given = FormRights::all();
    // Chained assignment clears both the add and the change right.
    given.add = given.change = false;
    f->applyRights(given);
    f->show();
    EXPECT_FALSE(f->permissionFlags().add);
    EXPECT_FALSE(f->button("NewRec")->isEnabled());
    // Calls the command directly, past the disabled button, so the command's own check is what
    // refuses it.
    f->NewRecClick();
    type(f->recordEditor("KODU"), "C");
    f->BtnKaydetClick();
    EXPECT_EQ(rows("ICHAT", "KODU", "YERI"), kBefore);
    EXPECT_TRUE(told());
}

// The phone book of a level-1 group that has no row for it: it may list, nothing more.
TEST_P(GridRightsTest, WithoutARowThePhoneBookFollowsTheLevel)
{
    // At level 1 the add, the change and the delete are each refused and told, 3 in all. At level
    // 4 C is added, A becomes x and row 1, which is B once C exists, is deleted.
    const struct
    {
        int level;
        QStringList after;
        int refusals;
    } cases[] = {
        {1, kBefore, 3},
        {4, {"A|x", "C|c"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        seed("REHBER", "ADISOYADI", "FIRMA");
        t->exec("DELETE FROM USERD");
        // Only the level changes; the group stays KAT from SetUp, and USERD was just emptied.
        changeLogin(*sdm, [&](LoginState &s) { s.level = c.level; });
        forget();
        TFRehber f(*sdm);
        f.show();
        // The add button follows the level alone: disabled at 1, enabled at 4.
        EXPECT_EQ(f.button("NewRec")->isEnabled(), c.level > 1);
        f.NewRecClick();
        type(f.recordEditor("ADISOYADI"), "C");
        type(f.recordEditor("FIRMA"), "c");
        f.BtnKaydetClick();
        f.dataSet()->MoveTo(0);
        f.EditRecClick();
        type(f.recordEditor("FIRMA"), "x");
        f.BtnKaydetClick();
        f.dataSet()->MoveTo(1);
        f.DBG()->clearSelection();
        ui.answers << UserInterface::Answer::Yes;
        f.DeleteRecClick();
        EXPECT_EQ(rows("REHBER", "ADISOYADI", "FIRMA"), c.after);
        EXPECT_EQ(ui.texts("info").count(kRefused), c.refusals);
    }
}

// Extensions with a detail list, the phone book's rows standing in for its lines.
class TFWithDetail : public TFStdDao
{
public:
    // The main set reads ICHAT and the detail set reads REHBER ordered by ADISOYADI. Both are
    // members built before the body hands their addresses to the screen.
    explicit TFWithDetail(TFSDM &sdm)
        : TFStdDao(sdm), m_main(&sdm.DB(), sdm.ui()), m_rows(&sdm.DB(), sdm.ui())
    {
        setObjectName("FWithDetail");
        // The title matches the FORM value the detail test grants under.
        setWindowTitle("Detaylı");
        m_main.eTableName = "ICHAT";
        m_rows.eTableName = "REHBER";
        m_rows.eOrder = "ADISOYADI";
        setDataSet(&m_main);
        setDetail(&m_rows);
    }

private:
    TDDSet m_main;
    TDDSet m_rows;
};

struct DetailCase
{
    const char *refused;
    const char *action;
    std::function<void(TFStdDao &)> run;
    QStringList allowed;
    bool told;
};

TEST_P(GridRightsTest, TheDetailRowsFollowTheScreensRights)
{
    // Finds a detail-grid cell by row and column name.
    const auto cell = [](TFStdDao &f, int row, const char *field) {
        return f.DBD()->model()->index(row, f.DBD()->columnOf(field));
    };
    const DetailCase cases[] = {
        {"EKLE", "Ekle", [cell](TFStdDao &f) {
             f.DetailAddClick();
             // Without EKLE the detail set does not enter insert state, so there is no row to
             // fill.
             if (f.detailSet()->state() != TDDSet::dsInsert)
                 return; // no new row to type in
             // The new row's number, for addressing its cells.
             const int row = f.detailSet()->RecNo();
             f.DBD()->model()->setData(cell(f, row, "ADISOYADI"), "C");
             f.DBD()->model()->setData(cell(f, row, "FIRMA"), "c");
         }, {"A|a", "B|b", "C|c"}, true},
        {"YENILE", "Yenile", [cell](TFStdDao &f) {
             f.detailSet()->MoveTo(0);
             f.DetailEditClick();
             f.DBD()->model()->setData(cell(f, 0, "FIRMA"), "x");
         }, {"A|x", "B|b"}, true},
        {"YENILE", "typing in the detail", [cell](TFStdDao &f) {
             // No edit command first: the cell is written straight through the model, and a
             // refusal is not told.
             f.DBD()->model()->setData(cell(f, 0, "FIRMA"), "x");
         }, {"A|x", "B|b"}, false},
        {"SIL", "Sil", [](TFStdDao &f) {
             f.detailSet()->MoveTo(0);
             f.DBD()->clearSelection();
             f.DetailDeleteClick();
         }, {"B|b"}, true},
        {"COGALT", "Çoğalt", [](TFStdDao &f) {
             f.detailSet()->MoveTo(0);
             // The clone copies both fields, so with the right granted a second A|a is saved when
             // the detail page closes.
             f.DetailCloneClick();
         }, {"A|a", "A|a", "B|b"}, true},
    };
    for (const DetailCase &c : cases) {
        for (const bool granted : {true, false}) {
            SCOPED_TRACE(QString("%1 %2").arg(c.action,
                granted ? "allowed" : "refused without " + QString(c.refused)).toStdString());
            seed("REHBER", "ADISOYADI", "FIRMA");
            grantAllBut("Detaylı", granted ? QString() : c.refused);
            forget();
            TFWithDetail f(*sdm);
            f.show();
            f.BtnDetayClick();
            // Stops the run if the detail page did not open, since every case works on it.
            ASSERT_EQ(f.currentPage(), TFStdDao::Detay);
            // Every question (delete, save on leaving) is answered yes.
            for (int i = 0; i < 3; ++i)
                ui.answers << UserInterface::Answer::Yes;
            c.run(f);
            // Closing the page is what saves pending detail rows, with a queued Yes answering the
            // save question.
            f.DetailCloseClick();
            EXPECT_EQ(rows("REHBER", "ADISOYADI", "FIRMA"), granted ? c.allowed : kBefore);
            EXPECT_EQ(told(), !granted && c.told) << said("info");
            EXPECT_TRUE(ui.texts("error").isEmpty()) << said("error");
        }
    }
}

// The screens' own commands that change rows ask the same rights: the rights table's
// "Kullanıcıya Tüm Yetkileri Ver" and a click on a right, the manual's clearing of a picture.
TEST_P(GridRightsTest, TheScreensOwnCommandsAskTheRightsToo)
{
    // USER is bracketed because it is a reserved word. The row is inserted once, outside the loop,
    // since grantAllBut empties only USERD.
    t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('KAT','Kat',3,1)");
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "allowed" : "refused without YENILE");
        grantAllBut("Yetki Tanımlama", granted ? QString() : "YENILE");
        // ALI starts without EKLE and without YENILE. Clicking the EKLE cell should turn it to 1
        // only when YENILE is granted.
        t->exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE) VALUES ('ALI','Rehber',1,0,0)");
        forget();
        TFYetkiT rights(*sdm, "Rehber");
        rights.show();
        ASSERT_TRUE(rights.tDBG().First());
        emit rights.DBG()->clicked(
            rights.DBG()->model()->index(0, rights.DBG()->columnOf("EKLE")));
        EXPECT_EQ(t->scalar("SELECT EKLE FROM USERD WHERE KODU='ALI'").toInt(), granted ? 1 : 0);
        ASSERT_TRUE(rights.tDBG().First());
        // Sets every right of the current row; SIL, 0 because it was never written, becomes 1 only
        // with YENILE.
        rights.setAllRights(true);
        EXPECT_EQ(t->scalar("SELECT SIL FROM USERD WHERE KODU='ALI'").toInt(), granted ? 1 : 0);
        EXPECT_EQ(told(), !granted);

        // The later rights screen and the group screen hold their commands to the same rule.
        grantAllBut("Yetki Tanımlama", granted ? QString() : "YENILE");
        // grantAllBut removed ALI's earlier row, so a new one is written with SIL 0.
        t->exec("INSERT INTO USERD (KODU,FORM,LISTE,SIL) VALUES ('ALI','Rehber',1,0)");
        forget();
        TFYetkiTDev later(*sdm, "Rehber");
        later.show();
        ASSERT_TRUE(later.tDBG().First());
        later.setAllRights(true);
        EXPECT_EQ(t->scalar("SELECT SIL FROM USERD WHERE KODU='ALI'").toInt(), granted ? 1 : 0);
        EXPECT_EQ(told(), !granted);

        grantAllBut("Grup Tanımları", granted ? QString() : "YENILE");
        t->exec("INSERT INTO USERD (KODU,FORM,LISTE,SIL) VALUES ('VELI','Kasa',1,1)");
        forget();
        TFUserGrup groups(*sdm);
        groups.show();
        // The groups screen must stand on KAT, the group the rights are copied to.
        ASSERT_EQ(groups.tDBG().FieldByName("KODU").toString(), "KAT");
        // Queued as the answer to the prompt for the user whose rights are copied.
        ui.inputs << QString("VELI");
        groups.copyRightsOfAnotherUser();
        // Copying VELI's Kasa row should give KAT a Kasa row only when YENILE is granted.
        EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM USERD WHERE KODU='KAT' AND FORM='Kasa'").toInt(),
            granted ? 1 : 0);
        EXPECT_EQ(told(), !granted);

        t->exec("DELETE FROM MANUAL");
        // Any non-null bytes will do: the check is only whether the picture becomes null.
        t->exec("INSERT INTO MANUAL (KONUNO,KONU,RESIM) VALUES ('1','Giriş',?)",
            {QByteArray("PNG")});
        grantAllBut("Manual", granted ? QString() : "YENILE");
        forget();
        TFManual manual(*sdm);
        manual.show();
        manual.clearImage();
        EXPECT_EQ(manual.tDBG().FieldByName("RESIM").isNull(), granted);
        EXPECT_EQ(told(), !granted);
    }
}

// --- The list/record/detail generation ----------------------------------------------

class TFExtensions : public TFStdDev
{
public:
    // The title matches the caption used for the rights row. Columns and record fields both carry
    // KODU and YERI.
    explicit TFExtensions(TFSDM &sdm) : TFStdDev(sdm)
    {
        setObjectName("FExtensions");
        setWindowTitle("Dahililer");
        tDBG().eTableName = "ICHAT";
        tDBG().eOrder = "KODU";
        addColumn("KODU", "Kodu");
        addColumn("YERI", "Yeri");
        addRecordField("KODU", "Kodu");
        addRecordField("YERI", "Yeri");
    }
};

struct DevCase
{
    const char *refused;
    const char *action;
    std::function<void(TFStdDev &, ScriptedUserInterface &)> run;
    QStringList allowed;
    bool told; // a disabled action cannot be triggered; a key or a direct command is told
};

// Sends a key code with modifiers and no text, as a shortcut key would arrive.
void press(QWidget *w, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent event(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &event);
}

TEST_P(GridRightsTest, EveryCommandOfTheListRecordScreenAsksTheRights)
{
    // Moves to A, starts editing and types x; without YENILE the action is disabled and nothing is
    // edited.
    const auto editFirst = [](TFStdDev &f) {
        f.tDBG().MoveTo(0);
        f.action("AYenile")->trigger();
        type(f.recordEditor("YERI"), "x");
    };
    const DevCase cases[] = {
        {"EKLE", "Ekle", [](TFStdDev &f, ScriptedUserInterface &) {
             // Without EKLE the action is disabled, and QAction::trigger does nothing, so no
             // message appears.
             f.action("AEkle")->trigger();
             type(f.recordEditor("KODU"), "C");
             type(f.recordEditor("YERI"), "c");
             f.action("AKaydet")->trigger();
         }, {"A|a", "B|b", "C|c"}, false},
        {"EKLE", "Kaydet Yeni (Ctrl+K)", [editFirst](TFStdDev &f, ScriptedUserInterface &) {
             editFirst(f);
             // Without EKLE the pending edit of A is dropped as well and the refusal is told.
             f.action("btnKaydetYeni")->trigger();
         }, {"A|x", "B|b"}, true},
        {"EKLE", "Ctrl+Insert on the record page",
            [editFirst](TFStdDev &f, ScriptedUserInterface &) {
                editFirst(f);
                // Sent to the record editor, where the page receives typed keys.
                press(f.recordEditor("YERI"), Qt::Key_Insert, Qt::ControlModifier);
            },
            {"A|x", "B|b"}, true},
        {"YENILE", "Yenile", [editFirst](TFStdDev &f, ScriptedUserInterface &) {
             editFirst(f);
             f.action("AKaydet")->trigger();
         }, {"A|x", "B|b"}, false},
        {"YENILE", "typing in the list after Listeden Oto Edit",
            [](TFStdDev &f, ScriptedUserInterface &) {
                // Turns on editing in the list, so the cell written next is a change under YENILE.
                f.action("AOtoEdit")->trigger();
                QAbstractItemModel *m = f.DBG()->model();
                m->setData(m->index(0, f.DBG()->columnOf("YERI")), "x");
                f.action("ASonraki")->trigger(); // moving on saves the row
            },
            {"A|x", "B|b"}, false},
        {"SIL", "Sil", [](TFStdDev &f, ScriptedUserInterface &ui) {
             f.tDBG().MoveTo(0);
             f.DBG()->clearSelection();
             ui.answers << UserInterface::Answer::Yes;
             // Triggers the delete action once the Yes for its confirmation is queued.
             f.action("ASil")->trigger();
         }, {"B|b"}, false},
        {"COGALT", "Çoğalt", [](TFStdDev &f, ScriptedUserInterface &) {
             f.tDBG().MoveTo(0);
             f.action("ACogalt")->trigger();
             type(f.recordEditor("KODU"), "C");
             f.action("AKaydet")->trigger();
         }, {"A|a", "B|b", "C|a"}, false},
    };
    for (const DevCase &c : cases) {
        for (const bool granted : {true, false}) {
            SCOPED_TRACE(QString("%1 %2").arg(c.action,
                granted ? "allowed" : "refused without " + QString(c.refused)).toStdString());
            seed("ICHAT", "KODU", "YERI");
            grantAllBut("Dahililer", granted ? QString() : c.refused);
            forget();
            TFExtensions f(*sdm);
            f.show();
            c.run(f, ui);
            EXPECT_EQ(rows("ICHAT", "KODU", "YERI"), granted ? c.allowed : kBefore);
            EXPECT_EQ(told(), !granted && c.told) << said("info");
            EXPECT_TRUE(ui.texts("error").isEmpty()) << said("error");
        }
    }
}

// Creates the parameterised runs of every TEST_P in this fixture.
INSTANTIATE_ENGINES(GridRightsTest);

} // namespace

int main(int argc, char **argv)
{
    // The QApplication must exist before any widget is built; InitGoogleTest then removes its own
    // flags from argv.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
