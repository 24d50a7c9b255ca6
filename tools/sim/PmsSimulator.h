#pragma once

#include "data/Result.h"
#include "pms/PmsRecord.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// The hotel system's end of the link, for installers and tests: listens on 127.0.0.1, starts
// the link with every program that connects, answers a resync with its guests and a posting
// with OK when someone stays in the room (NG otherwise), and sends its script of guest
// records. A posting number it has posted already is answered OK again but not posted twice.
//
// Standard output, one line each, flushed: "PMS PORT n" once listening, "< record" for every
// record received, "> record" for every record sent, "POSTED P#n" when a posting is taken
// and "REPEAT P#n" when one comes again.
class PmsSimulator : public QObject
{
public:
    Status start(quint16 port, const QString &scriptPath);

private:
    void accept();
    void read();
    void handle(const PmsRecord &record);
    void send(PmsRecord record);
    void runScript();
    void apply(const PmsRecord &record);
    void print(const QString &line);

    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    PmsRecordReader m_reader;
    QStringList m_script;
    int m_scriptAt = 0;
    QTimer m_scriptTimer;
    QHash<QString, PmsRecord> m_guests; // by stay number
    QSet<QString> m_posted;
    QTimer m_keepAlive;
};
