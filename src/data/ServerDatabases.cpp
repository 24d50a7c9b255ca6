/*
 * Works on a PostgreSQL server outside any company connection: each operation opens its own
 * throwaway connection to the server's postgres database and removes it when its scope ends.
 * listCatalogues reads database names from pg_database. createCompany checks the code, splits the
 * creation script into batches and runs them in order, stopping at the first failing one.
 */
#include "data/ServerDatabases.h"

#include "data/TextCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// A connection of its own, removed again when the operation ends.
class MaintenanceConnection
{
public:
    explicit MaintenanceConnection(const ConnectionSettings &server)
        : m_name(QStringLiteral("server-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.login);
        if (!server.password.isEmpty())
            db.setPassword(server.password);
        // PostgreSQL's counterpart of the server's "master" catalogue.
        db.setDatabaseName(QStringLiteral("postgres"));
        m_ok = db.open();
        if (!m_ok)
            m_error = db.lastError().text();
    }
    ~MaintenanceConnection()
    {
        // The connection is closed before its name is removed; the false argument keeps the lookup
        // from opening it again.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_ok = false;
    QString m_error;
};

QString connectFailure(const ConnectionSettings &server, const QString &error)
{
    return QStringLiteral("Sunucuya bağlanılamadı (%1): %2").arg(server.host, error);
}

} // namespace

Result<QStringList> ServerDatabases::listCatalogues(const ConnectionSettings &server)
{
    QStringList names;
    {
        MaintenanceConnection c(server);
        if (!c.ok())
            return Result<QStringList>::failure(connectFailure(server, c.error()));
        QSqlQuery q(c.db());
        // Template databases and postgres itself are left out; the names come sorted and cut at
        // 100.
        if (!q.exec(QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate "
                                   "AND datname <> 'postgres' ORDER BY datname LIMIT 100")))
            return Result<QStringList>::failure(q.lastError().text());
        while (q.next())
            names << q.value(0).toString();
    }
    return names;
}

bool ServerDatabases::isPlainCompanyCode(const QString &code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plain.match(code).hasMatch();
}

QStringList ServerDatabases::scriptBatches(const QString &script, const QString &companyCode)
{
    QStringList batches;
    QStringList batch;
    const QStringList lines = script.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (QString line : lines) {
        line.replace(QStringLiteral("OTELADI"), companyCode);
        // Only a line starting with GO in capitals ends a batch, and the GO line itself is never
        // sent. Example: lines "A", "GO", "B" give one batch "A"; "B" is dropped because no GO
        // follows it.
        if (line.startsWith(QStringLiteral("GO"))) {
            const QString text = batch.join(QLatin1Char('\n')).trimmed();
            // A batch of only blank lines is skipped rather than sent as an empty statement.
            if (!text.isEmpty())
                batches << text;
            batch.clear();
        } else {
            batch << line;
        }
    }
    return batches;
}

Status ServerDatabases::createCompany(const ConnectionSettings &server,
                                      const QString &scriptPath, const QString &companyCode)
{
    // The code is checked before the file is read, because it is pasted into the SQL text
    // unquoted.
    if (!isPlainCompanyCode(companyCode))
        return Status::failure(QStringLiteral(
            "Şirket kodu yalnız harf, rakam ve alt çizgi içerebilir: %1").arg(companyCode));
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(
            QStringLiteral("%1 okunamadı: %2").arg(scriptPath, file.errorString()));
    const QStringList batches = scriptBatches(TextCodec::decodeSiteText(file.readAll()),
                                              companyCode);
    MaintenanceConnection c(server);
    if (!c.ok())
        return Status::failure(connectFailure(server, c.error()));
    // Batches run in order on one connection. A failure returns the server's message followed by
    // the failed batch; the batches already run are not undone here.
    for (const QString &batch : batches) {
        QSqlQuery q(c.db());
        if (!q.exec(batch))
            return Status::failure(q.lastError().text() + QStringLiteral("\n") + batch);
    }
    return {};
}
