/*
 * Exercises the screens for user rights, group rights and messages, and the form-record editor,
 * each against a database opened by StartedProgramTest with ALI logged in. Tests build a screen
 * over the shared data module and press its actions or call its methods. Answers and typed inputs
 * are queued on the scripted ui in the order the screen will ask for them, and table rows are then
 * compared through rows(). Modal windows a screen opens go to a ModalDriver callback, which
 * inspects them and closes them.
 */
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFFormList.h"
#include "security/ui/TFMesajListesi.h"
#include "security/ui/TFUserGrup.h"
#include "security/ui/TFYetkiTDev.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"
#include "ui/ModalDriver.h"
#include "ui/Typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The users ALI and VELI and the group KAT (level 3), ALI logged in.
class RightsScreensTest : public StartedProgramTest
{
protected:
    // The base SetUp prepares the database and the login. After a fatal failure there, t may be
    // unusable, so no rows are inserted.
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // YGRUBU marks a row as a group. ALI (0) and VELI (unset) are users and KAT (1) is a
        // group, which is why the group screen lists only KAT.
        t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('ALI','Ali',4,0)");
        t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI) VALUES ('VELI','Veli',2)");
        t->exec("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU) VALUES ('KAT','Kat',3,1)");
    }

    // Runs the query and returns one string per row, with the columns joined by '|'. A NULL column
    // becomes an empty string, so the queries below use COALESCE where a 0 is wanted.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = t->exec(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join('|');
        }
        return out;
    }
};

TEST_P(RightsScreensTest, TheRightsOfAScreenAreFilledGivenAndTakenRowByRow)
{
    const QString screen = "O'Tel Odaları"; // a quote in a caption is only a character
    // ALI has a row for the screen, KAT has one for its menu, and VELI has one for another screen.
    // Only the first two belong to this screen's list.
    t->exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE) VALUES ('ALI',?,1,0)", { screen });
    t->exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('KAT',?,1)", { screen + " Menu" });
    t->exec("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('VELI','Başka',1)");
    TFYetkiTDev f(*sdm, screen);
    f.show();
    EXPECT_EQ(f.formCaptionText(), screen + " Yetkileri");
    EXPECT_EQ(f.tDBG().RecordCount(), 2) << "the screen's rows and its menu's";

    // The answer is queued before the call because addUsers asks its question at once and takes
    // the next queued answer.
    ui.answers << UserInterface::Answer::Yes;
    f.addUsers();
    EXPECT_EQ(ui.texts("question").last(), "Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?");
    ui.answers << UserInterface::Answer::Yes;
    f.addGroups();
    // SIL is NULL on ALI's own row and 1 on the rows just added, so COALESCE shows that the
    // existing row kept its values.
    EXPECT_EQ(rows("SELECT KODU,LISTE,COALESCE(SIL,0) FROM USERD WHERE FORM='O''Tel Odaları' ORDER BY KODU"),
        (QStringList { "ALI|1|0", "KAT|1|1", "VELI|1|1" }))
        << "one row each, ALI's own kept as it was";
    ui.answers << UserInterface::Answer::Yes;
    f.addUsers();
    // 5 = three rows for the screen, KAT's menu row and VELI's row for the other screen. A second
    // addUsers therefore added no duplicates.
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM USERD").toInt(), 5) << "nobody twice";

    ASSERT_TRUE(f.tDBG().First());
    EXPECT_EQ(f.tDBG().FieldByName("KODU").toString(), "ALI");
    // setAllRights works on the current row and then moves on, so the list is put back on the
    // first row before the second call.
    f.setAllRights(true);
    EXPECT_EQ(rows("SELECT EKLE,RAPOR FROM USERD WHERE KODU='ALI'"), QStringList { "1|1" });
    EXPECT_NE(f.tDBG().FieldByName("KODU").toString(), "ALI") << "on to the next row";
    ASSERT_TRUE(f.tDBG().First());
    f.setAllRights(false);
    EXPECT_EQ(rows("SELECT LISTE,EKLE,RAPOR FROM USERD WHERE KODU='ALI'"), QStringList { "0|0|0" });

    // Row 0 is ALI's, as the First() check above showed. Each emitted click flips the stored EKLE
    // value.
    const QModelIndex cell = f.DBG()->model()->index(0, f.DBG()->columnOf("EKLE"));
    emit f.DBG()->clicked(cell);
    EXPECT_EQ(t->scalar("SELECT EKLE FROM USERD WHERE KODU='ALI'").toInt(), 1) << "a click toggles";
    emit f.DBG()->clicked(cell);
    EXPECT_EQ(t->scalar("SELECT EKLE FROM USERD WHERE KODU='ALI'").toInt(), 0);
}

