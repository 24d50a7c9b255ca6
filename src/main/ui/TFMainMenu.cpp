// The main window's menu MM, its tool bar and the commands they run.
#include "main/ui/TFMain.h"

#include "alerts/ui/AlarmDesk.h"
#include "data/IniFile.h"
#include "data/SqlText.h"
#include "data/TFSDM.h"
#include "data/ui/WidgetUserInterface.h"
#include "forms/FormCaptions.h"
#include "forms/MenuTranslation.h"
#include "forms/ui/TFConfig.h"
#include "forms/ui/TFStdAdo.h"
#include "hotel/ui/TFAyar.h"
#include "hotel/ui/HotelScreens.h"
#include "hotel/ui/TFStdKonfig.h"
#include "hotel/ui/TariffScreens.h"
#include "main/ProgramInfo.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/PortSettingsDialog.h"
#include "pipeline/TFDM.h"
#include "pms/PmsLink.h"
#include "pms/ui/PmsQueueWindow.h"
#include "reports/ui/CallReports.h"
#include "reports/ui/ReportServices.h"
#include "reports/ui/TFRaporTas.h"
#include "security/ui/FormOpener.h"
#include "security/ui/TFLogin.h"
#include "security/ui/TFMesajListesi.h"
#include "security/ui/TFSifreD.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

// Creates the action inside the given menu and keeps it in m_actions under its caption. The
// application-wide shortcut context lets the key fire while any window of the program has focus,
// not only when this main window does.
QAction *TFMain::addCommand(QMenu *menu, const QString &caption, std::function<void()> run,
                            const QKeySequence &keys)
{
    QAction *a = menu->addAction(caption);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::ApplicationShortcut);
    // The lambda takes ownership of the moved command. Because this window is the connection's
    // context object, the connection ends when the window is destroyed.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    m_actions.insert(caption, a);
    return a;
}

QAction *TFMain::addPending(QMenu *menu, const QString &caption, const QKeySequence &keys)
{
    // Its screen is not part of this program yet: shown, but never a dead click.
    QAction *a = addCommand(menu, caption, [] {}, keys);
    // A disabled action does not fire its shortcut either, so the key does nothing until the
    // action is enabled.
    a->setEnabled(false);
    return a;
}

