#pragma once

#include "data/SqlCursor.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class ErrorReporter;
class Messages;
class ParamStore;
class TVarneloDB;

// The shared statement executors. Each runs one statement (translated to the connection's
// dialect, outside values bound) into its own shared query, reports a failure in its own
// way and answers empty or false: none of them raises. A caller copies what it needs from
// a shared query before another routine reuses it.
class SqlExecutor
{
public:
    enum class Fetch { Row, NoRow, Failed };
    enum class OnError { Report, Status, Info, Ignore };

    SqlExecutor(TVarneloDB &db, ParamStore &params, Messages &messages,
                ErrorReporter &errors);

    // A statement is a query when SELECT starts within its first three characters;
    // anything else (WITH, a leading comment) runs as a command.
    static bool isQuery(const QString &sql);

    // Called with every command the Run… routines execute while set (report mode).
    void setStatementJournal(std::function<void(const QString &)> journal);

    // Queries are opened into the named shared query, before their first row; commands
    // keep their affected-row count. True when the statement ran.
    bool RunSQL(const QString &sql, const QVariantList &binds = {});
    bool RunSQLQuiet(const QString &sql, const QVariantList &binds = {});
    bool RunLookupSQL(const QString &sql, const QVariantList &binds = {});
    bool RunSQL2(const QString &sql, const QVariantList &binds = {});
    bool RunSQL3(const QString &sql, const QVariantList &binds = {});

    // True when the query returned a row; the query stays on that row.
    bool Exists(const QString &sql, const QVariantList &binds = {});
    bool Exists2(const QString &sql, const QVariantList &binds = {});
    bool ExistsQuiet(const QString &sql, const QVariantList &binds = {});
    // Tells a failed read from an empty one, which the program date must not confuse.
    Fetch ReadProgramDateRow(const QString &sql, const QVariantList &binds = {});

    // A query of the caller's own on the given connection (the main one when null),
    // positioned on its first row; true when there is one.
    bool OpenNewQuery(std::unique_ptr<SqlCursor> &out, const QString &sql,
                      const QVariantList &binds = {}, TVarneloDB *connection = nullptr);

    // The first column of the first row: empty text / 0 when there is no row or NULL.
    QString SQLLookup(const QString &sql, const QVariantList &binds = {});
    double SQLNumber(const QString &sql, const QVariantList &binds = {});
    // The same on a private query: nullopt when it failed, an invalid value for no row.
    std::optional<QVariant> QueryValue(const QString &sql, const QVariantList &binds,
                                       OnError onError);

    // A command on a private query, outside the journal; true when it ran.
    bool Command(const QString &sql, const QVariantList &binds, OnError onError);

    QSqlQuery &q() { return m_q; }
    QSqlQuery &q2() { return m_q2; }
    QSqlQuery &q3() { return m_q3; }
    QSqlQuery &qL() { return m_qL; }
    QSqlQuery &qRapor() { return m_qRapor; }
    QSqlQuery &qRapor2() { return m_qRapor2; }
    QSqlQuery &qRaporTarih() { return m_qRaporTarih; }
    int rowsAffected() const { return m_rowsAffected; }

    // Drops every shared query, so the connection can be rebuilt.
    void releaseQueries();

    // The reports' statement timeout ("Raporlar"/"Zaman Asimi Suresi") on the server
    // connection, for a report query run outside these slots.
    void applyTimeout(TVarneloDB &db);

private:
    struct Run
    {
        bool ok = false;
        bool isQuery = false;
        QString error;
    };
    struct Options
    {
        OnError onError = OnError::Report;
        bool forceQuery = false;
        bool timeout = false;
        bool journal = false;
        bool forwardOnly = false;
    };

    // Opens the connection, applies the options and runs the statement `how` says.
    Result<SqlCursor> runOn(TVarneloDB &db, const QString &sql, const QVariantList &binds,
                            const Options &options, const RunOptions &how);
    Run execute(TVarneloDB &db, QSqlQuery &into, const QString &sql, const QVariantList &binds,
                const Options &options);
    bool runInto(QSqlQuery &slot, const QString &sql, const QVariantList &binds,
                 const Options &options);
    Fetch fetchInto(QSqlQuery &slot, const QString &sql, const QVariantList &binds,
                    OnError onError);
    void fail(OnError onError, const QString &text);

    TVarneloDB &m_db;
    ParamStore &m_params;
    Messages &m_messages;
    ErrorReporter &m_errors;
    std::function<void(const QString &)> m_journal;

    QSqlQuery m_q;
    QSqlQuery m_q2;
    QSqlQuery m_q3;
    QSqlQuery m_qL;
    QSqlQuery m_qRapor;
    QSqlQuery m_qRapor2;
    QSqlQuery m_qRaporTarih;
    int m_rowsAffected = -1;

    // The server connection the timeout was last set on, and the value.
    const void *m_timeoutHandle = nullptr;
    int m_timeoutSeconds = -1;
};
