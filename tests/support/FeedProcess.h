#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The built capture service fed through its standard input, as an exchange feeds a port:
// lines can be written bit by bit, and the process killed at any moment.
class FeedProcess
{
public:
    FeedProcess(const QString &home, const QStringList &databaseArgs,
                const QStringList &environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : environment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        m_process.setProcessEnvironment(env);
        // Into files: a pipe nobody reads would stop the program in the middle of its work
        // (holding SQLite's write lock, say) once it is full.
        m_errorsPath = home + "/feed-process.err";
        m_process.setStandardOutputFile(home + "/feed-process.out", QIODevice::Append);
        m_process.setStandardErrorFile(m_errorsPath, QIODevice::Append);
        QDir().mkpath(home);
        m_process.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral",
                        QStringList{"--home", home, "--headless", "--feed", "-"} + databaseArgs);
        m_process.waitForStarted();
    }
    ~FeedProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void write(const QByteArray &bytes)
    {
        m_process.write(bytes);
        m_process.waitForBytesWritten(10000);
    }
    // Ends the input and waits for the program to store everything and exit.
    int finish(int timeoutMs = 600000)
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(timeoutMs))
            return -2;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // As a service manager stops the program (SIGTERM), with its input still open.
    int stop(int timeoutMs = 60000)
    {
        m_process.terminate();
        if (!m_process.waitForFinished(timeoutMs))
            return -2;
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // As `kill -9` does.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // What every run on this home wrote to its standard error.
    QString errors() const
    {
        QFile f(m_errorsPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QProcess m_process;
    QString m_errorsPath;
};

// A call line in the columns CaptureFixture defines, whose dialled number tells it apart.
inline QString numberedCallLine(int n, int extension = 105)
{
    return QStringLiteral("01.03.24 08:00 %1 %2 %3 %4 %5   0001")
        .arg(extension, 4)
        .arg(QStringLiteral("0212%1").arg(n, 7, 10, QLatin1Char('0')), -20)
        .arg(QStringLiteral("00:01:%1").arg(n % 60, 2, 10, QLatin1Char('0')), -8)
        .arg(1 + n % 9, 5)
        .arg(QStringLiteral("003"), -3);
}

// The dialled numbers of the call lines in every line log of the home.
inline QStringList loggedNumbers(const QString &home)
{
    QStringList numbers;
    const QDir actions(home + "/Actions");
    static const QRegularExpression call(QStringLiteral("=01\\.03\\.24 08:00 .{4} (0212\\d{7})"));
    for (const QString &name : actions.entryList({"*.SNT"})) {
        QFile f(actions.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QRegularExpressionMatch m = call.match(QString::fromUtf8(raw));
            if (m.hasMatch())
                numbers << m.captured(1);
        }
    }
    return numbers;
}

// The entries still waiting in a spool file (its header line aside).
inline int spoolEntries(const QString &home)
{
    int n = 0;
    const QDir spool(home + "/Spool");
    for (const QString &name : spool.entryList({"*.spool"})) {
        QFile f(spool.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.isEmpty() && !line.startsWith('#'))
                    ++n;
    }
    return n;
}