// The order of the steps matters. The report services must exist before CallReports, which is
// handed a reference to them. m_pm must exist before the call reports add their commands to it.
// m_reportsButton must be assigned before the right-click loop and before updateReportMenus read
// it.
void TFMain::buildMenu()
{
    QMenuBar *mm = menuBar();
    mm->setObjectName(QStringLiteral("MM"));
    m_reportServices.reset(
        new ReportServices{m_sdm, m_services.passwords, m_services.permissions});
    m_callReports = new CallReports(*m_reportServices, this);

    QMenu *system = mm->addMenu(QStringLiteral("&Sistem"));
    // Logging in and logging out both run loginCommand. The login dialog's outcome decides whether
    // the program ends.
    addCommand(system, QStringLiteral("Sisteme &Giris"), [this] { loginCommand(); },
               QKeySequence(Qt::Key_F3));
    addCommand(system, QStringLiteral("Sistemden Çikis"), [this] { loginCommand(); },
               QKeySequence(Qt::CTRL | Qt::Key_Z));
    addCommand(system, QStringLiteral("Si&fre Degistir"), [this] { changePassword(); });
    QMenu *setup = system->addMenu(QStringLiteral("&Kurulus"));
    addCommand(setup, QStringLiteral("Iletisim &Ayarlari"), [this] { portSettingsCommand(); });
    addCommand(setup, QStringLiteral("Alan Bas Son Tanımları"),
               [this] { columnDefinitions(); });
    addCommand(setup, QStringLiteral("Konfigürasyon Tablosu"),
               [this] { configurationTable(); });
    addCommand(setup, QStringLiteral("Kullanici Parametreleri"),
               [this] { workingParameters(); }, QKeySequence(Qt::CTRL | Qt::Key_A));
    addCommand(setup, QStringLiteral("Dil Seçimi"), [this] { chooseLanguage(); },
        QKeySequence(Qt::CTRL | Qt::Key_L));
    addCommand(setup, QStringLiteral("Menu Language Design"), [this] { menuLanguageDesign(); });
    // The password is asked on every use. A wrong or cancelled answer opens nothing. The factory
    // builds the workbench only once the password has passed.
    addCommand(system, QStringLiteral("Rapor Tasarim"), [this] {
        // The workbench runs what its user types, so it stays behind its own password.
        if (m_services.passwords.AskPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
            formOpener().ShowFormModal({QStringLiteral("TFRaporTas"), [this] {
                return std::make_unique<TFRaporTas>(*m_reportServices);
            }});
    }, QKeySequence(Qt::CTRL | Qt::Key_F12));
    addCommand(system, QStringLiteral("Raporla"), [this] { m_callReports->pickAndRun(); });
    addCommand(system, QStringLiteral("Mesa&j"), [this] { openMessages(); });
    addCommand(system, QStringLiteral("Tanitim && Destek"), [this] { about(); });
    system->addSeparator();
    addCommand(system, QStringLiteral("&Çikis"), [this] { close(); });

    QMenu *exchange = mm->addMenu(QStringLiteral("San&tral"));
    // These actions are kept so the tool buttons below can share them. The key, the menu item and
    // the button then run one command.
    QAction *calls = addCommand(exchange, QStringLiteral("Görüsmel&er"),
        [this] { HotelScreens::openCallsList(formOpener(), m_sdm, m_dm.folio()); }, Qt::Key_F4);
    QAction *book = addCommand(exchange, QStringLiteral("Reh&ber"),
        [this] { HotelScreens::openPhoneBook(formOpener(), m_sdm); }, Qt::Key_F5);
    QAction *rooms = addCommand(exchange, QStringLiteral("Oda Listesi"),
        [this] { HotelScreens::openRoomList(formOpener(), m_sdm); }, Qt::Key_F6);
    QAction *guests = addCommand(exchange, QStringLiteral("InfoRack"),
        [this] { HotelScreens::openGuestList(formOpener(), m_sdm); }, Qt::Key_F7);
    // Every OpenTableForm call below (ICHAT, EXTRATEL, ALARMKURAL) builds its screen through this
    // factory. It is set while the menu is built, before any of those items can be clicked.
    formOpener().setTableFormFactory(
        [this](const QString &table) { return TFStdAdo::forTable(m_sdm, table); });
    QAction *extensions = addCommand(exchange, QStringLiteral("Iç &Hatlar"),
        [this] { formOpener().OpenTableForm(QStringLiteral("ICHAT")); });
    addCommand(exchange, QStringLiteral("Extra Ücretlenecek Telefonlar"),
        [this] { formOpener().OpenTableForm(QStringLiteral("EXTRATEL")); });
    // The desk is a child of this window, so it lives as long as the window does. That lifetime is
    // what keeps the raw pointer in the Alarmlar lambda valid.
    auto *alarms = new AlarmDesk(m_sdm, statusBar(), this);
    addCommand(exchange, QStringLiteral("Alarm Kuralları"),
        [this] { formOpener().OpenTableForm(QStringLiteral("ALARMKURAL")); });
    addCommand(exchange, QStringLiteral("Alarmlar"), [alarms] { alarms->openList(); });
    QMenu *reports = exchange->addMenu(QStringLiteral("&Raporlar"));
    reports->setObjectName(QStringLiteral("SantralRaporlar"));
    reports->setEnabled(false); // filled with the call reports
    // A single popup holds the call reports' commands. It is shown by the Raporlar button and by
    // right-clicking the F6, F7 and Raporlar buttons.
    m_pm = new QMenu(this);
    m_pm->setObjectName(QStringLiteral("PM"));
    m_callReports->addCommands(reports, m_pm);
    QMenu *service = exchange->addMenu(QStringLiteral("&Servis"));
    addCommand(service, QStringLiteral("Es&ki liste aç"), [this] { oldListCommand(); });
    addCommand(service, QStringLiteral("A&rsivleme"),
        [this] { HotelScreens::openArchiving(m_sdm, this); });
    // m_dm.pms() is null while the PMS link is not active, so only a message is shown. Otherwise
    // the queue window runs modally over the link's outbox and is destroyed when it closes.
    addCommand(service, QStringLiteral("PMS Kuyruğu"), [this] {
        PmsLink *pms = m_dm.pms();
        if (!pms) {
            m_sdm.messages().ShowInfo(
                QStringLiteral("PMS bağlantısı açık değil (PMS / Bağlantı Aktif)"));
            return;
        }
        PmsQueueWindow queue(m_sdm, pms->outbox(), this);
        queue.exec();
    });

    QMenu *operators = mm->addMenu(QStringLiteral("Operatör Tanımları"));
    addCommand(operators, QStringLiteral("Fiyat Tarifesi"),
        [this] { HotelScreens::openTariffList(formOpener(), m_sdm); });
    TariffScreens::addCommands(operators->addMenu(QStringLiteral("Hedef Tarifesi")),
                               formOpener(), m_sdm, this);

    m_reportsMenu = mm->addMenu(QStringLiteral("Rap&orlar"));
    m_reportsMenu->setObjectName(QStringLiteral("Raporlar"));
    // The call reports fill the top-level Raporlar menu. Whether it is enabled is decided
    // afterwards by updateReportMenus.
    m_callReports->RaporMenu(m_reportsMenu);

    // Each button triggers the same action as its menu item, so it follows that action's enabled
    // state and runs that action's command.
    addButton(QStringLiteral("SpeedButton2"), QStringLiteral("Iç &Hatlar"), extensions);
    addButton(QStringLiteral("SpeedButton3"), QStringLiteral("F4 Görüşmeler"), calls);
    addButton(QStringLiteral("SpeedButton1"), QStringLiteral("F5 Rehber"), book);
    QToolButton *f7 = addButton(QStringLiteral("SpeedButton7"), QStringLiteral("F7 Isim Listesi"),
                                guests);
    QToolButton *f6 = addButton(QStringLiteral("SpeedButton6"), QStringLiteral("F6 Oda Listesi"),
                                rooms);
    // The popup opens just below the button's lower-left corner, mapped to screen coordinates.
    // exec blocks until the menu closes, so runLinePass runs afterwards, whether or not a report
    // was chosen.
    auto *popReports = new QAction(this);
    connect(popReports, &QAction::triggered, this, [this] {
        m_pm->exec(m_reportsButton->mapToGlobal(QPoint(0, m_reportsButton->height())));
        runLinePass();
    });
    m_reportsButton = addButton(QStringLiteral("SpeedButton4"), QStringLiteral("&Raporlar"),
                                popReports);
    auto *closeAction = new QAction(this);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addButton(QStringLiteral("SpeedButton5"), QStringLiteral("&Kapat"), closeAction);
    // Right-clicking any of these three buttons shows the same report popup at the click point.
    // Nothing is shown while the popup has no commands.
    for (QToolButton *b : {f7, f6, m_reportsButton}) {
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint &p) {
            if (!m_pm->isEmpty())
                m_pm->exec(b->mapToGlobal(p));
        });
    }
    // Runs last because it reads both m_reportsMenu and m_reportsButton, which are set above.
    updateReportMenus();
}

