#include "data/OutsidePrograms.h"
#include "data/TFSDM.h"
#include "main/ui/TFMain.h"
#include "ui/DesktopTest.h"
#include "ui/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QWindow>

#include <map>

namespace {

// Words a Turkish caption gives itself away by even when written without Turkish letters.
const QStringList kTurkishWords { "ve", "ile", "Kaydet", "Sil", "Yeni", "Tamam", "Iptal",
    "Cikis", "Rapor", "Raporlar", "Tarih", "Saat", "Oda", "Kayit", "Kayyt", "Yetki", "Sifre",
    "Kullanici", "Listesi", "Liste", "Ekle", "Yenile", "Kapat", "Giris", "Degistir", "Ayarlari",
    "Tanimlari", "Hatlar", "Gorusmeler", "Rehber", "Secimi", "Gonder", "Yazdir",
    "Filitre", "Listele", "Bul", "Adi", "Kodu", "Aciklama", "Tutar", "Fiyat", "Lutfen",
    "Giriniz", "Emin", "misiniz", "Tum", "Yok", "Var", "Evet", "Hayir", "Dosya", "Alan",
    "Alanlar", "Kolon", "Tasarim", "Dizayn", "Goster", "Sec", "Vazgec", "Geri", "Detay" };

bool looksTurkish(const QString &text)
{
    static const QRegularExpression letters(QString::fromUtf8("[çğıİöşüÇĞÖŞÜ]"));
    static const QRegularExpression words(
        QStringLiteral("\\b(%1)\\b").arg(kTurkishWords.join(QLatin1Char('|'))),
        QRegularExpression::UseUnicodePropertiesOption);
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    return plain.contains(letters) || plain.contains(words);
}

TEST(EnglishWording, TurkishTextsAreToldFromEnglishOnes)
{
    const struct
    {
        const char *text;
        bool turkish;
    } cases[] = {
        { "Görüşmeler", true }, // letters
        { "&Kaydet", true }, // a word behind its accelerator
        { "Tum Kayitlar", true }, // words written without Turkish letters
        { "&Save", false },
        { "Varnelo SANTRAL", false }, // the product's name
        { "Variance", false }, // a word only starting like a Turkish one
    };
    for (const auto &c : cases)
        EXPECT_EQ(looksTurkish(QString::fromUtf8(c.text)), c.turkish) << c.text;
}

// The texts a person reads on a window: its title, actions and menus with their hints,
// labels, buttons, group boxes, tabs, column titles and tool tips.
QStringList visibleTexts(QWidget *window)
{
    QStringList out;
    const QWindow *handle = window->windowHandle();
    out << (handle ? handle->title() : window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    QSet<QAction *> actions;
    for (QAction *a : window->findChildren<QAction *>())
        actions.insert(a);
    for (QWidget *w : widgets)
        for (QAction *a : w->actions())
            actions.insert(a);
    for (QAction *a : actions)
        if (!a->isSeparator())
            out << a->text() << a->toolTip() << a->statusTip();
    for (QWidget *w : widgets) {
        // The status bar shows values as they are stored: the port's settings, the
        // branch's name.
        if (qobject_cast<QStatusBar *>(w->parentWidget()))
            continue;
        out << w->toolTip();
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            out << g->title();
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                out << bar->tabText(i);
        else if (auto *header = qobject_cast<QHeaderView *>(w);
                 header && header->orientation() == Qt::Horizontal && header->model())
            for (int s = 0; s < header->count(); ++s)
                if (!header->isSectionHidden(s))
                    out << header->model()->headerData(s, Qt::Horizontal).toString();
    }
    return out;
}

// The commands of the main menu, by their designed captions, and the windows that show:
// the screen (by object name, else class name), then the dialogs its own commands open and
// theirs, each named once.
const std::map<QString, QStringList> &menuScreens()
{
    // The dialogs of a list screen's tools, one level down included.
    static const QStringList tools { "FRaporSec", "FYetkiTDev", "FLog", "FRaporTas", "FKolonD",
        "FFormList", "FDilCeviri" };
    static const QStringList parameters
        = QStringList { "FConfig" } + tools + QStringList { "FAlanSec" };
    static const QStringList hotel { "FLCTuru", "FKolonD", "FConfig", "FRaporSec", "FYetkiTDev",
        "FLog", "FRaporTas", "FFormList", "FDilCeviri" };
    static const QStringList table { "FLog", "FRaporSec", "FYetkiTDev", "FRaporTas", "FKolonD",
        "FFormList", "FDilCeviri", "FConfig", "FYetkiT", "FAlanSec" };
    static const std::map<QString, QStringList> screens {
        { "Si&fre Degistir", { "FSifreD" } },
        { "Iletisim &Ayarlari", { "PortSettingsDialog" } },
        { "Alan Bas Son Tanımları", parameters },
        { "Konfigürasyon Tablosu", parameters },
        { "Kullanici Parametreleri", { "FStdKonfig" } },
        { "Dil Seçimi", { "QInputDialog" } },
        { "Rapor Tasarim", { "FRaporTas", "FAlanSec" } },
        { "Raporla", { "QFileDialog" } },
        { "Görüsmel&er",
            QStringList { "FGorusme" } + hotel + QStringList { "FRehber", "FYetkiT" } },
        { "Reh&ber", QStringList { "FRehber" } + hotel + QStringList { "FYetkiT" } },
        { "Oda Listesi", QStringList { "FCIN2" } + hotel + QStringList { "FRehber", "FYetkiT" } },
        { "InfoRack", QStringList { "FInfoRack" } + hotel + QStringList { "FRehber", "FYetkiT" } },
        { "Iç &Hatlar", QStringList { "FICHAT" } + table },
        { "Extra Ücretlenecek Telefonlar", QStringList { "FEXTRATEL" } + table },
        { "Iç hatlara göre gruplu görüsme listesi", { "FFilitre" } },
        { "Tarihe göre gruplu görüsme listesi", { "FFilitre" } },
        { "Iç hat görüsmle toplamlari listesi", { "FFilitre" } },
        { "Günlük &Ofis Görüsmeleri", { "FFilitre" } },
        { "&Tüm Görüsmeler", { "FFilitre" } },
        { "En Çok Aranan Telefon Numaralari", { "FFilitre" } },
        { "Es&ki liste aç", { "QFileDialog" } },
        { "A&rsivleme", { "FArsivleme" } },
        { "Fiyat Tarifesi", QStringList { "FTELTARIFE" } + hotel + QStringList { "FYetkiT" } },
        { "Hedef Tarifesi", QStringList { "FHEDEFTARIFE" } + table },
        { "Tarife Bantları", QStringList { "FTARIFEBANT" } + table },
        { "Tatil Günleri", QStringList { "FTATIL" } + table },
        { "Tarife Karları", QStringList { "FTARIFEKAR" } + table },
        { "Tarife İçe Aktar (CSV)", { "FTarifeIceAktar" } },
        { "Tarifesiz Çağrılar", QStringList { "FTarifesizCagrilar" } + table },
        { "Sınıfa Göre Görüşmeler", { "FFilitre" } },
        { "Alarm Kuralları", QStringList { "FALARMKURAL" } + table },
        // A window of the main window's own, read with it.
        { "Alarmlar", {} },
        { "Alarm Listesi", { "FFilitre" } },
        // Off in a fresh database: a box says so, read with the messages.
        { "PMS Kuyruğu", {} },
        { "Rapor Menüsü Oluştur", { "FRaporM" } },
        // Read in the language of nobody logged in, as the login logs the user out first.
        { "Sisteme &Giris", { "FLogin" } },
        { "Sistemden Çikis", { "FLogin" } },
        // Opened in a tab of the main window, read there.
        { "Mesa&j", {} },
        // A box, read with the messages; a file handed to the desktop's editor.
        { "Tanitim && Destek", {} },
        { "Menu Language Design", {} },
    };
    return screens;
}

// A screen's own commands that open a dialog, by action name or designed caption. Commands
// that change or leave the screen (save, delete, design mode, exports) are not among them.
const QStringList kScreenDialogs {
    // the list/record screens
    "AKayitGecmisi", "AYetkiler", "ADilTablo", "AFormTasAc", "AAlanSec", "ARaporlama",
    "AShowSQL", "AYazdir",
    // the older table screens' pop-up menu
    "Kayıt Tarihçesi (Log)", "Listeyi Yazdır", "Alanları Listeden Seç",
    "Formda Gözükecek Alanları Seç", "Aktif Parametreler", "Yetki Tanımları",
    "Rapor Tasarımı", "Telefon Rehberi", "Adres ve Tel Rehberi",
    // the permission screens
    "Kullanıcı Tanımları Formu"
};

QString designedCaption(const QAction *a)
{
    // The menu and the table screens keep it for their own translations, the window
    // translation for its own.
    for (const char *kept : { "designedCaption", "languageDesignedCaption" })
        if (const QVariant v = a->property(kept); v.isValid())
            return v.toString();
    return a->text();
}

QString windowName(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Every command of the menu bar that opens something, depth first.
QList<QAction *> commandsOf(const QList<QAction *> &level)
{
    QList<QAction *> out;
    for (QAction *a : level) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            out << commandsOf(a->menu()->actions());
        else
            out << a;
    }
    return out;
}

class EnglishScreensTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // Files and programs handed to the desktop stay in this test's world.
        sdm->outside().setOpener([this](const QString &path) {
            handedOut << path;
            return true;
        });
        sdm->outside().setStarter([this](const QString &program, const QStringList &) {
            handedOut << program;
            return true;
        });
    }

