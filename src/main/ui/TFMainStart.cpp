// The main window's start, its call source and its close.
#include "main/ui/TFMain.h"

#include "security/ui/FormTabWidget.h"
#include "security/ui/OpenableForm.h"

#include "data/TFSDM.h"
#include "data/TextCodec.h"
#include "data/ui/WidgetUserInterface.h"
#include "hotel/ui/TFAyar.h"
#include "main/ui/DesktopServices.h"
#include "main/ui/FirstRunNote.h"
#include "main/ui/StartupValues.h"
#include "pipeline/CallSources.h"
#include "pipeline/TFDM.h"
#include "pms/PmsLink.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QVBoxLayout>

void TFMain::journal(const QString &what)
{
    // A failed write of the action list is ignored.
    m_sdm.journal().JournalAction(QStringLiteral("SANTRAL.ACT"), m_sdm.login().userCode + what);
}

void TFMain::startUp()
{
    ParamStore &params = m_sdm.params();
    StartupValues::read(params, 1, 40);
    if (!isMaximized())
        move(0, 0);
    if (params.ReadParam(QStringLiteral("Genel"), QStringLiteral("Telefon Departman"), {})
            .isEmpty()
        && !m_firstRunNote)
        m_sdm.messages().ShowInfo(
            QStringLiteral("Tel Departman Kodu Tanımsız ;Lütfen Departmanı Giriniz"));
    if (Status s = m_services.intake.LoadPortSettings(); !s) {
        m_sdm.messages().StatusMessage(s.error(), 0);
        TFAyar settings(params, this);
        settings.setGate({&m_services.permissions, &params, &m_ui, m_sdm.login().groupCode,
                          m_sdm.userLevel()});
        settings.exec();
    }
    StartupValues::read(params, 42, 42);
    updateReportMenus(); // the call reports fill the menu through the hook
    if (!QDir().mkpath(m_sdm.home().filePath(QStringLiteral("SANTRAL"))))
        m_sdm.messages().ShowError(QStringLiteral("Santral Dizini Yaratılamadı"));
    journal(QStringLiteral(": SANTRALI AçTı"));
    StartupValues::read(params, 43, 51);
    startCallSource();
    // The call data module's start reads the pipeline's values, echoes the column
    // definitions with their ruler into the display and writes the rulers to the line log.
    if (Status s = m_dm.start(); !s)
        m_sdm.messages().StatusMessage(s.error(), 0);
    if (PmsLink *pms = m_dm.pms())
        connect(pms, &PmsLink::waitingChanged, this, &TFMain::showPortState);
    if (!m_dm.capturing()) {
        // Nothing read could be kept: the exchange holds its lines until the spool works.
        m_services.intake.close();
        if (m_otherSource)
            m_otherSource->stop();
    }
    m_dm.linePass().setLineEnd(m_services.portStore.LineEnd());
    m_sdm.showStatusLine();
}

void TFMain::startCallSource()
{
    m_services.intake.setChunkHandler(
        [this](const QByteArray &chunk) { m_dm.linePass().ComPortRxFlag(chunk); });
    ParamStore &params = m_sdm.params();
    const bool companion = params.ReadParam(QStringLiteral("Karel"),
                                            QStringLiteral("Varnelo Karelden Oku"),
                                            QStringLiteral("0")) == QLatin1String("1");
    const bool telesis = params.ReadParam(QStringLiteral("Telesis"),
                                          QStringLiteral("ComPort Yerine Telesis MDB den Oku"),
                                          QStringLiteral("0")) == QLatin1String("1");
    const bool tcp = !params.ReadParam(QStringLiteral("TCP"), QStringLiteral("TCP Santral Adresi"),
                                       QString())
                          .trimmed()
                          .isEmpty();
    if (companion || telesis || tcp) {
        m_otherSource = std::make_unique<CallSources>(m_sdm, m_dm, m_ui);
        connect(m_otherSource.get(), &CallSources::stateChanged, this, &TFMain::showPortState);
        m_otherSource->start();
        showPortState();
        return;
    }
    // A port that does not open leaves the program running; the red label tells it. On the
    // first start the port has no settings yet: the note asks for them instead.
    if (!m_firstRunNote)
        m_services.intake.open();
}

void TFMain::showFirstRunNote()
{
    if (m_firstRunNote)
        return;
    m_firstRunNote = new FirstRunNote(centralWidget());
    // Below the tool bar's panel, above the live display.
    if (auto *layout = qobject_cast<QVBoxLayout *>(centralWidget()->layout()))
        layout->insertWidget(1, m_firstRunNote);
}

bool TFMain::askClosing()
{
    const std::optional<QString> typed = m_ui.inputText(
        QStringLiteral("Şifre"), QStringLiteral("Kapatma Şifresini Giriniz"), QString(), true);
    // A cancelled box counts as an empty answer.
    if (!m_services.passwords.matches(QStringLiteral("Yetkilendirme"),
                                      QStringLiteral("Kapatma Şifresi"), typed.value_or(QString())))
        return false;
    return m_sdm.messages().AskYesNo(
        QStringLiteral("Görüşmeler kaydedilmeyecek. Kapatmak istiyor musunuz ?"));
}

void TFMain::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!m_loginLeft && !askClosing()) {
        event->ignore();
        return;
    }
    // Every screen in a tab is asked before any goes, as they go with the window: one with
    // an unsaved record that says No keeps the program and all its screens open.
    for (int i = 0; i < m_formTabs->count(); ++i) {
        auto *screen = dynamic_cast<OpenableForm *>(m_formTabs->widget(i));
        if (!screen)
            continue;
        m_formTabs->setCurrentIndex(i);
        if (!screen->queryClose()) {
            event->ignore();
            return;
        }
    }
    m_closing = true;
    journal(QStringLiteral(": SANTRAL PROGRAMINI KAPATTı"));
    if (m_otherSource)
        m_otherSource->stop();
    m_services.intake.SavePortSettings();
    m_services.intake.close();
    event->accept();
}

void TFMain::openOldList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_sdm.messages().ShowError(
            QStringLiteral("%1 okunamadı: %2").arg(path, file.errorString()));
        return;
    }
    const QString text = TextCodec::decodeSiteText(file.readAll());
    LiveDisplay &display = m_dm.display();
    display.trimTo(0);
    // Loaded as notes, so the next line pass never stores an old line as a new call.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < lines.size(); ++i) {
        if (i == lines.size() - 1 && lines.at(i).isEmpty())
            break;
        display.appendNote(lines.at(i));
    }
    display.moveCaretToEnd();
}