// A menu or button with no report behind it is disabled rather than left to open empty. The button
// depends on m_pm and the top-level menu on its own entries.
void TFMain::updateReportMenus()
{
    m_reportsMenu->setEnabled(!m_reportsMenu->isEmpty());
    m_reportsButton->setEnabled(!m_pm->isEmpty());
}

void TFMain::loginCommand()
{
    // Any outcome other than EndProgram keeps the program running exactly as it was.
    if (TFLogin::run(m_services.login, m_sdm.messages(), this) != TFLogin::Outcome::EndProgram)
        return;
    // Leaving the login dialog ends the program, closing password or not; only a screen
    // with an unsaved record may still keep it open.
    m_loginLeft = true;
    // The flag is set before close so that closeEvent skips the closing password. If an open
    // screen refuses to close, the flag is cleared so that a later close asks for the password
    // again.
    if (!close())
        m_loginLeft = false;
}

void TFMain::changePassword()
{
    // The password being changed is that of the user currently logged in.
    TFSifreD dialog(m_services.passwordChange, m_sdm.messages(), m_sdm.login().userCode, this);
    dialog.exec();
}

// Reloads the saved port settings, the line end and the pulse settings, then closes and reopens
// the port so the new values take effect. A pulse-settings failure only shows in status panel 0;
// the port is reopened anyway.
void TFMain::reopenPort()
{
    m_services.intake.LoadPortSettings();
    m_dm.linePass().setLineEnd(m_services.portStore.LineEnd());
    // The next call is priced with what was just saved, not with the values of the start.
    if (Status s = m_dm.pricer().loadPulseSettings(); !s)
        m_sdm.messages().StatusMessage(s.error(), 0);
    m_services.intake.close();
    m_services.intake.open();
}

