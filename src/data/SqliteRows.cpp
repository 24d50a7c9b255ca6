/*
 * Reads SELECT results straight from the SQLite library that lies under the Qt driver's
 * connection. select() finds the library connection through the driver handle and takes a kept or
 * newly prepared statement from statement(). It then binds the named values and steps through the
 * rows, turning each column into a variant, and describes the columns when asked. Kept statements
 * belong to one connection, and a different connection or a full set of 64 finalizes them all.
 * Each use leaves the statement reset.
 */
#include "data/SqliteRows.h"

#include "data/DbError.h"
#include "data/SqliteConnection.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {

// The kind the driver names for a column: its declared type, else the kind of the first
// row's value, else none.
QMetaType columnKind(sqlite3_stmt *statement, int column, bool onRow)
{
    // A declared type wins. It is matched as a whole lowercased name, so "varchar(20)" or "text"
    // falls through to QString, while any "numeric…" spelling counts as double.
    if (const char *declared = sqlite3_column_decltype(statement, column); declared && *declared) {
        const QByteArray type = QByteArray(declared).toLower();
        if (type == "integer" || type == "int")
            return QMetaType::fromType<int>();
        if (type == "double" || type == "float" || type == "real" || type.startsWith("numeric"))
            return QMetaType::fromType<double>();
        if (type == "blob")
            return QMetaType::fromType<QByteArray>();
        if (type == "boolean" || type == "bool")
            return QMetaType::fromType<bool>();
        return QMetaType::fromType<QString>();
    }
    // With no declared type, as for an expression column, only a current row can tell the kind;
    // without a row the kind stays unknown.
    switch (onRow ? sqlite3_column_type(statement, column) : SQLITE_NULL) {
    case SQLITE_INTEGER: return QMetaType::fromType<int>();
    case SQLITE_FLOAT: return QMetaType::fromType<double>();
    case SQLITE_BLOB: return QMetaType::fromType<QByteArray>();
    case SQLITE_TEXT: return QMetaType::fromType<QString>();
    default: return QMetaType();
    }
}

QVariant valueAt(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    // Integers always come as 64-bit values, whatever kind columnKind names for the column.
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, column)));
    }
    default: {
        // The byte count is read after the text, so it counts the UTF-8 form just produced.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        // An empty text is a text, not a missing value.
        return QVariant(size == 0 ? QStringLiteral("") : QString::fromUtf8(text, size));
    }
    }
}

int bindValue(sqlite3_stmt *statement, int at, const QVariant &value)
{
    // A null is bound as SQL NULL before its type is looked at, so a null integer variant does not
    // bind 0.
    if (value.isNull())
        return sqlite3_bind_null(statement, at);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        // SQLITE_TRANSIENT makes the library copy the bytes, because the local array is gone when
        // the function returns.
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, at, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    // Booleans bind as the integers 0 or 1.
    case QMetaType::ULongLong: return sqlite3_bind_int64(statement, at, value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double: return sqlite3_bind_double(statement, at, value.toDouble());
    // Any other kind binds as its string form in UTF-8.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, at, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT);
    }
    }
}

Status failureOf(sqlite3 *db)
{
    return Status::failure(QString::fromUtf8(sqlite3_errmsg(db)),
                           DbError::ofSqlite(sqlite3_extended_errcode(db)));
}

} // namespace

SqliteRows::~SqliteRows()
{
    clear();
}

void SqliteRows::clear()
{
    for (sqlite3_stmt *statement : std::as_const(m_kept))
        sqlite3_finalize(statement);
    m_kept.clear();
    // Forgetting the owner lets the next statement() call adopt whichever connection it is given.
    m_owner = nullptr;
}

sqlite3_stmt *SqliteRows::statement(sqlite3 *db, const QString &sql, QString *error)
{
    // Enough for the lists of the screens open at once; more only starts the set again.
    constexpr qsizetype kKept = 64;
    // Statements prepared on one connection cannot run on another, so a new connection drops the
    // whole set.
    if (db != m_owner)
        clear();
    m_owner = db;
    // The set is keyed by the exact text, so a statement that differs only in spacing is prepared
    // again.
    if (sqlite3_stmt *kept = m_kept.value(sql))
        return kept;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *made = nullptr;
    const char *tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells the library that the statement will be reused many times.
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &made, &tail)
        != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // Finalizing a null statement is a no-op in SQLite, so this holds whether or not one was
        // made.
        sqlite3_finalize(made);
        return nullptr;
    }
    // Anything but whitespace after the first statement would leave the rest unrun, so the whole
    // text is refused.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty()) {
        sqlite3_finalize(made);
        *error = QStringLiteral("Unable to execute multiple statements at a time");
        return nullptr;
    }
    // Text that holds no statement prepares with SQLITE_OK but yields no statement.
    if (!made) { // nothing but spaces or a comment
        *error = QStringLiteral("Sorgu boş: ") + sql;
        return nullptr;
    }
    // At 64 kept statements the whole set is finalized. The owner is then set again, because
    // clear() forgets it.
    if (m_kept.size() >= kKept) {
        clear();
        m_owner = db;
    }
    m_kept.insert(sql, made);
    return made;
}

sqlite3 *sqliteConnectionOf(const QSqlDatabase &db)
{
    // The driver handle is a variant whose type name tells the kind of native connection; only
    // "sqlite3*" holds the library's own connection.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so its data is read as a pointer to that pointer.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

Status SqliteRows::select(const QSqlDatabase &db, const QString &sql, const QList<Bind> &binds,
                          QSqlRecord *columns, QList<QVariantList> &rows)
{
    sqlite3 *connection = sqliteConnectionOf(db);
    if (!connection)
        return Status::failure(QStringLiteral("Veritabanı bağlantısı yok"));

    QString error;
    sqlite3_stmt *statement = this->statement(connection, sql, &error);
    if (!statement)
        return Status::failure(error, DbError::ofSqlite(sqlite3_extended_errcode(connection)));
    // A kept statement is left reset whatever happens, so that it holds no read lock.
    struct Reset
    {
        sqlite3_stmt *statement;
        ~Reset() { sqlite3_reset(statement); }
    } reset{statement};

    // Values left from the statement's previous use are cleared, so a placeholder with no bind
    // reads NULL rather than an old value.
    sqlite3_clear_bindings(statement);
    for (const Bind &bind : binds) {
        const QByteArray name = bind.first.toUtf8();
        // Names are looked up as spelled, colon included. A name the statement lacks gets index 0
        // and is skipped.
        const int at = sqlite3_bind_parameter_index(statement, name.constData());
        if (at > 0 && bindValue(statement, at, bind.second) != SQLITE_OK)
            return failureOf(connection);
    }

    int step = sqlite3_step(statement);
    // Read after the first step: a table changed since the statement was kept has its new
    // columns only once the library has prepared the statement again.
    const int count = sqlite3_column_count(statement);
    if (columns) {
        QSqlRecord record;
        for (int i = 0; i < count; ++i) {
            QString name = QString::fromUtf8(sqlite3_column_name(statement, i));
            // Double-quote marks are removed from the column's name.
            name.remove(QLatin1Char('"'));
            record.append(QSqlField(name, columnKind(statement, i, step == SQLITE_ROW)));
        }
        *columns = record;
    }
    // Each value is copied into a variant while the statement still stands on its row.
    for (; step == SQLITE_ROW; step = sqlite3_step(statement)) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row.append(valueAt(statement, i));
        rows.append(std::move(row));
    }
    // Any end other than SQLITE_DONE is a failure, even after some rows were already appended to
    // `rows`.
    if (step != SQLITE_DONE)
        return failureOf(connection);
    return {};
}
