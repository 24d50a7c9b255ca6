/*
 * Connects one named Qt SQL connection to a SQLite file or a PostgreSQL server and sends every
 * statement through it. BuildConnectionString sets the target and the driver. open() then checks
 * for a lost transaction, runs the before-connect handler and checks the settings; on SQLite it
 * also probes the file and registers Turkish case folding. runBound opens on demand, translates,
 * traces, then runs the statement directly or prepares it, turning any driver error into a Status
 * whose ErrorKind noteFailure accumulates. Transaction depth and the lost and trusted-part flags
 * live here for Transaction objects to read and reset.
 */
#include "data/TVarneloDB.h"

#include "data/DbError.h"
#include "data/SqliteConnection.h"
#include "data/SqlTraceMask.h"
#include "data/TextFold.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <utility>

#include <sqlite3.h>

TVarneloDB::TVarneloDB(QString connectionName, QObject *parent)
    : QObject(parent),
      m_connectionName(std::move(connectionName)),
      m_dialect(Dialect::create(Dialect::Engine::Sqlite))
{
}

TVarneloDB::~TVarneloDB()
{
    // Kept statements go first, so no query held here still refers to the connection when it is
    // removed.
    m_prepared.clear();
    m_sqliteRows.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void TVarneloDB::BuildConnectionString(const ConnectionSettings &settings)
{
    // Closing first marks a running transaction as lost and drops statements prepared on the old
    // target.
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_settings = settings;
    m_hasSettings = true;
    // The dialect is replaced, so SQL translation, the form of bound values and the error kinds
    // follow the new engine.
    m_dialect = Dialect::create(settings.engine);
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->qtDriver(), m_connectionName);
    if (settings.engine == Dialect::Engine::Sqlite) {
        db.setDatabaseName(settings.filePath);
        // With the default wait this gives "QSQLITE_BUSY_TIMEOUT=10000".
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitMs));
    } else {
        db.setDatabaseName(settings.databaseName);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.login);
        if (!settings.password.isEmpty())
            db.setPassword(settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=45"));
    }
}

// Builds a message naming login@host:port/database. It picks one of three texts by searching the
// lower-cased driver text, with a generic failure to connect as the fallback.
static QString serverProblem(const ConnectionSettings &s, const QString &driverText)
{
    const QString where = QStringLiteral("%1@%2:%3/%4").arg(s.login, s.host).arg(s.port)
                              .arg(s.databaseName);
    const QString lower = driverText.toLower();
    if (lower.contains(QLatin1String("password authentication failed"))
        || lower.contains(QLatin1String("no password supplied")))
        return QStringLiteral("Veritabanı sunucusu kullanıcıyı veya şifreyi kabul etmedi (%1): %2")
            .arg(where, driverText.trimmed());
    if (lower.contains(QLatin1String("does not exist")))
        return QStringLiteral("Sunucuda böyle bir veritabanı yok (%1): %2")
            .arg(where, driverText.trimmed());
    return QStringLiteral("Veritabanı sunucusuna bağlanılamadı (%1): %2")
        .arg(where, driverText.trimmed());
}

Status TVarneloDB::open()
{
    // An open connection returns at once, so the before-connect handler, and with it the
    // re-reading of the database choice, runs only on a real connect.
    if (isOpen())
        return {};
    // Whatever keeps the connection from opening says nothing about the work that needed it.
    const auto unreachable = [](const QString &text) {
        return Status::failure(text, ErrorKind::Outage);
    };
    // Checked before anything else: reconnecting here would let the rest of a transaction's
    // statements run outside it. Only transactionEnded clears this flag.
    if (m_transactionLost)
        return unreachable(QStringLiteral("Veritabanı bağlantısı işlem sırasında koptu."));
    if (m_beforeConnect && !m_beforeConnect())
        return unreachable(QStringLiteral("Veritabanı seçilmedi."));
    if (!m_hasSettings)
        return unreachable(QStringLiteral("Veritabanı seçilmedi."));
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (m_settings.engine == Dialect::Engine::Sqlite) {
        // The driver would silently make a missing or empty file into a new database, and
        // every call would go into it instead of the site's.
        const QFileInfo file(m_settings.filePath);
        if (!file.isFile())
            return unreachable(QStringLiteral("Veritabanı dosyası bulunamadı: ")
                               + m_settings.filePath);
        // newFile is the one case where a zero-byte file may be opened and become a database.
        if (file.size() == 0 && !m_settings.newFile)
            return unreachable(QStringLiteral("Veritabanı dosyası boş (0 bayt), bir veritabanı "
                                              "değil: %1")
                                   .arg(m_settings.filePath));
        if (!db.open())
            return unreachable(QStringLiteral("Veritabanı dosyası açılamadı: %1 (%2)")
                                   .arg(m_settings.filePath, db.lastError().text()));
        // Reading the schema table tells a locked file or a file that is not a database apart from
        // a usable one before any caller's statement runs.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError error = probe.lastError();
            probe.finish();
            db.close();
            const ErrorKind kind = kindOf(error);
            QString text;
            if (kind == ErrorKind::Busy)
                text = QStringLiteral("Veritabanı dosyası kilitli, başka bir program "
                                      "kullanıyor: %1 (%2)");
            else if ((error.nativeErrorCode().toInt() & 0xff) == 26) // SQLITE_NOTADB
                text = QStringLiteral("Dosya bir veritabanı değil: %1 (%2)");
            else
                text = QStringLiteral("Veritabanı dosyası okunamadı: %1 (%2)");
            // A kind accepted by waitsForDatabase, such as Busy, keeps its kind. Every other kind
            // is reported as an outage.
            return Status::failure(text.arg(m_settings.filePath, error.text()),
                                   waitsForDatabase(kind) ? kind : ErrorKind::Outage);
        }
        // Searches fold letter case by Turkish rules, which the file's own LOWER() cannot.
        if (!TextFold::registerOn(db)) {
            probe.finish();
            db.close();
            return unreachable(QStringLiteral("Veritabanı bağlantısı hazırlanamadı: %1")
                                   .arg(m_settings.filePath));
        }
        // Deleted or replaced rows (an old password, say) must not linger in free pages.
        probe.exec(QStringLiteral("PRAGMA secure_delete=ON"));
        if (m_lockWaitMs != kLockWaitMs)
            probe.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(m_lockWaitMs));
        return {};
    }
    if (!db.open())
        return unreachable(serverProblem(m_settings, db.lastError().text()));
    return {};
}

