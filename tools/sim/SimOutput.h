#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

// Where the simulator's lines go: standard output, a serial device or pseudo-terminal,
// a plain file, or a TCP connection. Every write is pushed out before the next line.
class SimOutput
{
public:
    Status open(const QString &target, qint32 baud);
    Status write(const QByteArray &bytes);

private:
    Status openSerial(const QString &path, qint32 baud);
    Status openTcp(const QString &hostAndPort);

    std::unique_ptr<QIODevice> m_device;
    // Serial ports and sockets write from their own buffer and must be waited for.
    bool m_waitForWrites = false;
};
