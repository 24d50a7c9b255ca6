/*
 * Picks one source of call lines when started, owns it and reports its state. start reads the
 * source switches and creates exactly one of the companion log, Telesis, TCP or serial sources.
 * m_kind records which one, and only that pointer is set, so each switch on m_kind dereferences
 * only the created object. The TCP and serial sources hand raw chunks to the line pass. The
 * sources' stateChanged signals and the line store's waiting changes are relayed as one
 * stateChanged.
 */
#include "pipeline/CallSources.h"

#include "data/ParamStore.h"
#include "data/TFSDM.h"
#include "data/UserInterface.h"
#include "pipeline/CompanionLogSource.h"
#include "pipeline/PortSettingsStore.h"
#include "pipeline/SerialIntake.h"
#include "pipeline/TFDM.h"
#include "pipeline/TcpSource.h"
#include "pipeline/TelesisSource.h"

CallSources::CallSources(TFSDM &sdm, TFDM &dm, UserInterface &ui, QObject *parent)
    : QObject(parent), m_sdm(sdm), m_dm(dm), m_ui(ui)
{
    // A change in the waiting lines changes stateText, so it is announced like a source change.
    connect(&dm.lineStore(), &LineStore::waitingChanged, this, &CallSources::stateChanged);
}

CallSources::~CallSources() = default;

void CallSources::start()
{
    // start runs only once. stop never resets m_kind, so a later start does nothing.
    if (m_kind != Kind::None)
        return;
    ParamStore &p = m_sdm.params();
    const QString telesis = QStringLiteral("Telesis");
    // Read in the main window's order, so that every key exists for the administrator.
    p.ReadParam(telesis, QStringLiteral("MDB Connection String "),
                TelesisSource::defaultConnectionString());
    const bool telesisChosen = p.ReadFlag(
        telesis, QStringLiteral("ComPort Yerine Telesis MDB den Oku"), QStringLiteral("0"));
    p.ReadParam(telesis, QStringLiteral("Ichat Field"), QStringLiteral("cport"));
    p.ReadParam(telesis, QStringLiteral("Dıshat Field"), QStringLiteral("xdata"));
    p.ReadParam(telesis, QStringLiteral("Sure Field"), QStringLiteral("duration"));
    p.ReadParam(telesis, QStringLiteral("Kontur Field"), QStringLiteral("rpulse"));
    p.ReadParam(telesis, QStringLiteral("Okunacak Bilgi Tablosu"), QStringLiteral("CADATA"));
    const bool companionChosen = p.ReadFlag(QStringLiteral("Karel"),
                                            QStringLiteral("Varnelo Karelden Oku"),
                                            QStringLiteral("0"));
    // An address made only of spaces counts as no TCP source.
    const bool tcpChosen =
        !p.ReadParam(TcpSource::kSection, TcpSource::kAddressKey, QString()).trimmed().isEmpty();

    // The companion log wins over Telesis, Telesis over TCP, and the serial port is used when none
    // is chosen.
    if (companionChosen) {
        m_kind = Kind::CompanionLog;
        m_companion = std::make_unique<CompanionLogSource>(
            p, m_ui, m_sdm.home(), m_dm.display(), m_dm.linePass());
        connect(m_companion.get(), &CompanionLogSource::stateChanged, this,
                &CallSources::stateChanged);
        m_companion->start();
    } else if (telesisChosen) {
        m_kind = Kind::Telesis;
        m_telesis = std::make_unique<TelesisSource>(p, m_ui, m_sdm.home(), m_dm.display(),
                                                    m_dm.linePass(), m_sdm.clock());
        connect(m_telesis.get(), &TelesisSource::stateChanged, this,
                &CallSources::stateChanged);
        m_telesis->start();
    } else if (tcpChosen) {
        startTcp();
    } else {
        startSerial();
    }
    // Emitted after every start path so that the display refreshes even if the new source signals
    // nothing.
    emit stateChanged();
}

void CallSources::startSerial()
{
    m_kind = Kind::SerialPort;
    m_portStore = std::make_unique<PortSettingsStore>(&m_sdm.params(), &m_ui);
    m_serial = std::make_unique<SerialIntake>(m_portStore.get(), &m_ui);
    // The line end is applied only when the port settings loaded; otherwise the line pass keeps
    // its current one.
    if (Status loaded = m_serial->LoadPortSettings(); loaded)
        m_dm.linePass().setLineEnd(m_portStore->LineEnd());
    // Chunks go to the line pass unchanged. The handler captures this, and the intake it is set on
    // is owned through m_serial.
    m_serial->setChunkHandler(
        [this](const QByteArray &chunk) { m_dm.linePass().ComPortRxFlag(chunk); });
    connect(m_serial.get(), &SerialIntake::stateChanged, this, &CallSources::stateChanged);
    m_serial->open(); // a failure is announced and the label stays red
}

void CallSources::startTcp()
{
    m_kind = Kind::Tcp;
    m_tcp = std::make_unique<TcpSource>(m_sdm.params(), m_ui);
    m_tcp->setChunkHandler(
        [this](const QByteArray &chunk) { m_dm.linePass().ComPortRxFlag(chunk); });
    connect(m_tcp.get(), &TcpSource::stateChanged, this, &CallSources::stateChanged);
    // A failed start is shown, but m_kind stays Tcp, so the state text still comes from the TCP
    // source.
    if (Status started = m_tcp->start(); !started)
        m_ui.showError(started.error());
}

void CallSources::stop()
{
    switch (m_kind) {
    case Kind::SerialPort:
        // The port settings are saved before the port closes.
        m_serial->SavePortSettings();
        m_serial->close();
        break;
    case Kind::CompanionLog:
        m_companion->stop();
        break;
    case Kind::Telesis:
        m_telesis->stop();
        break;
    case Kind::Tcp:
        m_tcp->stop();
        break;
    case Kind::None:
        break;
    }
}

QString CallSources::stateText() const
{
    const QString waiting = m_dm.waitingText();
    const QString source = sourceText();
    // The waiting text is appended after " - " only when there is any.
    return waiting.isEmpty() ? source : source + QStringLiteral(" - ") + waiting;
}

QString CallSources::sourceText() const
{
    switch (m_kind) {
    case Kind::SerialPort:
        return m_serial->stateText();
    case Kind::CompanionLog:
        return m_companion->stateText();
    case Kind::Telesis:
        return m_telesis->stateText();
    case Kind::Tcp:
        return m_tcp->stateText();
    case Kind::None:
        break;
    }
    // Before start, the state reads as a closed serial port, and stateGreen returns false.
    return SerialIntake::closedText();
}

bool CallSources::stateGreen() const
{
    switch (m_kind) {
    case Kind::SerialPort:
        return m_serial->stateGreen();
    case Kind::CompanionLog:
        return m_companion->stateGreen();
    case Kind::Telesis:
        return m_telesis->stateGreen();
    case Kind::Tcp:
        return m_tcp->stateGreen();
    case Kind::None:
        break;
    }
    return false;
}
