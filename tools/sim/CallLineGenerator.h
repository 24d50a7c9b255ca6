#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>

// Makes the lines an exchange prints: calls in the simulator's fixed columns, some routed
// over the KocNet service (" R "), telephone commands dialled from rooms and short noise.
// The same seed and start give the same lines.
class CallLineGenerator
{
public:
    CallLineGenerator(quint32 seed, const QDateTime &start);

    // One line without its line end.
    QByteArray next();

private:
    QByteArray callLine();
    QByteArray routedLine();
    QByteArray commandLine();
    QByteArray noiseLine();
    QByteArray record(const QByteArray &extension, const QByteArray &dialled, int seconds,
                      int pulses, const QByteArray &trunk, bool routed);

    QByteArray roomExtension();
    QByteArray anyExtension();
    int between(int low, int high); // both inclusive

    QRandomGenerator m_random;
    QDateTime m_clock;
    int m_recordNumber = 0;
};
