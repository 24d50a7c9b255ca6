#pragma once

#include "data/Result.h"
#include "pipeline/PortSettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <functional>

class PortSettingsStore;
class UserInterface;

// The exchange's serial port: opens and closes it with the loaded settings and hands every
// waiting byte to the line pass. A failing read closes and reopens the port.
class SerialIntake : public QObject
{
    Q_OBJECT

public:
    using ChunkHandler = std::function<void(const QByteArray &chunk)>;

    // store may be null when the settings come only through setSettings.
    SerialIntake(PortSettingsStore *store, UserInterface *ui, QObject *parent = nullptr);
    ~SerialIntake() override;

    // Receives each chunk; an empty chunk follows a failed read.
    void setChunkHandler(ChunkHandler handler) { m_handler = std::move(handler); }

    // Loads through the store and applies the result to the port, open or not.
    Status LoadPortSettings();
    bool SavePortSettings();
    const PortSettings &settings() const { return m_settings; }
    void setSettings(const PortSettings &settings);

    // Says "Comport Açılamadı" when the port cannot be opened.
    Status open();
    void close();
    bool isOpen() const { return m_port.isOpen(); }

    // The main window's port label: green and "...açildi" while open, red otherwise.
    QString stateText() const;
    bool stateGreen() const { return isOpen(); }

    // After a failed read the port is reopened at once and, while that fails, again every
    // interval, so an exchange that was switched off is picked up when it returns.
    void setReopenInterval(int milliseconds) { m_reopenTimer.setInterval(milliseconds); }

    static QString openText();
    static QString closedText();

signals:
    void stateChanged(bool open);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void reopen();
    bool openPort();
    void closePort();
    void enqueue(QByteArray chunk);
    void deliverQueued();

    PortSettingsStore *m_store;
    UserInterface *m_ui;
    PortSettings m_settings;
    QSerialPort m_port;
    QTimer m_reopenTimer;
    ChunkHandler m_handler;
    QList<QByteArray> m_queue;
    // Errors raised while the port is being set up (a pseudo-terminal has no DTR) are no
    // read failures.
    bool m_configuring = false;
    bool m_delivering = false;
    bool m_readAgain = false;
};
