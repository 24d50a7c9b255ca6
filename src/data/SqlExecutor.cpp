/*
 * Runs the program's SQL on a TVarneloDB and tells each caller's failures the way it chose. Every
 * statement passes through runOn: it opens the connection, sets the report timeout when asked,
 * journals commands, runs the text and closes the connection after an outage. execute leaves a
 * query's open result in a named QSqlQuery slot and records a command's affected rows. The public
 * calls differ in the slot they fill and in how fail tells a failure.
 */
#include "data/SqlExecutor.h"

#include "data/DbError.h"
#include "data/ErrorReporter.h"
#include "data/Messages.h"
#include "data/ParamStore.h"
#include "data/SqlTraceMask.h"
#include "data/TVarneloDB.h"

#include <QSqlDriver>
#include <QSqlError>

namespace {

const QString kQueryFailed = QStringLiteral("Query Calismadi");

} // namespace

SqlExecutor::SqlExecutor(TVarneloDB &db, ParamStore &params, Messages &messages,
                         ErrorReporter &errors)
    : m_db(db), m_params(params), m_messages(messages), m_errors(errors)
{
}

bool SqlExecutor::isQuery(const QString &sql)
{
    // A statement counts as a query when SELECT starts within its first three characters: "
    // select 1" is a query, and "INSERT ... SELECT" is a command.
    const qsizetype at = sql.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive);
    return at >= 0 && at < 3;
}

void SqlExecutor::setStatementJournal(std::function<void(const QString &)> journal)
{
    m_journal = std::move(journal);
}

void SqlExecutor::releaseQueries()
{
    // Assigning an empty QSqlQuery lets each slot's statement and result go. Clearing the handle
    // makes the next applyTimeout send its limit again.
    for (QSqlQuery *slot : {&m_q, &m_q2, &m_q3, &m_qL, &m_qRapor, &m_qRapor2, &m_qRaporTarih})
        *slot = QSqlQuery();
    m_timeoutHandle = nullptr;
}

void SqlExecutor::fail(OnError onError, const QString &failure)
{
    // The failure names the statement, and the server's message may quote it again.
    const QString text = SqlTraceMask(failure);
    // Inside a trusted part on the server the failure has the work done again with
    // savepoints, and is told then: told now, it would be told twice.
    if (onError == OnError::Report && m_db.partsTrusted() && m_db.transactionDepth() > 1
        && m_db.dialect().failureEndsTransaction())
        return;
    switch (onError) {
    case OnError::Report: m_errors.ReportError(text); break;
    case OnError::Status: m_messages.StatusMessage(text, 0); break;
    case OnError::Info: m_messages.ShowInfo(text); break;
    case OnError::Ignore: break;
    }
}

void SqlExecutor::applyTimeout(TVarneloDB &db)
{
    // Example: 300 seconds gives a limit of 300000 ms, and a negative setting is sent as 0.
    const int seconds = m_params.ReadInt("Raporlar", "Zaman Asimi Suresi", 300);
    // SQLite has no statement timeout; its busy timeout is set with the connection.
    const QString limit = db.dialect().statementTimeoutSql(qMax(0, seconds) * 1000, false);
    if (limit.isEmpty())
        return;
    const QVariant handle = db.database().driver()->handle();
    // The driver handle identifies the physical connection, so a connection whose handle differs
    // from the one last limited gets the limit again even when the seconds are unchanged.
    const void *connection = handle.isValid() ? *static_cast<void *const *>(handle.constData())
                                              : nullptr;
    if (connection == m_timeoutHandle && seconds == m_timeoutSeconds)
        return;
    // The handle and the seconds are remembered only when the limit statement succeeded, so a
    // failed attempt is tried again on the next call.
    if (db.run(limit)) {
        m_timeoutHandle = connection;
        m_timeoutSeconds = seconds;
    }
}

