/*
 * Opens one output device for the simulator's lines and writes to it. `open` chooses the kind of
 * device from the target text. Serial ports and sockets set `m_waitForWrites`, so `write` blocks
 * until their buffer has drained, waiting up to 30 seconds each time.
 */
#include "SimOutput.h"

#include "pipeline/PortSettings.h"

#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>

#include <sys/stat.h>

namespace {

constexpr int kWaitMilliseconds = 30000;

bool isCharacterDevice(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace

Status SimOutput::open(const QString &target, qint32 baud)
{
    if (target == u"-") {
        auto file = std::make_unique<QFile>();
        // This opens file descriptor 1 unbuffered, so each line reaches standard output
        // immediately.
        if (!file->open(1, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return Status::failure(file->errorString());
        m_device = std::move(file);
        return {};
    }
    if (target.startsWith(QLatin1String("tcp:")))
        return openTcp(target.mid(4));

    PortSettings named;
    named.port = target;
    const QString path = named.devicePath();
    // Pseudo-terminals are character devices as well, so they get serial settings too. Any other
    // path is opened as a plain file.
    if (isCharacterDevice(path))
        return openSerial(path, baud);

    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Status::failure(path + ": " + file->errorString());
    m_device = std::move(file);
    return {};
}

Status SimOutput::openSerial(const QString &path, qint32 baud)
{
    auto port = std::make_unique<QSerialPort>(path);
    port->setBaudRate(baud);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    // Uses 8 data bits, no parity, one stop bit and no flow control.
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::WriteOnly))
        return Status::failure(path + ": " + port->errorString());
    m_device = std::move(port);
    m_waitForWrites = true;
    return {};
}

Status SimOutput::openTcp(const QString &hostAndPort)
{
    // The last colon separates the port, so "localhost:5000" gives host "localhost" and port 5000.
    // `colon > 0` refuses an empty host, as in "tcp::5000", and `toUShort` fails above 65535.
    const qsizetype colon = hostAndPort.lastIndexOf(u':');
    bool ok = false;
    const quint16 port = colon > 0 ? hostAndPort.mid(colon + 1).toUShort(&ok) : 0;
    if (!ok)
        return Status::failure(QStringLiteral("tcp:HOST:PORT expected, not tcp:") + hostAndPort);
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(hostAndPort.left(colon), port);
    if (!socket->waitForConnected(kWaitMilliseconds))
        return Status::failure(hostAndPort + ": " + socket->errorString());
    m_device = std::move(socket);
    m_waitForWrites = true;
    return {};
}

Status SimOutput::write(const QByteArray &bytes)
{
    // A short write counts as a failure.
    if (m_device->write(bytes) != bytes.size())
        return Status::failure(m_device->errorString());
    while (m_waitForWrites && m_device->bytesToWrite() > 0)
        if (!m_device->waitForBytesWritten(kWaitMilliseconds))
            return Status::failure(m_device->errorString());
    return {};
}
