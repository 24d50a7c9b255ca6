#pragma once

#include "CallLineGenerator.h"
#include "SimLayout.h"

#include "data/ConsoleUserInterface.h"
#include "data/HomeFolder.h"
#include "data/TFSDM.h"
#include "main/DemoHome.h"
#include "pipeline/TFDM.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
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
    explicit BenchSite(const QString &base = {}) : m_dir(folderIn(base)), m_home(m_dir.path())
    {
        const Result<QString> db
            = DemoHome::prepare(m_home, QStringLiteral(SANTRAL_SIM_PROGRAM), QStringLiteral("-"));
        if (!db)
            qFatal("%s", qPrintable(db.error()));
        m_dbPath = db.value();
        start({ m_dbPath }, true);
    }

    // One workstation of a hotel on a server database made by makeServerHotel, with a home
    // of its own and so a workstation name of its own.
    BenchSite(const QStringList &databaseWords, const QString &base = {})
        : m_dir(folderIn(base)), m_home(m_dir.path())
    {
        start(databaseWords, false);
    }

    // The demo hotel on `server`, an existing empty PostgreSQL database, set as the bench
    // sets its own; returns the database words of its workstations.
    static QStringList makeServerHotel(const ConnectionSettings &server)
    {
        QTemporaryDir dir(folderIn({}));
        HomeFolder home(dir.path());
        const Result<QStringList> words = DemoHome::prepareServer(
            home, server, QStringLiteral(SANTRAL_SIM_PROGRAM), QStringLiteral("-"));
        if (!words)
            qFatal("%s", qPrintable(words.error()));
        BenchSite site(*words);
        site.configure();
        return *words;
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

    // The first lines a program stores write the settings it reads for the first time, each
    // in a durable commit of its own, once in the database's life: a run is measured after
    // them, as on a program that has been capturing. Returns the calls they stored.
    // `seed`: lines of their own, apart from the run's and from other workstations' warm-up.
    qint64 warmUp(quint32 seed = 9001)
    {
        constexpr int kWarmUpLines = 200;
        for (const QByteArray &piece : chunks(lines(kWarmUpLines, seed)))
            m_dm->linePass().ComPortRxFlag(piece);
        QElapsedTimer waited;
        waited.start();
        while (m_dm->lineStore().waiting() > 0 && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (m_dm->lineStore().waiting() > 0)
            qFatal("the warm-up lines were left waiting");
        return storedCalls();
    }

    // The lines of an ingest run (of each workstation): SANTRAL_BENCH_LINES, else 3,000.
    static int benchLines()
    {
        const int wanted = qEnvironmentVariableIntValue("SANTRAL_BENCH_LINES");
        return wanted > 0 ? wanted : 3000;
    }

    // What the exchange delivered, in pieces of the size a serial port hands over at once.
    static QList<QByteArray> chunks(const QList<QByteArray> &lines)
    {
        constexpr qsizetype kChunk = 2048;
        QByteArray all;
        for (const QByteArray &line : lines)
            all += line;
        QList<QByteArray> out;
        for (qsizetype at = 0; at < all.size(); at += kChunk)
            out.append(all.mid(at, kChunk));
        return out;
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

    // Whole call and command lines only: each is kept, so the n-th line done is the n-th sent.
    static QList<QByteArray> callLines(int count)
    {
        QList<QByteArray> out;
        for (quint32 seed = 7; out.size() < count; ++seed)
            for (const QByteArray &line : lines(count, seed))
                if (line.size() == SimLayout::lineWidth() + 2 && out.size() < count)
                    out.append(line);
        return out;
    }

private:
    static QString folderIn(const QString &base)
    {
        return (base.isEmpty() ? QDir::tempPath() : base) + QStringLiteral("/santral-bench-XXXXXX");
    }

    void start(const QStringList &words, bool configured)
    {
        m_sdm = std::make_unique<TFSDM>(m_home, &m_ui, words);
        if (Status s = m_sdm->start(); !s)
            qFatal("%s", qPrintable(s.error()));
        if (configured)
            configure();
        m_dm = std::make_unique<TFDM>(*m_sdm);
        if (Status s = m_dm->start(); !s)
            qFatal("%s", qPrintable(s.error()));
    }

    // KocNet pricing and both multipliers on, so every call takes the whole road.
    void configure()
    {
        ParamStore &p = m_sdm->params();
        p.WriteParam(QStringLiteral("Tarife"), QStringLiteral("Ichat carpan uygula "),
            QStringLiteral("1"));
        p.WriteParam(QStringLiteral("Genel"), QStringLiteral("Bazi Telefonlara Carpan Uygula"),
            QStringLiteral("1"));
        p.WriteParam(QStringLiteral("IPPhone"), QStringLiteral("Koc Net Aktif"), QStringLiteral("1"));
        exec(QStringLiteral("UPDATE ICHAT SET CARPAN = 1.5"));
        exec(QStringLiteral("INSERT INTO EXTRATEL (TELNO, CARPAN) VALUES ('05301234567', 2)"));
    }

    QTemporaryDir m_dir;
    HomeFolder m_home;
    QuietUserInterface m_ui;
    QString m_dbPath;
    std::unique_ptr<TFSDM> m_sdm;
    std::unique_ptr<TFDM> m_dm;
};
