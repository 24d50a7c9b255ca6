#pragma once

#include "data/Dialect.h"
#include "data/Result.h"
#include "data/SqlCursor.h"
#include "data/SqliteRows.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

struct RecordChange;

// Where the main connection goes: a SQLite file or a PostgreSQL database.
struct ConnectionSettings
{
    Dialect::Engine engine = Dialect::Engine::Sqlite;
    QString filePath;     // SQLite: the database file
    QString databaseName; // PostgreSQL: the database (the "catalogue")
    QString host;         // PostgreSQL: host name or address
    int port = 5432;
    QString login;
    QString password; // empty: libpq's own PGPASSWORD / ~/.pgpass
    bool newFile = false; // SQLite: an empty file is to become a new database
};

// The program's connection: a QSqlDatabase with the logged-in user and branch that datasets
// stamp into history rows and new records. It reconnects on demand; each connect first runs
// the before-connect handler, which re-reads the database choice.
class TVarneloDB : public QObject
{
    Q_OBJECT
public:
    explicit TVarneloDB(QString connectionName = QStringLiteral("DB"), QObject *parent = nullptr);
    ~TVarneloDB() override;

    QString eUserCode; // the logged-in user while record history is on
    QString eSUBEID;   // the user's branch
    // Record history: while eUserCode is set, every dataset on this connection hands each
    // row it has written or deleted to this hook. A failure is shown; the change stands.
    std::function<Status(const RecordChange &)> recordChangeHook;

    // Returns false when there is no usable database choice.
    void setBeforeConnect(std::function<bool()> handler) { m_beforeConnect = std::move(handler); }
    // Closes the connection and points it at the given database.
    void BuildConnectionString(const ConnectionSettings &settings);
    const ConnectionSettings &settings() const { return m_settings; }
    bool hasSettings() const { return m_hasSettings; }

    // Opens when closed (running the before-connect handler first); a message in the
    // system's words names what went wrong.
    Status open();
    bool isOpen() const;
    void close();

    QSqlDatabase database() const;
    const Dialect &dialect() const { return *m_dialect; }
    const QString &connectionName() const { return m_connectionName; }

    // The SQL trace: when set, every statement is handed to it before it runs.
    void setTrace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }
    void willExecute(const QString &sql) const;

    // The one way a statement reaches the database. Guarantees: a closed connection is
    // opened first; the text is translated to the dialect (unless told otherwise) and traced;
    // every value is bound in the database's form, never written into the text; a statement
    // without values runs unprepared (the server cannot prepare DDL or every text a user
    // writes); a failure, of opening or of the statement, comes back as a message of the
    // system's words with its ErrorKind from the driver's code and is noted (takeFailure).
    // The cursor holds the rows or the affected-row count. Named values (":NAME") bind by name.
    Result<SqlCursor> run(const QString &sql, const QVariantList &binds = {},
                          const RunOptions &how = {});
    Result<SqlCursor> run(const QString &sql, const QList<SqliteRows::Bind> &named,
                          const RunOptions &how = {});

    // Every row of a query at once, with its columns. On a SQLite file the rows are read
    // past the driver (SqliteRows); the server's are copied out before anything else runs,
    // as the server streams a forward-only result that another statement would cut off.
    Status selectAll(const QString &sql, const QList<SqliteRows::Bind> &named,
                     QSqlRecord *columns, QList<QVariantList> &rows);

    // `sql` prepared on this connection and kept while the connection lasts, so that the
    // statements run for every call are parsed once. One still held by a caller is not
    // handed out again (the caller gets a fresh one); a reader finish()es a SELECT before
    // letting go. `ok` is false when the statement cannot be prepared.
    std::shared_ptr<QSqlQuery> prepared(const QString &sql, bool *ok);
    // SELECTs on a SQLite file read past the driver, their statements kept likewise.
    SqliteRows &sqliteRows() { return m_sqliteRows; }

    // How deep the Transaction objects on this connection are nested; 0 outside any.
    int transactionDepth() const { return m_transactionDepth; }
    void setTransactionDepth(int depth) { m_transactionDepth = depth; }
    // The outermost transaction ended: statements may connect again.
    void transactionEnded();

    // While set (by the outermost transaction, Transaction::trustParts), the transactions
    // nested in it are no savepoints: a part that cannot stand is not undone alone but
    // marks the whole transaction to be done again with savepoints (partUndone). Work of
    // many small parts that hardly ever fail saves the server two trips a part.
    bool partsTrusted() const { return m_partsTrusted; }
    void setPartsTrusted(bool trusted);
    void notePartUndone() { m_partUndone = true; }
    bool partUndone() const { return m_partUndone; }
    // Failed statements so far: a trusted part that met one cannot stand on the server,
    // which refuses every statement after a failure until the savepoint it has not got.
    quint64 failureCount() const { return m_failureCount; }

    // A failed statement's error as a status of its kind (DbError). The connection also
    // remembers the weightiest kind met since takeFailure(): parts of a piece of work that
    // report a failure only as false (a telephone command) or whose failure another one
    // hides (the server refuses every statement after the first failure of a transaction)
    // still tell a database that cannot work now from a statement of their own.
    Status failure(const QSqlError &error, const QString &prefix = {});
    ErrorKind kindOf(const QSqlError &error) const;
    void noteFailure(ErrorKind kind);
    ErrorKind takeFailure();

    // How long a statement waits for another connection's lock before it fails as busy;
    // the connection's own wait (10 s) when negative. On SQLite it is the busy timeout; the
    // server's lock wait is set per transaction (Transaction).
    // Returns the wait that was set before.
    int setLockWait(int milliseconds);
    static constexpr int kLockWaitMs = 10000;

    // The file name for a SQLite database; "No Database Selected" when none is set.
    QString AccessDatabaseName() const;
    // The database as the status line names it: the file name or the server database.
    QString databaseLabel() const;

private:
    Result<SqlCursor> runBound(const QString &sql, bool bound, const RunOptions &how,
                               const std::function<void(QSqlQuery &)> &bind);

    QString m_connectionName;
    ConnectionSettings m_settings;
    bool m_hasSettings = false;
    std::unique_ptr<Dialect> m_dialect;
    std::function<bool()> m_beforeConnect;
    std::function<void(const QString &)> m_trace;
    int m_transactionDepth = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;
    SqliteRows m_sqliteRows;
    // The connection closed inside a transaction: until that transaction has ended, no
    // statement may connect again, or it would write outside the transaction.
    bool m_transactionLost = false;
    ErrorKind m_failure = ErrorKind::None;
    quint64 m_failureCount = 0;
    bool m_partsTrusted = false;
    bool m_partUndone = false;
    int m_lockWaitMs = kLockWaitMs;
};
