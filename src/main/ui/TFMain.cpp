/*
 * Builds the main window and ties it to the data and pipeline modules. buildPanels() lays out the
 * top bar, the site picture, the form tabs, the live display with its mirror and the port label;
 * the form opener and the menu are then built on them. The port label follows the intake's state
 * and the line store's waiting text, and the picture and status line follow each login. Presses on
 * the free parts of the top bar run the hidden edit switch or a line pass, and the start-up
 * algorithm waits for the first show.
 */
#include "main/ui/TFMain.h"

#include "data/TFSDM.h"
#include "data/ui/TFDYSec.h"
#include "data/ui/WidgetUserInterface.h"
#include "forms/ui/ScreenLanguage.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/DisplayMirror.h"
#include "pipeline/CallSources.h"
#include "pipeline/TFDM.h"
#include "reports/ui/ReportServices.h"
#include "security/PasswordHasher.h"
#include "security/ui/FormOpener.h"
#include "security/ui/FormTabWidget.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The site's own picture, named after the database it works on, in the home folder.
void showDatabasePicture(QLabel *image, TFSDM &sdm)
{
    // A missing database name or file leaves the pixmap null, which hides the label rather than
    // showing an empty frame.
    QPixmap picture;
    if (const QString database = sdm.DB().databaseLabel(); !database.isEmpty()) {
        const QString path = sdm.home().filePath(database + QStringLiteral(".jpg"));
        if (QFileInfo(path).isFile())
            picture.load(path);
    }
    image->setPixmap(picture);
    image->setVisible(!picture.isNull());
}

} // namespace

TFMain::TFMain(DesktopServices &services, WidgetUserInterface &ui, QWidget *parent)
    : QMainWindow(parent),
      m_services(services),
      m_sdm(services.sdm),
      m_dm(services.dm),
      m_ui(ui)
{
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(QStringLiteral("Varnelo SANTRAL"));
    setMinimumSize(515, 292);
    // The panels come first because the opener's context takes m_formTabs, which buildPanels()
    // creates.
    buildPanels();
    m_opener = std::make_unique<FormOpener>(FormOpener::Context { m_services.permissions,
        m_sdm.messages(), [this] { return m_sdm.login().groupCode; },
        [this] { return m_sdm.startup().mdiDefault; },
        m_formTabs, {} });
    buildMenu();
    // Every window of the program, this one too, shows in the user's language.
    new ScreenLanguage(m_sdm, this);
    m_services.menuLanguage = [this](const QString &language) { setLanguage(language); };
    statusBar()->setObjectName(QStringLiteral("SB"));
    ui.setStatusBar(statusBar());
    auto *altZero = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_0), this);
    connect(altZero, &QShortcut::activated, this,
            [this] { setWindowTitle(QStringLiteral("VARNELO 2000 SANTRAL")); });
    // The first panel of the status bar always names who is logged in now.
    connect(&m_sdm, &TFSDM::loginChanged, this, [this] { m_sdm.showStatusLine(); });
    // A login may be the first on a database chosen while the program runs.
    auto *image = findChild<QLabel *>(QStringLiteral("MainImage"));
    showDatabasePicture(image, m_sdm);
    connect(&m_sdm, &TFSDM::loginChanged, image,
            [this, image] { showDatabasePicture(image, m_sdm); });
    connect(&m_services.intake, &SerialIntake::stateChanged, this, &TFMain::showPortState);
    connect(&m_dm.lineStore(), &LineStore::waitingChanged, this, &TFMain::showPortState);
    showPortState();
    // A connect that finds the database gone asks for one again, as the start does.
    m_sdm.setChoiceDialog([this] {
        TFDYSec choice(m_sdm.params(), m_sdm.home(), m_sdm.messages(), this);
        if (choice.exec() != QDialog::Accepted)
            return false;
        // Once the connect that asked has opened the chosen database. The password is never
        // kept, so whoever works on the new database logs in on it.
        QTimer::singleShot(0, this, [this] {
            m_sdm.databaseChosenAgain();
            loginCommand();
        });
        return true;
    });
}

TFMain::~TFMain()
{
    // Both hooks capture this window; emptying them keeps services that outlive it from calling
    // into a destroyed object.
    m_services.menuLanguage = {};
    m_sdm.setChoiceDialog({});
}