void TFMain::portSettingsCommand()
{
    if (!m_services.passwords.AskSystemPassword())
        return;
    PortSettingsDialog dialog(m_services.intake.settings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_services.intake.setSettings(dialog.settings());
    // The settings must be saved before reopenPort, because reopenPort loads them back from the
    // store.
    m_services.intake.SavePortSettings();
    reopenPort();
    m_sdm.messages().ShowInfo(QStringLiteral("Com Port Kapandı ve Yeni Ayarlarla Açıldı"));
}

// Two gates must both pass: the system password, then the permission of the logged-in group for a
// list named by the caption. A refusal is told with the table-form wording. Either failure returns
// false.
bool TFMain::mayOpenParameters(const QString &caption)
{
    if (!m_services.passwords.AskSystemPassword())
        return false;
    if (m_services.permissions.mayOpenList(FormPermissions::FormKind::StdList,
                                           m_sdm.login().groupCode, caption, 0))
        return true;
    m_services.permissions.refuse(m_sdm.login().groupCode, caption,
                                  FormPermissions::Wording::OpenTableForm);
    return false;
}

void TFMain::chooseLanguage()
{
    bool ok = false;
    const QStringList languages { "TURKISH", "ENGLISH", "GERMAN", "RUSSIAN" };
    const QString current = m_sdm.params()
                                .ReadParam(QStringLiteral("Language"),
                                    QStringLiteral("Default Language"), QStringLiteral("TURKISH"))
                                .toUpper();
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("Dil Seçimi"),
        QStringLiteral("Dil"), languages, qMax(0, int(languages.indexOf(current))), false, &ok);
    // A cancelled choice leaves the stored language and the menu as they were.
    if (!ok)
        return;
    m_sdm.params().WriteParam(QStringLiteral("Language"), QStringLiteral("Default Language"), chosen);
    applyDefaultLanguage();
}

void TFMain::applyDefaultLanguage()
{
    // The stored choice is what counts, so a value an administrator typed in the
    // configuration table takes effect here too.
    const QString language = m_sdm.params()
                                 .ReadParam(QStringLiteral("Language"),
                                     QStringLiteral("Default Language"), QStringLiteral("TURKISH"))
                                 .trimmed()
                                 .toUpper();
    // For example, " english " is trimmed and upper-cased to ENGLISH and translated into. An empty
    // value or TURKISH turns translation off and restores the designed captions.
    if (language != QLatin1String("TURKISH") && !language.isEmpty()) {
        setLanguage(language);
        return;
    }
    // The login state is a copy, so the change takes effect only once it is written back with
    // setLogin.
    LoginState state = m_sdm.login();
    state.translationOn = false;
    m_sdm.setLogin(state);
    translateMenu(QStringLiteral("TURKISH"));
}

void TFMain::setLanguage(const QString &language)
{
    // A language chosen here is the one messages are translated into, Turkish included.
    LoginState state = m_sdm.login();
    state.language = language;
    state.translationOn = true;
    m_sdm.setLogin(state);
    translateMenu(language);
}

void TFMain::translateMenu(const QString &language)
{
    // actions and items are parallel lists: entry i of each describes the same menu action.
    QList<QAction *> actions;
    QList<MenuTranslation::Item> items;
    // Walks depth-first, with top-level menus at depth 0. A separator or an action deeper than 3
    // is skipped, and so is any submenu below it.
    std::function<void(const QList<QAction *> &, int)> walk = [&](const QList<QAction *> &level,
                                                               int depth) {
        for (QAction *a : level) {
            if (a->isSeparator() || depth > 3)
                continue;
            // The key stays the designed caption whatever language shows now.
            if (!a->property("designedCaption").isValid())
                a->setProperty("designedCaption", a->text());
            const QString designed = a->property("designedCaption").toString();
            QString name = designed;
            // For example, Si&fre Degistir is keyed as Sifre Degistir.
            name.remove(QLatin1Char('&'));
            actions << a;
            items << MenuTranslation::Item { depth, name.trimmed(), designed };
            if (a->menu())
                walk(a->menu()->actions(), depth + 1);
        }
    };
    walk(menuBar()->actions(), 0);
    // Turkish without a language id puts back each designed caption, accelerators included,
    // without touching the translation file.
    if (!FormCaptions::languageId(language) && language.toUpper() == QLatin1String("TURKISH")) {
        for (int i = 0; i < actions.size(); ++i)
            actions.at(i)->setText(items.at(i).caption);
        return;
    }
    // The folder is created first so the file can be saved even on the first run.
    m_sdm.home().ensureFolder(QStringLiteral("Lng"));
    IniFile file(m_sdm.home().filePath(QStringLiteral("Lng/SANTRALFMainMM.Ln2")));
    file.load();
    // The returned captions are read by index, matching the order of actions. An index past the
    // end of the list gives an empty text.
    const QStringList captions = MenuTranslation::translate(file, language.toUpper(), items);
    for (int i = 0; i < actions.size(); ++i)
        actions.at(i)->setText(captions.value(i));
    // The file is saved back after translating, so whatever translate added to it is kept. A
    // failed write is only shown in status panel 0.
    if (!file.save())
        m_sdm.messages().StatusMessage(file.path() + QStringLiteral(" yazılamadı"), 0);
}

