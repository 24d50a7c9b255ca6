#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTimer>

// Runs the event loop until done() holds. The deadline only keeps a broken build from
// hanging; nothing here depends on how fast things are.
template <typename Done>
inline bool waitFor(Done done)
{
    QDeadlineTimer guard(60000);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Two pseudo-terminals joined by socat: what is written to one end is read at the other.
class PtyPair
{
public:
    explicit PtyPair(const QString &dir) : a(dir + "/a"), b(dir + "/b") {}
    ~PtyPair() { stop(); }

    bool start()
    {
        // A killed socat may leave its links behind, pointing nowhere.
        QFile::remove(a);
        QFile::remove(b);
        m_socat.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + a,
                                "pty,raw,echo=0,link=" + b});
        if (!m_socat.waitForStarted())
            return false;
        return waitFor([&] { return QFileInfo::exists(a) && QFileInfo::exists(b); });
    }

    void stop()
    {
        if (m_socat.state() == QProcess::NotRunning)
            return;
        m_socat.terminate();
        if (!m_socat.waitForFinished())
            m_socat.kill();
        m_socat.waitForFinished();
    }

    const QString a;
    const QString b;

private:
    QProcess m_socat;
};