Result<SqlCursor> SqlExecutor::runOn(TVarneloDB &db, const QString &sql,
                                     const QVariantList &binds, const Options &options,
                                     const RunOptions &how)
{
    if (Status s = db.open(); !s)
        return Result<SqlCursor>::failure(s.error(), s.kind());
    if (options.timeout)
        applyTimeout(db);
    // Only commands are journaled, and only once a journal callback has been set; a forced query
    // counts as a query.
    if (options.journal && !(options.forceQuery || isQuery(sql)) && m_journal)
        m_journal(sql);
    Result<SqlCursor> done = db.run(sql, binds, how);
    // The server went away: the next statement must reconnect rather than reuse the handle.
    if (!done && done.kind() == ErrorKind::Outage && db.dialect().reconnectsAfterOutage())
        db.close();
    return done;
}

SqlExecutor::Run SqlExecutor::execute(TVarneloDB &db, QSqlQuery &into, const QString &sql,
                                      const QVariantList &binds, const Options &options)
{
    Messages::BusyScope busy(m_messages);
    Run run;
    run.isQuery = options.forceQuery || isQuery(sql);
    into = QSqlQuery(); // the previous result is closed before the slot is reused
    // The shared slots are positioned by their users, back and forth, and are theirs alone.
    Result<SqlCursor> done = runOn(db, sql, binds, options, {true, false, options.forwardOnly});
    if (!done) {
        run.error = done.error();
        return run;
    }
    run.ok = true;
    // release moves the cursor's statement out, so the slot takes over the open result and the
    // cursor's destructor has nothing left to finish.
    if (run.isQuery)
        into = std::move(*done.value().release());
    else
        m_rowsAffected = done->rowsAffected();
    return run;
}

bool SqlExecutor::runInto(QSqlQuery &slot, const QString &sql, const QVariantList &binds,
                          const Options &options)
{
    const Run run = execute(m_db, slot, sql, binds, options);
    if (run.ok)
        return true;
    // A failed query is told with the fixed query-failed prefix and no SQL; a failed command is
    // told with its SQL appended.
    if (run.isQuery)
        fail(options.onError, kQueryFailed + QStringLiteral(" : ") + run.error);
    else
        fail(options.onError, run.error + QLatin1Char(' ') + sql);
    return false;
}

bool SqlExecutor::RunSQL(const QString &sql, const QVariantList &binds)
{
    // RunSQL and RunSQLQuiet share m_q, so each replaces the other's result.
    return runInto(m_q, sql, binds, {OnError::Report, false, true, true});
}

bool SqlExecutor::RunSQLQuiet(const QString &sql, const QVariantList &binds)
{
    return runInto(m_q, sql, binds, {OnError::Status, false, true, true});
}

bool SqlExecutor::RunLookupSQL(const QString &sql, const QVariantList &binds)
{
    return runInto(m_qL, sql, binds, {OnError::Report, false, false, true});
}

bool SqlExecutor::RunSQL2(const QString &sql, const QVariantList &binds)
{
    return runInto(m_q2, sql, binds, {OnError::Info, false, true, true});
}

bool SqlExecutor::RunSQL3(const QString &sql, const QVariantList &binds)
{
    return runInto(m_q3, sql, binds, {OnError::Info, false, true, true});
}

SqlExecutor::Fetch SqlExecutor::fetchInto(QSqlQuery &slot, const QString &sql,
                                          const QVariantList &binds, OnError onError)
{
    if (!runInto(slot, sql, binds, {onError, true, false, false}))
        return Fetch::Failed;
    // Row leaves the slot on the first row for the caller to read; NoRow means an empty result
    // that was read without error.
    if (slot.next())
        return Fetch::Row;
    // A query that cannot be positioned failed after all.
    if (slot.lastError().isValid()) {
        fail(onError, kQueryFailed + QStringLiteral(" : ") + DbError::text(slot.lastError()));
        return Fetch::Failed;
    }
    return Fetch::NoRow;
}

bool SqlExecutor::Exists(const QString &sql, const QVariantList &binds)
{
    // Exists and ExistsQuiet share m_qRapor, and Exists2 has its own slot, so a second check can
    // run while the first result is still being read.
    return fetchInto(m_qRapor, sql, binds, OnError::Report) == Fetch::Row;
}