bool TVarneloDB::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName)
           && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void TVarneloDB::transactionEnded()
{
    // Resets every transaction flag together, so the next statement may connect again and no
    // trusted-part state carries into later work.
    m_transactionDepth = 0;
    m_transactionLost = false;
    m_partsTrusted = false;
    m_partUndone = false;
}

void TVarneloDB::setPartsTrusted(bool trusted)
{
    // Any change of trust also clears partUndone, so each trusted run starts without a mark from
    // an earlier one.
    m_partsTrusted = trusted;
    m_partUndone = false;
}

void TVarneloDB::close()
{
    // A transaction does not outlive its connection.
    if (m_transactionDepth > 0)
        m_transactionLost = true;
    m_transactionDepth = 0;
    // Kept statements belong to the connection that prepared them.
    m_prepared.clear();
    m_sqliteRows.clear();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::database(m_connectionName, false).close();
}

// Hands out the kept query only when the hash holds its sole reference. If the kept one is still
// held elsewhere, a fresh query is prepared and not stored. At 64 entries the whole set is cleared
// before the insert, so the 65th distinct statement starts a set of one.
std::shared_ptr<QSqlQuery> TVarneloDB::prepared(const QString &sql, bool *ok)
{
    // Enough for the pipeline's statements; a screen composing many different ones only
    // starts the set again.
    constexpr qsizetype kKept = 64;
    const auto it = m_prepared.constFind(sql);
    if (it != m_prepared.constEnd() && it->use_count() == 1) {
        *ok = true;
        return *it;
    }
    auto query = std::make_shared<QSqlQuery>(database());
    // Kept queries are always forward-only, whatever RunOptions asks for.
    query->setForwardOnly(true);
    *ok = query->prepare(sql);
    // A "*" takes the table's columns as they are when prepared: once a column is added
    // (here or by another workstation) the server refuses the kept plan and the driver
    // would be handed more columns than it made room for. Such statements are prepared
    // afresh every time.
    if (*ok && it == m_prepared.constEnd() && !sql.contains(QLatin1Char('*'))) {
        if (m_prepared.size() >= kKept)
            m_prepared.clear();
        m_prepared.insert(sql, query);
    }
    return query;
}

Result<SqlCursor> TVarneloDB::run(const QString &sql, const QVariantList &binds,
                                  const RunOptions &how)
{
    // An empty bind list makes the statement run unprepared in runBound.
    return runBound(sql, !binds.isEmpty(), how, [&](QSqlQuery &query) {
        for (const QVariant &v : binds)
            query.addBindValue(m_dialect->toDatabase(v));
    });
}

Result<SqlCursor> TVarneloDB::run(const QString &sql, const QList<SqliteRows::Bind> &named,
                                  const RunOptions &how)
{
    return runBound(sql, !named.isEmpty(), how, [&](QSqlQuery &query) {
        for (const SqliteRows::Bind &bind : named)
            query.bindValue(bind.first, m_dialect->toDatabase(bind.second));
    });
}