    // What was read where, for the failure to name the screen.
    void collect(const QString &where, QWidget *window)
    {
        if (!checking)
            return;
        QApplication::processEvents();
        for (const QString &text : visibleTexts(window))
            if (looksTurkish(text))
                turkish.insert(where + " | " + windowName(window) + " | " + text);
    }

    // The boxes, questions and prompts as the desktop shows them: the message routines
    // give them translated, and the window translation words those given as written.
    void collectMessages()
    {
        for (const QString &text : ui.shown + ui.questions) {
            QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text);
            showAndCollect("message", &box);
        }
        for (const QString &prompt : ui.prompts) {
            const QStringList parts = prompt.split(QLatin1Char('|'));
            QInputDialog box;
            box.setWindowTitle(parts.value(0));
            box.setLabelText(parts.value(1));
            showAndCollect("prompt", &box);
        }
    }

    void showAndCollect(const QString &where, QWidget *box)
    {
        box->setWindowModality(Qt::NonModal);
        box->show();
        QApplication::processEvents();
        collect(where, box);
    }

    bool checking = true;
    QSet<QString> turkish;
    QStringList handedOut;
};

TEST_F(EnglishScreensTest, EveryScreenAndDialogReadsInEnglish)
{
    window = std::make_unique<TFMain>(*services, ui);
    // As for a user whose language is English: from the start, before the window shows.
    window->setLanguage("ENGLISH");
    window->resize(900, 500);
    window->show();
    QApplication::processEvents();
    collect("main window", window.get());
    for (QMenu *menu : window->findChildren<QMenu *>())
        collect("main window menu", menu);

    // Every system password and prompt is answered with the empty default.
    for (int i = 0; i < 400; ++i)
        ui.answers.push_back(QString());
    QString command;
    std::map<QString, QStringList> opened;
    int depth = 0;
    ModalDriver driver([&](QWidget *modal) {
        if (!opened[command].contains(windowName(modal)))
            opened[command] << windowName(modal);
        collect(command, modal);
        if (depth < 2) {
            // The screen's own dialogs and theirs, each closed again as it shows.
            ++depth;
            for (QAction *a : modal->findChildren<QAction *>()) {
                const QString name = a->objectName().isEmpty() ? designedCaption(a)
                                                               : a->objectName();
                if ((kScreenDialogs.contains(name)
                        || kScreenDialogs.contains(designedCaption(a)))
                    && a->isEnabled() && modal->isVisible()) {
                    a->trigger();
                    QApplication::processEvents();
                }
            }
            for (QPushButton *b : modal->findChildren<QPushButton *>()) {
                const QVariant kept = b->property("languageDesignedCaption");
                if (kScreenDialogs.contains(kept.isValid() ? kept.toString() : b->text())
                    && b->isEnabled() && modal->isVisible()) {
                    b->click();
                    QApplication::processEvents();
                }
            }
            --depth;
        }
        modal->close();
        // A record left open may hold a screen that is closed, as a person leaving it would.
        if (modal->isVisible())
            modal->hide();
    });
    // Ending the program leaves this test's world. The login window logs the user out
    // before it shows, so it and what follows it are in the language of nobody logged in:
    // it comes last.
    const QSet<QString> outside { "&Çikis" };
    const QSet<QString> logins { "Sisteme &Giris", "Sistemden Çikis" };
    QList<QAction *> commands;
    QList<QAction *> last;
    for (QAction *a : commandsOf(window->menuBar()->actions()))
        if (!outside.contains(designedCaption(a)))
            (logins.contains(designedCaption(a)) ? last : commands) << a;
    for (QAction *a : commands + last) {
        if (!a->isEnabled())
            continue;
        command = designedCaption(a);
        EXPECT_TRUE(menuScreens().count(command)) << command.toStdString() << " is not listed";
        if (logins.contains(command) && checking) {
            // The lists opened in the main window's tabs, and what the commands said.
            collect("main window", window.get());
            collectMessages();
            checking = false;
        }
        a->trigger();
        QApplication::processEvents();
    }

    for (const auto &[c, windows] : menuScreens())
        EXPECT_EQ(opened[c], windows) << c.toStdString();
    EXPECT_TRUE(window->findChild<QWidget *>("FMesajListesi")) << "the messages in a tab";
    EXPECT_TRUE(handedOut.contains(sdm->home().filePath("Lng/FMain.Lng")));

    QStringList found(turkish.cbegin(), turkish.cend());
    found.sort();
    EXPECT_TRUE(found.isEmpty()) << found.size() << " Turkish texts:\n"
                                 << found.join('\n').toStdString();
}

TEST_F(EnglishScreensTest, TranslationIsOnlyWhatIsShown)
{
    window = std::make_unique<TFMain>(*services, ui);
    window->setLanguage("ENGLISH");
    window->show();
    QApplication::processEvents();
    ui.answers.push_back(QString()); // the empty system password
    QString title;
    QString shownTitle;
    QString action;
    QString shownAction;
    ModalDriver driver([&](QWidget *modal) {
        title = modal->windowTitle();
        shownTitle = modal->windowHandle()->title();
        if (QAction *add = modal->findChild<QAction *>("AEkle")) {
            action = add->objectName();
            shownAction = add->text();
        }
        modal->close();
    });
    for (QAction *a : commandsOf(window->menuBar()->actions()))
        if (designedCaption(a) == "Konfigürasyon Tablosu") {
            EXPECT_EQ(a->text(), "Configuration Table");
            a->trigger();
        }
    // Rights, layouts and record history are kept under the screen's own title and names.
    EXPECT_EQ(title, "Konfigürasyon Tablosu");
    EXPECT_EQ(shownTitle, "Configuration Table");
    EXPECT_EQ(action, "AEkle");
    EXPECT_EQ(shownAction.remove('&').trimmed(), "Add");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