TEST_P(RightsScreensTest, AGroupTakesEveryRecordedScreenAndAnotherUsersRights)
{
    TFUserGrup f(*sdm);
    f.show();
    EXPECT_EQ(f.tDBG().RecordCount(), 1) << "groups only";
    f.addAllModules();
    // Without Users.Cfg in the home folder, the call reports an error.
    EXPECT_TRUE(ui.texts("error").last().startsWith("Modül Tanımlama Dosyası Users.Cfg Bulunamıyor"));

    QFile cfg(t->homePath() + "/Users.Cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("Tarifeler\nOdalar\n");
    cfg.close();
    // Called twice on purpose: the expected rows show each screen only once, so the second call
    // must leave existing rows alone.
    f.addAllModules();
    f.addAllModules();
    // Each line of Users.Cfg yields the screen and its "Menu" row. At KAT's level 3, a screen gets
    // list, add and edit but not delete, while its menu row gets all four.
    EXPECT_EQ(rows("SELECT FORM,LISTE,EKLE,YENILE,SIL FROM USERD WHERE KODU='KAT' ORDER BY FORM"),
        (QStringList { "Odalar|1|1|1|0", "Odalar Menu|1|1|1|1", "Tarifeler|1|1|1|0",
            "Tarifeler Menu|1|1|1|1" }))
        << "rights by the group's level, each screen once";

    t->exec("INSERT INTO USERD (KODU,FORM,LISTE,SIL) VALUES ('VELI','Kasa',1,1)");
    // The queued input answers the prompt asking whose rights to copy.
    ui.inputs << QString("VELI");
    f.copyRightsOfAnotherUser();
    EXPECT_EQ(rows("SELECT LISTE,SIL FROM USERD WHERE KODU='KAT' AND FORM='Kasa'"),
        QStringList { "1|1" });

    f.action("ADetay")->trigger();
    // 5 = the four rows from Users.Cfg plus the copied Kasa row.
    ASSERT_EQ(f.DBD()->model()->rowCount(), 5) << "the group's rights as its detail";
}

TEST_P(RightsScreensTest, MessagesAreReadSentToOneAndSentToEveryone)
{
    // ALI gets one unread and one read message, and VELI one unread message. The list opens on
    // ALI's unread messages only.
    t->exec("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) VALUES (?,'VELI','ALI','Merhaba',0)",
        { t->db().dialect().toDatabase(QDateTime(QDate(2024, 3, 1), QTime(9, 0))) });
    t->exec("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) VALUES (?,'VELI','ALI','Eski',1)",
        { t->db().dialect().toDatabase(QDateTime(QDate(2024, 2, 1), QTime(9, 0))) });
    t->exec("INSERT INTO MESAJ (GONDEREN,ALAN,MESAJ,OKUNDU) VALUES ('ALI','VELI','Sana',0)");
    TFMesajListesi f(*sdm);
    f.show();
    ASSERT_EQ(f.tDBG().RecordCount(), 1);
    // In edit mode the save action is relabelled, and triggering it marks the message read.
    f.action("AYenile")->trigger();
    EXPECT_EQ(f.action("AKaydet")->text(), "&Okudum");
    f.action("AKaydet")->trigger();
    EXPECT_EQ(f.tDBG().RecordCount(), 0) << "a message read leaves the unread list";
    // The action toggles. The first trigger adds read messages, which makes both of ALI's show;
    // the second brings back the unread-only list.
    f.showReadAction()->trigger();
    EXPECT_EQ(f.tDBG().RecordCount(), 2);
    f.showReadAction()->trigger();

    f.action("AEkle")->trigger();
    EXPECT_EQ(f.action("AKaydet")->text(), "&Gönder");
    type(f.findChild<QPlainTextEdit *>("MESAJ"), "  selam  ");
    f.action("AKaydet")->trigger();
    // Saving without a receiver is refused with an error, and nothing is written.
    EXPECT_EQ(ui.texts("error").last(), "Lütfen Mesajı ALacak Olanın Adını Giriniz.");
    type(f.recordEditor("ALAN"), "VELI");
    f.action("AKaydet")->trigger();
    EXPECT_EQ(rows("SELECT GONDEREN,MESAJ,OKUNDU FROM MESAJ WHERE ALAN='VELI' ORDER BY ID"),
        (QStringList { "ALI|Sana|0", "ALI|selam|0" }))
        << "sent by the user, trimmed, unread";

    f.action("AEkle")->trigger();
    type(f.findChild<QPlainTextEdit *>("MESAJ"), "Toplantı");
    // With the everyone option on, the receiver field may stay empty.
    f.everyoneAction()->setChecked(true);
    f.action("AKaydet")->trigger();
    EXPECT_EQ(rows("SELECT ALAN FROM MESAJ WHERE MESAJ='Toplantı' ORDER BY ALAN"),
        (QStringList { "ALI", "KAT", "VELI" }))
        << "one message for every row of USER, groups included";
    EXPECT_EQ(f.currentPage(), TFStdDev::Liste);
    // Of the three new rows only ALI's is for the logged-in user, and ALI's earlier message was
    // marked read, so the unread list holds just the new one.
    EXPECT_EQ(f.tDBG().RecordCount(), 1) << "the list shows the new unread one";
}

TEST_P(RightsScreensTest, MessagesNameTheirPeopleAndTheReceiverIsPickedFromTheUsers)
{
    t->exec("INSERT INTO MESAJ (TARIH,GONDEREN,ALAN,MESAJ,OKUNDU) VALUES (?,'VELI','ALI','Merhaba',0)",
        { t->db().dialect().toDatabase(QDateTime(QDate(2024, 3, 1), QTime(9, 0))) });
    TFMesajListesi f(*sdm);
    f.show();
    ASSERT_EQ(f.tDBG().RecordCount(), 1);
    QAbstractItemModel *list = f.DBG()->model();
    QHash<QString, QString> shown;
    // Maps each column heading to row 0's text, so the checks do not depend on column order.
    for (int c = 0; c < list->columnCount(); ++c)
        shown.insert(list->headerData(c, Qt::Horizontal).toString(),
            list->index(0, c).data().toString());
    EXPECT_EQ(shown.value("Alan"), "ALI");
    EXPECT_EQ(shown.value("Alan Adı"), "Ali");
    EXPECT_EQ(shown.value("Gönderen Adı"), "Veli");

    // The receiver is picked from the users' codes, each with its name beside it.
    f.action("AEkle")->trigger();
    // The receiver editor sits inside a combo box, and its parent widget is that box.
    auto *receiver = qobject_cast<QComboBox *>(f.recordEditor("ALAN")->parentWidget());
    ASSERT_NE(receiver, nullptr);
    QStringList users;
    for (int r = 0; r < receiver->model()->rowCount(); ++r)
        users << receiver->model()->index(r, 0).data().toString() + "|"
                + receiver->model()->index(r, 1).data().toString();
    EXPECT_EQ(users, (QStringList { "ALI|Ali", "KAT|Kat", "VELI|Veli" })) << "groups too";
    EXPECT_EQ(receiver->currentText(), "");
    receiver->showPopup();
    QAbstractItemView *view = receiver->view();
    ASSERT_TRUE(view->isVisible());
    // Row 2, column 1 is VELI's name. Clicking it must still put the code into the field.
    const QPointF at = view->visualRect(view->model()->index(2, 1)).center();
    for (QEvent::Type kind : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        // A press and then a release are sent to the popup's viewport, as a real click would
        // deliver them.
        QMouseEvent click(kind, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
            kind == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &click);
    }
    EXPECT_EQ(receiver->currentText(), "VELI") << "the code is what the field takes";
    type(f.findChild<QPlainTextEdit *>("MESAJ"), "Geliyorum");
    // Screenshots are saved only when the environment names a folder for them.
    if (const QByteArray shots = qgetenv("SANTRAL_TEST_SHOTS"); !shots.isEmpty())
        f.grab().save(QString::fromLocal8Bit(shots) + "/message.png");
    // The error list is compared whole, so a save that raised any error fails the check.
    const QStringList before = ui.texts("error");
    f.action("AKaydet")->trigger();
    EXPECT_EQ(ui.texts("error"), before);
    EXPECT_EQ(rows("SELECT GONDEREN,ALAN,MESAJ FROM MESAJ WHERE MESAJ='Geliyorum'"),
        (QStringList { "ALI|VELI|Geliyorum" }));
}

TEST_P(RightsScreensTest, TheFormRecordScreenEditsAScreensRowAndListsItsControls)
{
    // WSTATE 1 and MAXKAYIT 500 are what the radio button and spin box checks below expect, and
    // TABS holds two lines.
    t->exec("INSERT INTO FORMLAR (FORMADI,CAPTION,LBASLIK,TABS,WSTATE,MAXKAYIT,LGIRIS,DGIRIS) "
            "VALUES ('FCalls','Görüşmeler','Görüşmeler',?,1,500,1,0)",
        { QString("&1 101\n&2 102") });
    t->exec("INSERT INTO FORMLAR (FORMADI,CAPTION) VALUES ('FOther','Başka')");
    // FOther's control gives the lines grid a row that must not show under FCalls.
    t->exec("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,OBJEADI,CLASSNAME,SIRALAMA) VALUES "
            "(1,'FCalls','Edit1','TcxDBTextEdit',1)");
    t->exec("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,OBJEADI,SIRALAMA) VALUES "
            "(2,'FOther','Edit9',1)");
    TFFormList f(*sdm, "FCalls");
    // Set before show, so the screen opens on the record page.
    f.setStartPage(TFStdDev::Kayit);
    f.resize(900, 900);
    f.show();
    EXPECT_EQ(f.currentPage(), TFStdDev::Kayit);
    EXPECT_EQ(f.recordEditor("LBASLIK")->text(), "Görüşmeler");
    EXPECT_EQ(f.findChild<QPlainTextEdit *>("TABS")->toPlainText(), "&1 101\n&2 102")
        << "the tab lines stay lines";

    // The editors a setting needs: boxes, a choice, numbers.
    const struct
    {
        const char *field, *text;
        bool ticked;
    } boxes[] = { { "LGIRIS", "Listeden Giriş Yapılamasın", true },
        { "DGIRIS", "Detay Listeden Giriş Yapılamasın", false },
        { "ETIKETPASIF", "Etiketleri Kullanma", false } };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.field);
        auto *box = f.findChild<QCheckBox *>(b.field);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), b.text);
        EXPECT_EQ(box->isChecked(), b.ticked);
    }
    auto *size = f.findChild<QGroupBox *>("WSTATE");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->title(), "Form Büyüklüğü");
    // WSTATE 1 ticks WSTATE1. After WSTATE2 is clicked below, the saved value is 2.
    EXPECT_TRUE(f.findChild<QRadioButton *>("WSTATE1")->isChecked());
    EXPECT_EQ(f.findChild<QRadioButton *>("WSTATE2")->text(), "Maximum");
    for (const char *spin : { "MAXKAYIT", "TABGENISLIK", "WIDTH", "HEIGHT" })
        EXPECT_NE(f.findChild<QSpinBox *>(spin), nullptr) << spin;
    EXPECT_EQ(f.findChild<QSpinBox *>("MAXKAYIT")->value(), 500);

    // The screen's designed controls are the lines of its row.
    StdGrid *lines = f.RDBD();
    ASSERT_TRUE(lines->isVisible());
    ASSERT_EQ(lines->model()->rowCount(), 1) << "only the screen's own controls";
    EXPECT_EQ(lines->model()->index(0, lines->columnOf("OBJEADI")).data().toString(), "Edit1");
    for (const char *hidden : { "FORMDETAYID", "FORMADI", "SAHIBI", "ALANUZUNLUK", "LTABLOSQL" })
        EXPECT_TRUE(lines->isColumnHidden(lines->columnOf(hidden))) << hidden;
    for (const char *shown : { "TABLOADI", "UST", "GORUNUR", "SECIMLISTESI", "CLASSNAME" })
        EXPECT_FALSE(lines->isColumnHidden(lines->columnOf(shown))) << shown;
    EXPECT_EQ(lines->model()->headerData(lines->columnOf("UST"), Qt::Horizontal).toString(), "Üst");
    if (const QByteArray shots = qgetenv("SANTRAL_TEST_SHOTS"); !shots.isEmpty())
        f.grab().save(QString::fromLocal8Bit(shots) + "/form-record.png");

    // Edit mode is entered first, and the editors are changed only after that.
    f.action("AYenile")->trigger();
    f.recordEditor("LBASLIK")->clear();
    type(f.recordEditor("LBASLIK"), "Tüm Görüşmeler");
    // The clicks toggle: LGIRIS goes from ticked to 0, and ETIKETPASIF from unticked to 1.
    f.findChild<QCheckBox *>("LGIRIS")->click();
    f.findChild<QCheckBox *>("ETIKETPASIF")->click();
    f.findChild<QRadioButton *>("WSTATE2")->click();
    f.findChild<QSpinBox *>("MAXKAYIT")->setValue(250);
    ASSERT_TRUE(lines->model()->setData(lines->model()->index(0, lines->columnOf("UST")), 40));
    f.action("AKaydet")->trigger();
    EXPECT_EQ(rows("SELECT LBASLIK,LGIRIS,ETIKETPASIF,WSTATE,MAXKAYIT FROM FORMLAR "
                   "WHERE FORMADI='FCalls'"),
        QStringList { "Tüm Görüşmeler|0|1|2|250" });
    EXPECT_EQ(rows("SELECT UST FROM FORMDETAY WHERE OBJEADI='Edit1'"), QStringList { "40" })
        << "a line changed in the grid is saved with the row";
}