Status TVarneloDB::selectAll(const QString &sql, const QList<SqliteRows::Bind> &named,
                             QSqlRecord *columns, QList<QVariantList> &rows)
{
    // On SQLite the rows come through m_sqliteRows, with values first converted to the database's
    // form. Only a failed read is noted.
    if (m_dialect->engine() == Dialect::Engine::Sqlite) {
        if (Status s = open(); !s)
            return s;
        willExecute(sql);
        QList<SqliteRows::Bind> binds;
        binds.reserve(named.size());
        for (const SqliteRows::Bind &bind : named)
            binds.append({bind.first, m_dialect->toDatabase(bind.second)});
        const Status read = m_sqliteRows.select(database(), sql, binds, columns, rows);
        if (!read)
            noteFailure(read.kind());
        return read;
    }
    // The server path copies every row while this cursor is the only active statement on the
    // connection.
    Result<SqlCursor> q = run(sql, named, {false, true, true});
    if (!q)
        return Status::of(q);
    SqlCursor &cursor = q.value();
    const QSqlRecord record = cursor.record();
    while (cursor.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << cursor.value(i);
        rows << row;
    }
    if (Status s = cursor.failure(); !s) {
        noteFailure(s.kind());
        return s;
    }
    // columns may be null when the caller only needs the rows.
    if (columns)
        *columns = record;
    return {};
}

Result<SqlCursor> TVarneloDB::runBound(const QString &programSql, bool bound,
                                       const RunOptions &how,
                                       const std::function<void(QSqlQuery &)> &bind)
{
    // An open failure is noted like a statement failure, so takeFailure also reports an
    // unreachable database.
    if (Status s = open(); !s) {
        noteFailure(s.kind());
        return Result<SqlCursor>::failure(s.error(), s.kind());
    }
    // The trace and the driver both see the translated text.
    const QString sql = how.translate ? m_dialect->translate(programSql) : programSql;
    willExecute(sql);
    std::shared_ptr<QSqlQuery> query;
    bool ok;
    if (!bound) {
        query = std::make_shared<QSqlQuery>(database());
        query->setForwardOnly(how.forwardOnly);
        ok = query->exec(sql);
    } else {
        // keep routes through the prepared-statement cache. Otherwise a one-off query honours
        // how.forwardOnly.
        if (how.keep) {
            query = prepared(sql, &ok);
        } else {
            query = std::make_shared<QSqlQuery>(database());
            query->setForwardOnly(how.forwardOnly);
            ok = query->prepare(sql);
        }
        if (ok) {
            bind(*query);
            ok = query->exec();
        }
    }
    if (!ok) {
        // The query's own error goes through failure(), which classifies it and notes its kind.
        const Status failed = failure(query->lastError());
        return Result<SqlCursor>::failure(failed.error(), failed.kind());
    }
    return SqlCursor(std::move(query), m_dialect->engine());
}

QSqlDatabase TVarneloDB::database() const
{
    // With no connection registered, an invalid QSqlDatabase is returned instead of having Qt
    // create or warn about one.
    if (!QSqlDatabase::contains(m_connectionName))
        return {};
    return QSqlDatabase::database(m_connectionName, false);
}

void TVarneloDB::willExecute(const QString &sql) const
{
    // A trace line looks like "14:05:09 : " followed by the statement as masked by SqlTraceMask.
    if (m_trace)
        m_trace(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" : ")
                + SqlTraceMask(sql));
}

QString TVarneloDB::AccessDatabaseName() const
{
    // Only a SQLite target with a file path counts; a server database also yields the placeholder
    // text.
    if (!m_hasSettings || m_settings.engine != Dialect::Engine::Sqlite
        || m_settings.filePath.isEmpty())
        return QStringLiteral("No Database Selected");
    return m_settings.filePath;
}

QString TVarneloDB::databaseLabel() const
{
    if (!m_hasSettings)
        return {};
    // For a SQLite target only the file name is shown; for a server target, the database name.
    if (m_settings.engine == Dialect::Engine::Sqlite)
        return QFileInfo(m_settings.filePath).fileName();
    return m_settings.databaseName;
}

ErrorKind TVarneloDB::kindOf(const QSqlError &error) const
{
    return DbError::of(error, m_dialect->engine());
}

Status TVarneloDB::failure(const QSqlError &error, const QString &prefix)
{
    const ErrorKind kind = kindOf(error);
    noteFailure(kind);
    return Status::failure(prefix + DbError::text(error), kind);
}

void TVarneloDB::noteFailure(ErrorKind kind)
{
    // The count rises on every failure. The stored kind keeps the greater of old and new, so a
    // later, lesser failure never hides an earlier one.
    ++m_failureCount;
    m_failure = std::max(m_failure, kind);
}

ErrorKind TVarneloDB::takeFailure()
{
    // Returns the kind gathered since the last call and resets it to None. The failure count is
    // left as it is.
    return std::exchange(m_failure, ErrorKind::None);
}

int TVarneloDB::setLockWait(int milliseconds)
{
    const int before = m_lockWaitMs;
    // A negative value restores the default. Returning the earlier wait lets a caller put it back:
    // setLockWait(2000) returns 10000, and a later setLockWait(10000) or setLockWait(-1) restores
    // it.
    const int wait = milliseconds < 0 ? kLockWaitMs : milliseconds;
    if (wait == m_lockWaitMs)
        return before;
    m_lockWaitMs = wait;
    // Set twice for every transaction: through the library, not a statement prepared each time.
    if (m_settings.engine == Dialect::Engine::Sqlite && isOpen()) {
        if (sqlite3 *connection = sqliteConnectionOf(database()))
            sqlite3_busy_timeout(connection, wait);
    }
    return before;
}
