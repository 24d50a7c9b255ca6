#pragma once

#include "CallLineGenerator.h"

#include "data/ConsoleUserInterface.h"
#include "data/HomeFolder.h"
#include "data/TFSDM.h"
#include "main/DemoHome.h"
#include "pipeline/TFDM.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

// The status bar's texts go nowhere: a terminal scrolling them would be measured too.
class QuietUserInterface : public ConsoleUserInterface
{
public:
    void statusMessage(int, const QString &) override {}
};

// The demo hotel in a temporary home, as the capture runs it: the simulator's columns, rooms
// with guests to post to, the tariff; KocNet pricing and both multipliers on, so every call
// takes the whole road. Fails loudly: a benchmark on a broken site measures nothing.
class BenchSite
{
public:
    // `base`: the folder the home is made in ("" the system's temporary folder).
    explicit BenchSite(const QString &base = {})
        : m_dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/santral-bench-XXXXXX")
                               : base + QStringLiteral("/santral-bench-XXXXXX")),
          m_home(m_dir.path())
    {
        const Result<QString> db
            = DemoHome::prepare(m_home, QStringLiteral(SANTRAL_SIM_PROGRAM), QStringLiteral("-"));
        if (!db)
            qFatal("%s", qPrintable(db.error()));
        m_dbPath = db.value();
        m_sdm = std::make_unique<TFSDM>(m_home, &m_ui, QStringList { m_dbPath });
        if (Status s = m_sdm->start(); !s)
            qFatal("%s", qPrintable(s.error()));
        ParamStore &p = m_sdm->params();
        p.WriteParam(QStringLiteral("Tarife"), QStringLiteral("Ichat carpan uygula "),
            QStringLiteral("1"));
        p.WriteParam(QStringLiteral("Genel"), QStringLiteral("Bazi Telefonlara Carpan Uygula"),
            QStringLiteral("1"));
        p.WriteParam(QStringLiteral("IPPhone"), QStringLiteral("Koc Net Aktif"), QStringLiteral("1"));
        exec(QStringLiteral("UPDATE ICHAT SET CARPAN = 1.5"));
        exec(QStringLiteral("INSERT INTO EXTRATEL (TELNO, CARPAN) VALUES ('05301234567', 2)"));
        m_dm = std::make_unique<TFDM>(*m_sdm);
        if (Status s = m_dm->start(); !s)
            qFatal("%s", qPrintable(s.error()));
    }

    TFSDM &sdm() { return *m_sdm; }
    TFDM &dm() { return *m_dm; }
    const QString &databasePath() const { return m_dbPath; }
    QString folder() const { return m_dir.path(); }

    qint64 storedCalls() { return count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL")); }

    qint64 count(const QString &sql)
    {
        QSqlQuery q(m_sdm->DB().database());
        if (!q.exec(sql) || !q.next())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.value(0).toLongLong();
    }

    void exec(const QString &sql)
    {
        QSqlQuery q(m_sdm->DB().database());
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    // The exchange's lines, each with its line end; the same seed gives the same lines.
    static QList<QByteArray> lines(int count, quint32 seed = 7)
    {
        CallLineGenerator generator(seed, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        QList<QByteArray> out;
        out.reserve(count);
        for (int i = 0; i < count; ++i)
            out.append(generator.next() + "\r\n");
        return out;
    }

private:
    QTemporaryDir m_dir;
    HomeFolder m_home;
    QuietUserInterface m_ui;
    QString m_dbPath;
    std::unique_ptr<TFSDM> m_sdm;
    std::unique_ptr<TFDM> m_dm;
};