void TFMain::buildPanels()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_panel1 = new QWidget(central);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(m_panel1);
    top->setContentsMargins(4, 2, 4, 2);
    auto *connectButton = new QToolButton(m_panel1);
    connectButton->setObjectName(QStringLiteral("BBaglan"));
    connectButton->setText(QStringLiteral("&Baglan"));
    connectButton->setEnabled(false);
    top->addWidget(connectButton);
    m_toolBar = new QToolBar(m_panel1);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    top->addWidget(m_toolBar, 1);
    // The filters let eventFilter() see presses on the free area of the panel and of the bar.
    m_panel1->installEventFilter(this);
    m_toolBar->installEventFilter(this);
    layout->addWidget(m_panel1);

    auto *image = new QLabel(central);
    image->setObjectName(QStringLiteral("MainImage"));
    image->setAlignment(Qt::AlignCenter);
    image->hide();
    layout->addWidget(image);

    // Lists opened in tabbed-window mode; the live display stays in sight below them.
    m_formTabs = new FormTabWidget(central);
    // Stretch 3 against the display's 1 gives the tabs three quarters of the spare height.
    layout->addWidget(m_formTabs, 3);

    m_gorusmeler = new QPlainTextEdit(central);
    m_gorusmeler->setObjectName(QStringLiteral("Gorusmeler"));
    // The display stays read-only until the hidden edit switch succeeds; with no wrapping, each
    // exchange line keeps to one row.
    m_gorusmeler->setReadOnly(true);
    m_gorusmeler->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_gorusmeler->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_gorusmeler->setUndoRedoEnabled(false);
    layout->addWidget(m_gorusmeler, 1);
    // The mirror needs the box to exist, so it is made right after it.
    m_mirror = new DisplayMirror(m_dm.display(), *m_gorusmeler, this);

    auto *panel2 = new QWidget(central);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bottom = new QHBoxLayout(panel2);
    bottom->setContentsMargins(6, 2, 6, 2);
    m_portLabel = new QLabel(panel2);
    m_portLabel->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_portLabel->font();
    bold.setBold(true);
    m_portLabel->setFont(bold);
    bottom->addWidget(m_portLabel);
    layout->addWidget(panel2);
    setCentralWidget(central);
}

QToolButton *TFMain::addButton(const QString &name, const QString &caption, QAction *action)
{
    auto *button = new QToolButton(m_toolBar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button copies the action's enabled state now and on every change, so disabling a command
    // also greys out its button.
    button->setEnabled(action->isEnabled());
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
    m_toolBar->addWidget(button);
    m_buttons << button;
    return button;
}

void TFMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The seven buttons share the width equally.
    const int width = (this->width() - 10) / 7;
    for (QToolButton *b : std::as_const(m_buttons))
        b->setFixedWidth(width);
    // A normal window is pinned to the top-left corner on every resize; maximized and full-screen
    // windows are left where they are.
    if (!isMaximized() && !isFullScreen() && pos() != QPoint(0, 0))
        move(0, 0);
}

bool TFMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A press that reaches the panel or the bar itself fell on their free area.
        if (watched == m_panel1) {
            hiddenEditSwitch();
            return true;
        }
        if (watched == m_toolBar) {
            runLinePass();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_started makes later shows, such as a restore from minimized, skip the start-up.
    if (!m_started) {
        m_started = true;
        startUp();
    }
}

void TFMain::showPortState()
{
    // When another call source is chosen, its text is shown alone; otherwise the intake's text
    // gets " - " and the line store's waiting text, when there is any.
    const bool other = m_otherSource != nullptr;
    const bool green = other ? m_otherSource->stateGreen() : m_services.intake.stateGreen();
    const QString waiting = m_dm.waitingText();
    m_portLabel->setText(other ? m_otherSource->stateText()
                               : m_services.intake.stateText()
                                     + (waiting.isEmpty() ? QString() : " - " + waiting));
    // Green or red comes from the same source as the text.
    m_portLabel->setStyleSheet(green ? QStringLiteral("color: green")
                                     : QStringLiteral("color: red"));
}

void TFMain::hiddenEditSwitch()
{
    const std::optional<QString> typed =
        m_ui.inputText(QStringLiteral("Sifre"), QStringLiteral("gir"), QString(), true);
    // The code comes from the parameters with a built-in default, and verify() checks the typed
    // answer against it.
    const QString code = m_sdm.params().ReadParam(
        QStringLiteral("Sistem"), QStringLiteral("Gizli Düzenleme Kodu"),
        QStringLiteral("57391635"));
    // An emptied code switches the door off rather than opening it to an empty answer.
    if (!typed || code.isEmpty() || !PasswordHasher::verify(*typed, code))
        return;
    // Nothing in this window sets the display read-only again, so editing stays on from here.
    m_gorusmeler->setReadOnly(false);
    runLinePass();
}

void TFMain::runLinePass()
{
    // Typed lines go into the display before the pass, so the pass sees them.
    if (!m_gorusmeler->isReadOnly())
        m_mirror->takeEdits();
    m_dm.linePass().ComPortRxFlag();
}
