#pragma once

#include "data/Result.h"

#include <QProcess>
#include <QString>

// The demo's exchange: a socat pseudo-terminal pair and the simulator writing calls into
// one end; the program reads the other. Both processes end with this object.
class DemoFeed
{
public:
    // The two ends are links in folder, so their names are known before socat starts.
    explicit DemoFeed(const QString &folder);
    ~DemoFeed();
    DemoFeed(const DemoFeed &) = delete;
    DemoFeed &operator=(const DemoFeed &) = delete;

    Status startPair();
    Status startSimulator(const QString &simulator);

    const QString &programEnd() const { return m_programEnd; }
    const QString &exchangeEnd() const { return m_exchangeEnd; }

    // santral-sim beside the santral executable (the build keeps it in tools/sim/).
    static QString findSimulator();

private:
    static void stop(QProcess &process);

    QString m_exchangeEnd;
    QString m_programEnd;
    QProcess m_socat;
    QProcess m_sim;
};