void TFMain::openMessages()
{
    // The factory builds the message list only when the opener asks for it.
    m_opener->OpenListForm({ QStringLiteral("TFMesajListesi"),
        [this] { return std::make_unique<TFMesajListesi>(m_sdm); } });
}

// Same gates as the configuration table, but the screen is limited to the SANTRAL ALANLAR section.
// After it closes, the column definitions are echoed again so the display shows any edit.
void TFMain::columnDefinitions()
{
    const QString caption = QStringLiteral("Alan Bas Son Tanımları");
    if (!mayOpenParameters(caption))
        return;
    TFConfig screen(m_sdm, this);
    screen.setWindowTitle(caption);
    screen.setSection(QStringLiteral("SANTRAL ALANLAR"));
    screen.exec(); // the screen clears the parameter cache when it closes
    m_dm.fields().EchoFieldDefinitions(2);
}

void TFMain::configurationTable()
{
    const QString caption = QStringLiteral("Konfigürasyon Tablosu");
    if (!mayOpenParameters(caption))
        return;
    TFConfig screen(m_sdm, this);
    screen.setWindowTitle(caption);
    screen.exec(); // the screen clears the parameter cache when it closes
    // Reopens the port so that port and pulse values edited in the table apply at once.
    reopenPort();
}

// The file is named after the running program. For example, Santral.exe gives Santral.Ini in the
// home folder. Only the part before the first dot is kept, so a.b.exe gives a.Ini.
QString TFMain::workingParameterFile() const
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return m_sdm.home().filePath(program.section(QLatin1Char('.'), 0, 0)
                                 + QStringLiteral(".Ini"));
}

void TFMain::workingParameters()
{
    if (!m_services.passwords.AskSystemPassword())
        return;
    // The dialog is built before the permission check because its window title is the name that
    // permission is asked for.
    TFStdKonfig dialog(workingParameterFile(), &m_ui, this);
    dialog.setGate({&m_services.permissions, &m_sdm.params(), &m_ui, m_sdm.login().groupCode,
                    m_sdm.userLevel()});
    if (m_services.permissions.mayShowModal(FormPermissions::FormKind::SimpleDialog,
                                            m_sdm.login().groupCode, dialog.windowTitle(), 0))
        dialog.exec();
    else
        m_services.permissions.refuse(m_sdm.login().groupCode, dialog.windowTitle(),
                                      FormPermissions::Wording::ShowFormModal);
}

void TFMain::menuLanguageDesign()
{
    // The folder is ensured so that the editor can create the file when it does not exist yet.
    m_sdm.home().ensureFolder(QStringLiteral("Lng"));
    m_sdm.outside().OpenInNotepad(m_sdm.home().filePath(QStringLiteral("Lng/FMain.Lng")));
}

void TFMain::oldListCommand()
{
    // The dialog starts in the Actions folder under home. Cancelling gives an empty path, and
    // nothing is opened.
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Eski liste aç"), m_sdm.home().filePath(QStringLiteral("Actions")),
        QStringLiteral("Santral Dosyasi (*.Snt *.snt *.SNT)"));
    if (!path.isEmpty())
        openOldList(path);
}

void TFMain::about()
{
    m_sdm.messages().ShowInfo(ProgramInfo::ApplicationTitle
                              + QStringLiteral("\nSürüm ") + QCoreApplication::applicationVersion()
                              + QStringLiteral("\nTelefon santrali görüşme ücretlendirme "
                                               "programı (GPL-3.0-or-later)"));
}
