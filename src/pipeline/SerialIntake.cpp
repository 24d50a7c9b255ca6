/*
 * Wraps a read-only QSerialPort. Settings come from PortSettingsStore or setSettings and reach the
 * port through PortSettings. Bytes from readyRead lose their null characters, are queued, and are
 * handed to the chunk handler in arrival order. A port error salvages what was read, queues an
 * empty chunk, and closes and reopens the port, retrying on a timer until it opens. m_configuring
 * hides the errors raised by the class's own setup, opening and closing; m_delivering and
 * m_readAgain keep delivery from re-entering while the handler lets events run.
 */
#include "pipeline/SerialIntake.h"

#include "data/UserInterface.h"
#include "pipeline/PortSettingsStore.h"

namespace {

// The serial pack's input buffer; the rest waits in the driver until the pass has read.
constexpr qint64 kInputBuffer = 2048;
// Milliseconds between reopen attempts until setReopenInterval changes it.
constexpr int kDefaultReopenInterval = 2000;

} // namespace

SerialIntake::SerialIntake(PortSettingsStore *store, UserInterface *ui, QObject *parent)
    : QObject(parent), m_store(store), m_ui(ui)
{
    m_port.setReadBufferSize(kInputBuffer);
    m_reopenTimer.setInterval(kDefaultReopenInterval);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialIntake::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialIntake::onError);
    // Each tick tries to open the port again, and the first success stops the timer.
    connect(&m_reopenTimer, &QTimer::timeout, this, [this] {
        if (openPort())
            m_reopenTimer.stop();
    });
}

SerialIntake::~SerialIntake()
{
    m_reopenTimer.stop();
    m_configuring = true; // nothing is reported while going away
    m_port.close();
}

QString SerialIntake::openText()
{
    return QStringLiteral("Iletisim baglanti noktasi açildi");
}

QString SerialIntake::closedText()
{
    return QStringLiteral("Iletisim baglanti noktasi açik degil!");
}

QString SerialIntake::stateText() const
{
    return isOpen() ? openText() : closedText();
}

Status SerialIntake::LoadPortSettings()
{
    if (!m_store)
        return Status::failure(QStringLiteral("Port ayarları okunamadı."));
    // Starts from the current settings so the values the store does not set keep their present
    // value. A failed load leaves the port untouched.
    PortSettings loaded = m_settings;
    if (Status s = m_store->LoadPortSettings(loaded); !s)
        return s;
    setSettings(loaded);
    return {};
}

bool SerialIntake::SavePortSettings()
{
    return m_store && m_store->SavePortSettings(m_settings);
}

void SerialIntake::setSettings(const PortSettings &settings)
{
    m_settings = settings;
    // Applying settings to a port, open or not, can raise errors; onError ignores them while
    // m_configuring is set, and clearError then drops them.
    m_configuring = true;
    m_settings.applyTo(m_port);
    m_settings.applyLineSignals(m_port);
    m_port.clearError();
    m_configuring = false;
}

Status SerialIntake::open()
{
    m_reopenTimer.stop();
    if (isOpen())
        return {};
    if (openPort())
        return {};
    const QString text = QStringLiteral("Comport Açılamadı");
    if (m_ui)
        m_ui->showError(text);
    return Status::failure(text);
}

void SerialIntake::close()
{
    m_reopenTimer.stop();
    closePort();
}

bool SerialIntake::openPort()
{
    m_configuring = true;
    m_settings.applyTo(m_port);
    // Line signals are applied only when the open succeeded. stateChanged(true) is emitted only
    // after m_configuring is reset.
    const bool opened = m_port.open(QIODevice::ReadOnly);
    if (opened)
        m_settings.applyLineSignals(m_port);
    m_port.clearError();
    m_configuring = false;
    if (opened)
        emit stateChanged(true);
    return opened;
}

void SerialIntake::closePort()
{
    if (!m_port.isOpen())
        return;
    m_configuring = true;
    m_port.close();
    m_port.clearError();
    m_configuring = false;
    emit stateChanged(false);
}

void SerialIntake::onReadyRead()
{
    // While the pass runs (a message box lets events through), the bytes wait in the port's
    // buffer; the running delivery reads them when the pass returns.
    if (m_delivering) {
        m_readAgain = true;
        return;
    }
    enqueue(m_port.readAll());
    deliverQueued();
}

void SerialIntake::onError(QSerialPort::SerialPortError error)
{
    // Timeouts and errors raised during the class's own configuration do not count as a read
    // failure.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || m_configuring)
        return;
    // What was read before the failure still belongs to the exchange's lines.
    enqueue(m_port.readAll());
    reopen();
    if (m_ui)
        m_ui->statusMessage(1, QStringLiteral("Hata Oluştu Port Açıp Kapandı"));
    // The empty chunk is queued after the salvaged bytes, so the handler sees those bytes before
    // the marker of the failed read.
    m_queue.append(QByteArray());
    deliverQueued();
}

void SerialIntake::reopen()
{
    closePort();
    // A successful reopen emits stateChanged(false) and then stateChanged(true); a failed one
    // leaves the timer retrying.
    if (!openPort())
        m_reopenTimer.start();
}

void SerialIntake::enqueue(QByteArray chunk)
{
    // The serial pack discarded null characters; some exchanges pad with them.
    chunk.removeIf([](char c) { return c == '\0'; });
    if (!chunk.isEmpty())
        m_queue.append(chunk);
}

void SerialIntake::deliverQueued()
{
    if (m_delivering)
        return;
    m_delivering = true;
    // Runs until the queue is empty, no re-read is pending and the port holds no bytes. Bytes that
    // arrive while the handler runs are read here after it returns, so chunks keep their order.
    for (;;) {
        if (m_queue.isEmpty()) {
            if (!m_readAgain && m_port.bytesAvailable() == 0)
                break;
            m_readAgain = false;
            enqueue(m_port.readAll());
            continue;
        }
        const QByteArray chunk = m_queue.takeFirst();
        if (m_handler)
            m_handler(chunk);
    }
    m_delivering = false;
}
