#pragma once

#include <QSerialPort>
#include <QString>

// The settings of the exchange's serial port as the "İletişim" parameters describe them,
// and how they map onto QSerialPort. The defaults are the port's before any load.
struct PortSettings
{
    // DTR ("CDTR") and RTS ("CRTS") line control.
    enum class LineControl { Disable, Enable, Handshake, Toggle };

    // "COM1".."COM4", or a device path beginning with "/".
    QString port = QStringLiteral("COM1");
    qint32 baudRate = 2400;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    LineControl dtrControl = LineControl::Disable;
    LineControl rtsControl = LineControl::Disable;
    bool ctsFlow = false;
    bool dsrFlow = false;
    bool xonXoffIn = false;
    bool xonXoffOut = false;

    // "COM1".."COM4" are /dev/ttyS0..3; a path is used as it is.
    QString devicePath() const;
    QSerialPort::FlowControl flowControl() const;

    // Everything QSerialPort takes before (or while) the port is open.
    void applyTo(QSerialPort &port) const;
    // DTR and RTS can only be driven once the port is open.
    void applyLineSignals(QSerialPort &port) const;

    friend bool operator==(const PortSettings &, const PortSettings &) = default;
};
