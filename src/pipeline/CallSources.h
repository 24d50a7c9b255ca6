#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CompanionLogSource;
class PortSettingsStore;
class SerialIntake;
class TcpSource;
class TelesisSource;
class TFDM;
class TFSDM;
class UserInterface;

// Chooses and runs exactly one source of call lines, as the main window's show does:
//   "Karel" / "Varnelo Karelden Oku" is "1"                 the companion program's log
//   else "Telesis" / "ComPort Yerine Telesis MDB den Oku" "1"  the Telesis database
//   else "TCP" / "TCP Santral Adresi" not empty              the exchange over TCP
//   else                                                    the serial port
// The choice stays until the program restarts. The line pass reads serial or TCP bytes only
// while both switches are "0", so any other switch value leaves the port open but unread.
class CallSources : public QObject
{
    Q_OBJECT

public:
    enum class Kind { None, SerialPort, CompanionLog, Telesis, Tcp };

    CallSources(TFSDM &sdm, TFDM &dm, UserInterface &ui, QObject *parent = nullptr);
    ~CallSources() override;

    // Reads the source parameters and starts the chosen source. Failures are shown through
    // the user interface and leave the program running; the state text tells them.
    void start();
    // Stops the running source; the serial port writes its settings back first.
    void stop();

    Kind kind() const { return m_kind; }
    // The main window's lower label: the chosen source's state, green while it delivers,
    // and how many calls wait for the database.
    QString stateText() const;
    bool stateGreen() const;

    // The serial port while it is the source (the communication settings dialog reloads
    // and reopens it), else null.
    SerialIntake *serial() const { return m_serial.get(); }

signals:
    void stateChanged();

private:
    QString sourceText() const;
    void startSerial();
    void startTcp();

    TFSDM &m_sdm;
    TFDM &m_dm;
    UserInterface &m_ui;
    Kind m_kind = Kind::None;
    std::unique_ptr<PortSettingsStore> m_portStore;
    std::unique_ptr<SerialIntake> m_serial;
    std::unique_ptr<CompanionLogSource> m_companion;
    std::unique_ptr<TelesisSource> m_telesis;
    std::unique_ptr<TcpSource> m_tcp;
};
