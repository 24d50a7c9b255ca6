#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class DesktopServices;
class FormOpener;
class FormTabWidget;
class DisplayMirror;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class TFDM;
class TFSDM;
class WidgetUserInterface;

// The main window: the live display of the exchange's lines, the port state, the menus and
// tool bar that open every other screen, and the program's start and close.
class CallReports;
class CallSources;
struct ReportServices;

class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    TFMain(DesktopServices &services, WidgetUserInterface &ui, QWidget *parent = nullptr);
    ~TFMain() override;

    QPlainTextEdit *liveDisplay() const { return m_gorusmeler; }
    QLabel *portLabel() const { return m_portLabel; }
    QToolBar *toolBar() const { return m_toolBar; }
    QList<QToolButton *> toolButtons() const { return m_buttons; }
    // A menu command by its caption ("Sisteme &Giris").
    QAction *action(const QString &caption) const { return m_actions.value(caption); }
    // The hook the call reports fill: "Rap&orlar" and the pop-up of the reports button.
    QMenu *reportsMenu() const { return m_reportsMenu; }
    // Every screen opens through this, so rights are checked and, in tabbed-window mode,
    // a list opens in a tab of "PCForms".
    FormOpener &formOpener() { return *m_opener; }
    FormTabWidget *formTabs() const { return m_formTabs; }
    QMenu *reportPopup() const { return m_pm; }
    void updateReportMenus();

    // Messages and the menu in a language ("TURKISH" gives the designed captions back).
    void setLanguage(const QString &language);
    void translateMenu(const QString &language);
    // "Dil Seçimi" after its choice: messages are translated when "Language" / "Default
    // Language" names another language than Turkish.
    void applyDefaultLanguage();

    // The window-shown algorithm; runs once, at the first show.
    void startUp();
    // The hidden edit switch, as a click on the free area of the top panel runs it.
    void hiddenEditSwitch();
    // The line pass, after handing over lines typed into an editable display.
    void runLinePass();
    // "Es&ki liste aç" with the chosen file.
    void openOldList(const QString &path);
    // A new database's first start, before the window is shown: the note of what to set
    // next stands in for the start's boxes, and the port waits for its settings.
    void showFirstRunNote();
    QWidget *firstRunNote() const { return m_firstRunNote; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanels();
    void buildMenu();
    QAction *addCommand(QMenu *menu, const QString &caption, std::function<void()> run,
                        const QKeySequence &keys = {});
    QAction *addPending(QMenu *menu, const QString &caption, const QKeySequence &keys = {});
    QToolButton *addButton(const QString &name, const QString &caption, QAction *action);
    void startCallSource();
    void showPortState();
    bool askClosing();
    void journal(const QString &what);
    QString workingParameterFile() const;

    // The menu commands.
    void loginCommand();
    void changePassword();
    void portSettingsCommand();
    // The system password and the list right, both asked before a parameter screen opens.
    bool mayOpenParameters(const QString &caption);
    void columnDefinitions();
    void openMessages();
    void chooseLanguage();
    void configurationTable();
    void workingParameters();
    void menuLanguageDesign();
    void oldListCommand();
    void about();
    void reopenPort();

    DesktopServices &m_services;
    TFSDM &m_sdm;
    TFDM &m_dm;
    WidgetUserInterface &m_ui;
    // The companion log, Telesis or TCP source when one of them is chosen instead of the port.
    std::unique_ptr<CallSources> m_otherSource;
    // The call reports: the predefined commands, "Raporla" and the site report menu.
    std::unique_ptr<ReportServices> m_reportServices;
    CallReports *m_callReports = nullptr;
    QPlainTextEdit *m_gorusmeler = nullptr;
    DisplayMirror *m_mirror = nullptr;
    QWidget *m_panel1 = nullptr;
    QToolBar *m_toolBar = nullptr;
    QList<QToolButton *> m_buttons;
    QLabel *m_portLabel = nullptr;
    FormTabWidget *m_formTabs = nullptr;
    std::unique_ptr<FormOpener> m_opener;
    QMenu *m_reportsMenu = nullptr;
    QMenu *m_pm = nullptr;
    QToolButton *m_reportsButton = nullptr;
    QHash<QString, QAction *> m_actions;
    bool m_started = false;
    bool m_closing = false;
    // The login dialog was left without a login: the program ends without the closing
    // password.
    bool m_loginLeft = false;
    QWidget *m_firstRunNote = nullptr;
};