bool SqlExecutor::Exists2(const QString &sql, const QVariantList &binds)
{
    return fetchInto(m_qRapor2, sql, binds, OnError::Report) == Fetch::Row;
}

bool SqlExecutor::ExistsQuiet(const QString &sql, const QVariantList &binds)
{
    return fetchInto(m_qRapor, sql, binds, OnError::Status) == Fetch::Row;
}

SqlExecutor::Fetch SqlExecutor::ReadProgramDateRow(const QString &sql, const QVariantList &binds)
{
    return fetchInto(m_qRaporTarih, sql, binds, OnError::Report);
}

bool SqlExecutor::OpenNewQuery(std::unique_ptr<SqlCursor> &out, const QString &sql,
                               const QVariantList &binds, TVarneloDB *connection)
{
    TVarneloDB &db = connection ? *connection : m_db;
    auto query = std::make_shared<QSqlQuery>();
    // The statement runs unkept into a fresh query of its own, so the cursor can hold the result
    // as long as it needs.
    const Run run = execute(db, *query, sql, binds, {OnError::Report, true, false, false});
    if (!run.ok) {
        fail(OnError::Report, kQueryFailed + QStringLiteral(" : ") + run.error);
        out.reset();
        return false;
    }
    out = std::make_unique<SqlCursor>(std::move(query), db.dialect().engine());
    // On an empty result, out still holds the cursor while the call returns false.
    return out->next();
}

std::optional<QVariant> SqlExecutor::QueryValue(const QString &sql, const QVariantList &binds,
                                                OnError onError)
{
    Messages::BusyScope busy(m_messages);
    // One value read front to back: the statement stays prepared for the next look-up of the
    // same text (the call path asks its extension's for every call).
    Result<SqlCursor> q = runOn(m_db, sql, binds, {onError, true, false, false, true}, {});
    if (!q) {
        fail(onError, q.error() + QLatin1Char(' ') + sql);
        return std::nullopt;
    }
    SqlCursor &row = q.value();
    // No row and a clean read give an invalid QVariant. This is kept apart from nullopt, which
    // means that the statement or a row read failed.
    if (row.next())
        return row.value(0);
    if (const Status read = row.failure(); !read) {
        fail(onError, read.error() + QLatin1Char(' ') + sql);
        return std::nullopt;
    }
    return QVariant();
}

bool SqlExecutor::Command(const QString &sql, const QVariantList &binds, OnError onError)
{
    QSqlQuery query;
    // A local query holds the command's result, so a command leaves every shared slot untouched.
    const Run run = execute(m_db, query, sql, binds, {onError, false, false, false});
    if (!run.ok)
        fail(onError, run.error + QLatin1Char(' ') + sql);
    else
        m_rowsAffected = query.numRowsAffected();
    return run.ok;
}

QString SqlExecutor::SQLLookup(const QString &sql, const QVariantList &binds)
{
    const Run run = execute(m_db, m_qL, sql, binds, {OnError::Report, true, false, false});
    if (!run.ok) {
        fail(OnError::Report, QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ') + run.error);
        return {};
    }
    // An empty result and a failed read both give an empty text, and only the failure is reported.
    if (!m_qL.next()) {
        if (m_qL.lastError().isValid())
            fail(OnError::Report, QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ')
                                      + DbError::text(m_qL.lastError()));
        return {};
    }
    const QVariant v = m_qL.value(0);
    // A NULL value gives an empty text, the same as no row.
    return v.isNull() ? QString() : v.toString();
}

double SqlExecutor::SQLNumber(const QString &sql, const QVariantList &binds)
{
    const std::optional<QVariant> v = QueryValue(sql, binds, OnError::Info);
    if (!v || !v->isValid() || v->isNull())
        return 0;
    bool ok = false;
    const double number = v->toDouble(&ok);
    return ok ? number : 0;
}
