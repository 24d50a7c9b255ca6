#pragma once

#include "CallFiles.h"

#include "data/ConsoleUserInterface.h"
#include "data/NewDatabase.h"
#include "data/ParamStore.h"
#include "data/SchemaUpgrade.h"
#include "data/TVarneloDB.h"

#include <libpq-fe.h>

#include <QDir>
#include <QProcess>
#include <QString>

#include <string>

// The bench's own PostgreSQL server, started as the tests start theirs (scripts/pg-cluster)
// but with durable commits, in a folder of the build kept between runs, so that databases
// made once (ten million calls take long to make) are there for the next run. Halted, not
// removed, at the end.
class BenchServer
{
public:
    BenchServer()
    {
        const QString dir = folder();
        const bool kept = QDir(dir + QStringLiteral("/data")).exists();
        // A run that ended abruptly left its server running: it is taken as it is, when the
        // server on the recorded port is this folder's (a copied folder records the port of
        // the server it was copied from).
        if (kept && readPort(dir) && servesFolder(dir + QStringLiteral("/data")))
            return;
        start();
    }

    ~BenchServer() { halt(); }

    // Started afresh, with none of the tables' pages in the server's own cache: each side
    // of a figure that reads the same pages then starts from the same state, not the later
    // one from the pages the earlier one read.
    void restart()
    {
        halt();
        start();
    }

    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;

    // SANTRAL_BENCH_PG, else the folder "bench-pg" of the build.
    static QString folder()
    {
        const QString set = qEnvironmentVariable("SANTRAL_BENCH_PG");
        return set.isEmpty() ? QStringLiteral(SANTRAL_BENCH_BUILD "/bench-pg") : set;
    }

    // The server of the folder running: made there the first time, started again after.
    void start()
    {
        QProcess cluster;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SANTRAL_PG_DURABLE"), QStringLiteral("1"));
        cluster.setProcessEnvironment(env);
        const QString dir = folder();
        const bool kept = QDir(dir + QStringLiteral("/data")).exists();
        cluster.start(QStringLiteral(SANTRAL_SCRIPTS "/pg-cluster"),
            { kept ? QStringLiteral("resume") : QStringLiteral("start"), dir });
        if (!cluster.waitForFinished(120000) || cluster.exitCode() != 0)
            qFatal("the bench's PostgreSQL server did not start in %s: %s", qPrintable(dir),
                cluster.readAllStandardError().constData());
        if (!readPort(dir))
            qFatal("no port file in %s", qPrintable(dir));
    }

    // Stopped with its data kept.
    void halt()
    {
        // Halted as a crash would halt it, it would replay at its next start everything
        // written since the last checkpoint: ten million calls take minutes.
        if (PGconn *conn = PQconnectdb(conninfo(QStringLiteral("postgres")).c_str())) {
            PQclear(PQexec(conn, "CHECKPOINT"));
            PQfinish(conn);
        }
        QProcess cluster;
        cluster.start(QStringLiteral(SANTRAL_SCRIPTS "/pg-cluster"),
            { QStringLiteral("halt"), folder() });
        cluster.waitForFinished(60000);
    }

    int port() const { return m_port; }

    bool servesFolder(const QString &data) const
    {
        PGconn *conn = PQconnectdb(conninfo(QStringLiteral("postgres")).c_str());
        bool ours = false;
        if (PQstatus(conn) == CONNECTION_OK) {
            PGresult *r = PQexec(conn, "SHOW data_directory");
            ours = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1
                && QDir(QString::fromUtf8(PQgetvalue(r, 0, 0))).canonicalPath()
                    == QDir(data).canonicalPath();
            PQclear(r);
        }
        PQfinish(conn);
        return ours;
    }

    ConnectionSettings settings(const QString &database) const
    {
        ConnectionSettings s;
        s.engine = Dialect::Engine::Postgres;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        s.login = QStringLiteral("postgres");
        s.databaseName = database;
        return s;
    }

    std::string conninfo(const QString &database) const
    {
        return QStringLiteral("host=127.0.0.1 port=%1 user=postgres dbname=%2")
            .arg(m_port)
            .arg(database)
            .toStdString();
    }

    // A connection of the engine's own client; fails loudly.
    PGconn *connect(const QString &database) const
    {
        PGconn *conn = PQconnectdb(conninfo(database).c_str());
        if (PQstatus(conn) != CONNECTION_OK)
            qFatal("%s", PQerrorMessage(conn));
        return conn;
    }

    bool exists(const QString &database) const
    {
        PGconn *conn = connect(QStringLiteral("postgres"));
        const QByteArray name = database.toUtf8();
        const char *values[] = { name.constData() };
        PGresult *r = PQexecParams(conn, "SELECT 1 FROM pg_database WHERE datname = $1", 1,
            nullptr, values, nullptr, nullptr, 0);
        const bool found = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        PQclear(r);
        PQfinish(conn);
        return found;
    }

