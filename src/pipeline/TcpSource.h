#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

class ParamStore;
class UserInterface;

// The exchange's call-detail output over TCP (section "TCP"). "TCP Santral Adresi":
//   empty          off
//   HOST:PORT      connects to the exchange's call-detail port ("[v6]:PORT" for IPv6)
//   :PORT          listens for the exchange, from any address
//   :PORT HOST     listens and accepts the exchange only from HOST (a name or an address)
// A dropped connection is tried again every "Yeniden Bağlanma Süresi (sn)" (default 10).
// Bytes go to the handler as they arrive, so a line cut by a drop is continued by the bytes
// of the next connection: the display keeps its incomplete last line meanwhile.
class TcpSource : public QObject
{
    Q_OBJECT

public:
    using ChunkHandler = std::function<void(const QByteArray &chunk)>;

    struct Address
    {
        bool listen = false;
        QString host; // connecting: the exchange; listening: the only peer accepted, or empty
        quint16 port = 0;
    };

    static const QString kSection;
    static const QString kAddressKey;
    // Empty text is no address (the source is off); anything unreadable fails with a message.
    static Result<Address> parseAddress(const QString &text);

    TcpSource(ParamStore &params, UserInterface &ui, QObject *parent = nullptr);
    ~TcpSource() override;

    void setChunkHandler(ChunkHandler handler) { m_handler = std::move(handler); }

    // Reads the section and connects or listens; an address that cannot be understood
    // fails and nothing runs.
    Status start();
    void stop();
    bool isRunning() const { return m_running; }
    bool isConnected() const;
    // The port listened on (useful with ":0"); 0 when not listening.
    quint16 listeningPort() const { return m_server.isListening() ? m_server.serverPort() : 0; }

    // The main window's port label: what the connection is doing, green while it is open.
    QString stateText() const { return m_stateText; }
    bool stateGreen() const { return isConnected(); }

    void setRetryInterval(int milliseconds) { m_retryTimer.setInterval(milliseconds); }

signals:
    void stateChanged();

private:
    void connectToExchange();
    void listen();
    void onSocketState(QAbstractSocket::SocketState state);
    void onNewConnection();
    void takeOver(QTcpSocket *socket);
    void onClientGone(QTcpSocket *socket);
    bool peerAllowed(const QHostAddress &peer) const;
    void readFrom(QTcpSocket *socket);
    void retryLater(const QString &why);
    void setState(const QString &text);
    QString where() const;

    ParamStore &m_params;
    UserInterface &m_ui;
    ChunkHandler m_handler;
    Address m_address;
    QList<QHostAddress> m_allowedPeers;
    bool m_running = false;

    QTcpSocket m_socket; // connecting mode
    QTcpServer m_server; // listening mode
    QPointer<QTcpSocket> m_client;
    QTimer m_retryTimer;
    QString m_stateText;
};
