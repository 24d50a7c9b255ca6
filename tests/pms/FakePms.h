#pragma once

#include "pms/PmsRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>

// Spins the event loop until the condition holds; false when it did not within the time.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// The hotel system's end as a test plays it: a raw socket on 127.0.0.1 that records what
// arrives and sends what it is told, as it is told (split, with noise, or not at all).
class FakePms : public QObject
{
public:
    explicit FakePms(quint16 port = 0)
    {
        m_server.listen(QHostAddress::LocalHost, port);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                if (m_peer)
                    m_peer->deleteLater();
                m_peer = s;
                ++connections;
                m_reader.reset();
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    for (const PmsRecord &r : m_reader.feed(s->readAll())) {
                        received << r;
                        if (onRecord)
                            onRecord(r);
                    }
                });
                if (startOnConnect)
                    send("LS|DA261213|TI101500|");
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    bool connected() const { return m_peer && m_peer->state() == QAbstractSocket::ConnectedState; }

    void sendBytes(const QByteArray &bytes)
    {
        if (m_peer) {
            m_peer->write(bytes);
            m_peer->flush();
        }
    }
    void send(const QString &text) { sendBytes(PmsRecord::kStx + text.toUtf8() + PmsRecord::kEtx); }
    // As a restarting hotel system does: the connection and the listening end are gone.
    void shutDown()
    {
        if (m_peer)
            m_peer->abort();
        m_server.close();
    }

    // The texts received of one type, in order.
    QStringList texts(const QString &type) const
    {
        QStringList out;
        for (const PmsRecord &r : received)
            if (r.type == type)
                out << r.text();
        return out;
    }
    // How often each posting number came.
    int postings(const QString &number) const
    {
        int n = 0;
        for (const PmsRecord &r : received)
            n += r.type == "PS" && r.value("P#") == number;
        return n;
    }

    QList<PmsRecord> received;
    std::function<void(const PmsRecord &)> onRecord;
    bool startOnConnect = true;
    int connections = 0;

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    PmsRecordReader m_reader;
};