    // An empty database `database` (a bench's own name, never outside input), dropped first.
    void recreate(const QString &database) const
    {
        admin("DROP DATABASE IF EXISTS " + database.toStdString() + " WITH (FORCE)");
        admin("CREATE DATABASE " + database.toStdString());
    }

    void drop(const QString &database) const
    {
        admin("DROP DATABASE IF EXISTS " + database.toStdString() + " WITH (FORCE)");
    }

    // One statement on `database` that must succeed.
    static void exec(PGconn *conn, const std::string &sql)
    {
        PGresult *r = PQexec(conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            qFatal("%s: %s", sql.c_str(), PQerrorMessage(conn));
        PQclear(r);
    }

    // The first column of the first row of `sql`.
    static qint64 count(PGconn *conn, const std::string &sql)
    {
        PGresult *r = PQexec(conn, sql.c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) < 1)
            qFatal("%s: %s", sql.c_str(), PQerrorMessage(conn));
        const qint64 value = std::stoll(PQgetvalue(r, 0, 0));
        PQclear(r);
        return value;
    }

    // The database of `calls` calls (CallRow's), made once with the engine's bulk path (COPY)
    // and kept with the server; a database whose making was cut off is made again.
    QString calls(int calls) const
    {
        const QString name = QStringLiteral("santral_bench_calls_%1").arg(calls);
        if (made(name)) {
            upgrade(name);
            return name;
        }
        recreate(name);
        if (Status s = createNewDatabase(settings(name)); !s)
            qFatal("%s", qPrintable(s.error()));
        PGconn *conn = connect(name);
        copyCalls(conn, calls);
        markMade(conn);
        PQfinish(conn);
        return name;
    }

    // Whether `database` was made whole (markMade) by an earlier run.
    bool made(const QString &database) const
    {
        if (!exists(database))
            return false;
        PGconn *conn = connect(database);
        PGresult *r = PQexec(conn, "SELECT 1 FROM bench_made");
        const bool whole = PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        PQfinish(conn);
        return whole;
    }

    static void markMade(PGconn *conn) { exec(conn, "CREATE TABLE bench_made (made INTEGER)"); }

    // `to` made again as a copy of `from` (no one connected to it), file by file: quicker
    // than the engine's default of writing every page into its log.
    void copy(const QString &from, const QString &to) const
    {
        drop(to);
        admin("CREATE DATABASE " + to.toStdString() + " TEMPLATE " + from.toStdString()
            + " STRATEGY FILE_COPY");
    }

    // `calls` CallRow's appended to SANTRAL of `conn` with COPY, the table analysed after.
    static void copyCalls(PGconn *conn, int calls)
    {
        PGresult *copy
            = PQexec(conn, "COPY SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT) FROM STDIN");
        if (PQresultStatus(copy) != PGRES_COPY_IN)
            qFatal("%s", PQerrorMessage(conn));
        PQclear(copy);
        std::string buffer;
        char line[160];
        for (int i = 0; i < calls; ++i) {
            const CallRow row(i);
            const int n = std::snprintf(line, sizeof line, "%s\t%s\t%s\t%s\t%s\t%d\t%g\n",
                row.date, row.time, row.extension, row.number, row.duration, row.pulses,
                row.price);
            buffer.append(line, size_t(n));
            if (buffer.size() > (1 << 20) || i + 1 == calls) {
                if (PQputCopyData(conn, buffer.data(), int(buffer.size())) != 1)
                    qFatal("%s", PQerrorMessage(conn));
                buffer.clear();
            }
        }
        if (PQputCopyEnd(conn, nullptr) != 1)
            qFatal("%s", PQerrorMessage(conn));
        PGresult *done = PQgetResult(conn);
        if (PQresultStatus(done) != PGRES_COMMAND_OK)
            qFatal("%s", PQerrorMessage(conn));
        PQclear(done);
        while (PGresult *more = PQgetResult(conn))
            PQclear(more);
        exec(conn, "VACUUM ANALYZE SANTRAL");
    }

    // A kept database made by an older build gets what the schema gained since, as a
    // workstation's next start would give it.
    void upgrade(const QString &database) const
    {
        TVarneloDB db(QStringLiteral("bench-upgrade"));
        db.BuildConnectionString(settings(database));
        if (Status s = db.open(); !s)
            qFatal("%s", qPrintable(s.error()));
        ConsoleUserInterface ui;
        ParamStore params(&db, &ui, nullptr);
        SchemaUpgrade(db, params, &ui).run();
    }

private:

    bool readPort(const QString &dir)
    {
        QFile portFile(dir + QStringLiteral("/port"));
        if (!portFile.open(QIODevice::ReadOnly))
            return false;
        m_port = portFile.readAll().trimmed().toInt();
        return m_port > 0;
    }

    void admin(const std::string &sql) const
    {
        PGconn *conn = connect(QStringLiteral("postgres"));
        exec(conn, sql);
        PQfinish(conn);
    }

    int m_port = 0;
};
