#include "pipeline/PortSettings.h"

QString PortSettings::devicePath() const
{
    if (port.size() == 4 && port.startsWith(QLatin1String("COM")) && port[3] >= u'1'
        && port[3] <= u'4')
        return QStringLiteral("/dev/ttyS%1").arg(port[3].unicode() - u'1');
    return port;
}

// QSerialPort knows one flow-control setting, the serial pack six separate switches. Linux
// offers RTS/CTS (CRTSCTS) and XON/XOFF only, so:
// - CTS or DSR output flow, DTR handshake, RTS handshake or toggle -> HardwareControl (the
//   DSR/DTR pair and RS-485 style toggling have no termios equivalent; RTS/CTS is nearest);
// - otherwise XON/XOFF in either direction -> SoftwareControl (both directions at once,
//   with the usual characters 17 and 19);
// - otherwise NoFlowControl.
// Hardware wins when both kinds are asked for, since the port can do only one.
QSerialPort::FlowControl PortSettings::flowControl() const
{
    if (ctsFlow || dsrFlow || dtrControl == LineControl::Handshake
        || rtsControl == LineControl::Handshake || rtsControl == LineControl::Toggle)
        return QSerialPort::HardwareControl;
    if (xonXoffIn || xonXoffOut)
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

void PortSettings::applyTo(QSerialPort &serial) const
{
    if (!serial.isOpen())
        serial.setPortName(devicePath());
    serial.setBaudRate(baudRate);
    serial.setDataBits(dataBits);
    serial.setParity(parity);
    serial.setStopBits(stopBits);
    serial.setFlowControl(flowControl());
}

void PortSettings::applyLineSignals(QSerialPort &serial) const
{
    if (!serial.isOpen())
        return;
    // The driver raises DTR on open; the settings want it off unless enabled. A handshake
    // line belongs to the flow control and is left alone.
    if (dtrControl != LineControl::Handshake)
        serial.setDataTerminalReady(dtrControl == LineControl::Enable);
    // QSerialPort refuses to drive RTS by hand under hardware flow control.
    if (serial.flowControl() != QSerialPort::HardwareControl)
        serial.setRequestToSend(rtsControl == LineControl::Enable);
}