TEST_P(RightsScreensTest, AListScreensRightsWindowOpensTheUserDefinitions)
{
    changeLogin(*sdm, [](LoginState &s) { s.level = 5; }); // the users' screen wants 5
    TFMesajListesi f(*sdm);
    f.show();
    QStringList opened;
    // Records the order in which modals open. The rights window comes first, and its action opens
    // the user definitions, which fall to the else branch and are closed. The rights window is
    // then rejected.
    ModalDriver driver([&](QWidget *modal) {
        opened << modal->objectName();
        if (auto *rights = qobject_cast<TFYetkiTDev *>(modal)) {
            for (QAction *a : rights->findChildren<QAction *>())
                if (a->text() == QString::fromUtf8("Kullanıcı Tanımları Formu"))
                    a->trigger();
            rights->reject();
        } else {
            modal->close();
        }
    });
    ui.inputs << QString(); // no system password is set
    f.action("AYetkiler")->trigger();
    EXPECT_EQ(opened, (QStringList { "FYetkiTDev", "FUser" }));
}

TEST_P(RightsScreensTest, AScreensFormRecordOpensReadyToSaveAndOnANewRowWhenItHasNone)
{
    const struct
    {
        const char *name;
        bool missing;
    } cases[] = { { "the screen's row", false }, { "no row yet", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFMesajListesi f(*sdm);
        f.show(); // writes the screen's row
        if (c.missing)
            t->exec("DELETE FROM FORMLAR WHERE FORMADI='FMesajListesi'");
        const qsizetype warnings = ui.texts("warning").size();
        bool opened = false;
        bool saveEnabled = false;
        // Inside the modal, the save action's state is read before any edit. A caption is then
        // typed and saved, so the check below sees the row the record wrote.
        ModalDriver driver([&](QWidget *modal) {
            auto *record = qobject_cast<TFFormList *>(modal);
            if (!record) {
                modal->close();
                return;
            }
            opened = true;
            saveEnabled = record->action("AKaydet")->isEnabled();
            record->recordEditor("LBASLIK")->clear();
            type(record->recordEditor("LBASLIK"), "Yeni Başlık");
            record->action("AKaydet")->trigger();
        });
        ui.inputs << QString(); // no system password is set
        f.action("AFormTasAc")->trigger();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(saveEnabled) << "saved without pressing Yenile first";
        if (c.missing) {
            // Exactly one new warning announces the new record. When the row is present, no
            // warning is added.
            ASSERT_EQ(ui.texts("warning").size(), warnings + 1);
            EXPECT_EQ(ui.texts("warning").last(),
                "Aradığınız kayıt olmadığından yeni kayıt açılacaktır!");
        } else {
            EXPECT_EQ(ui.texts("warning").size(), warnings);
        }
        EXPECT_EQ(rows("SELECT LBASLIK FROM FORMLAR WHERE FORMADI='FMesajListesi'"),
            QStringList { "Yeni Başlık" })
            << "the screen's own row, saved by Kaydet";
        // Closed in each round so the next case starts with a fresh screen.
        f.reject();
    }
}

// TEST_P cases run only for the parameter sets instantiated here.
INSTANTIATE_ENGINES(RightsScreensTest);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
