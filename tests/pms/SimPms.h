#pragma once

#include "FakePms.h"

#include <QProcess>
#include <QRegularExpression>

// santral-sim playing the hotel system on a free port of 127.0.0.1, its output kept.
class SimPms
{
public:
    explicit SimPms(const QString &script, const QString &folder)
    {
        QStringList args{"--pms", "0"};
        if (!script.isEmpty()) {
            QFile f(folder + "/pms-script.txt");
            f.open(QIODevice::WriteOnly);
            f.write(script.toUtf8());
            f.close();
            args << "--pms-script" << f.fileName();
        }
        m_process.start(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/tools/sim/santral-sim", args);
        waitUntil([&] {
            m_out += m_process.readAllStandardOutput();
            const QRegularExpressionMatch m
                = QRegularExpression("PMS PORT (\\d+)").match(QString::fromUtf8(m_out));
            if (m.hasMatch())
                m_port = quint16(m.captured(1).toUInt());
            return m_port != 0 || m_process.state() == QProcess::NotRunning;
        });
    }
    ~SimPms()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    quint16 port() const { return m_port; }
    // Everything printed so far.
    QString output()
    {
        // What the pipe holds now, also when nobody ran the event loop meanwhile.
        do
            m_out += m_process.readAllStandardOutput();
        while (m_process.waitForReadyRead(50));
        return QString::fromUtf8(m_out);
    }
    int count(const QString &line)
    {
        return int(output().split('\n').count(line));
    }

private:
    QProcess m_process;
    QByteArray m_out;
    quint16 m_port = 0;
};
