/*
 * Runs the two external processes behind the demo's call feed. startPair starts socat with two
 * linked pseudo-terminals in the given folder and waits until both links exist. startSimulator
 * then starts the simulator writing into the exchange end. The two start calls must run in this
 * order, because the simulator is given the exchange link as its target.
 */
#include "main/DemoFeed.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

DemoFeed::DemoFeed(const QString &folder)
    : m_exchangeEnd(QDir(folder).filePath(QStringLiteral("santral-exchange"))),
      m_programEnd(QDir(folder).filePath(QStringLiteral("santral-port")))
{
    // The simulator's lines go to the program, not to our own terminal.
    m_sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

DemoFeed::~DemoFeed()
{
    // The simulator is stopped first, while the pseudo-terminal it writes to still exists.
    stop(m_sim);
    stop(m_socat);
}

// Asks the process to end and waits up to three seconds, then kills it. It waits once more so the
// killed process has finished before the QProcess goes away.
void DemoFeed::stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
    process.waitForFinished();
}

Status DemoFeed::startPair()
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        return Status::failure(QStringLiteral(
            "socat bulunamadı; scripts/setup ile kurulabilir (Debian paketi socat)."));
    // A killed socat may leave its links behind, pointing nowhere.
    QFile::remove(m_exchangeEnd);
    QFile::remove(m_programEnd);
    m_socat.start(QStringLiteral("socat"),
                  {QStringLiteral("-d"), QStringLiteral("-d"),
                   QStringLiteral("pty,raw,echo=0,link=") + m_exchangeEnd,
                   QStringLiteral("pty,raw,echo=0,link=") + m_programEnd});
    if (!m_socat.waitForStarted())
        return Status::failure(QStringLiteral("socat başlatılamadı: ") + m_socat.errorString());
    // socat speaks on its standard error; waiting must watch that channel.
    m_socat.setReadChannel(QProcess::StandardError);
    // socat reports each end on standard error once it is made; both links exist after the
    // second report.
    QByteArray reports;
    // The loop needs both the two "PTY is" reports and both links on disk. It fails if ten seconds
    // pass with no new output from socat.
    while (reports.count("PTY is") < 2 || !QFileInfo::exists(m_programEnd)
           || !QFileInfo::exists(m_exchangeEnd)) {
        if (!m_socat.waitForReadyRead(10000))
            return Status::failure(QStringLiteral("socat sözde terminal çiftini açamadı: ")
                                   + QString::fromLocal8Bit(reports));
        reports += m_socat.readAllStandardError();
    }
    return {};
}

Status DemoFeed::startSimulator(const QString &simulator)
{
    m_sim.start(simulator, {QStringLiteral("--rate"), QStringLiteral("1"),
                            QStringLiteral("--count"), QStringLiteral("0"),
                            QStringLiteral("--to"), m_exchangeEnd});
    if (!m_sim.waitForStarted())
        return Status::failure(
            QStringLiteral("%1 başlatılamadı: %2").arg(simulator, m_sim.errorString()));
    return {};
}

QString DemoFeed::findSimulator()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
         {here.filePath(QStringLiteral("santral-sim")),
          here.filePath(QStringLiteral("../tools/sim/santral-sim"))}) {
        // The copy beside the executable is preferred, then the one under ../tools/sim, then one
        // found on PATH; the canonical path resolves the "..".
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("santral-sim"));
}
