/*
 * Turns the program's SQL and table definitions into the text and values of SQLite or PostgreSQL.
 * The base class holds the shared parts: bracket and TOP translation, literals, CREATE statements
 * built from TableDef, IndexDef and ViewDef, and two-statement row moves. Each dialect supplies
 * quoting, identity columns and catalogue lookups, and PostgreSQL also overrides null handling,
 * text folding, row moves and timeouts. Values pass through toDatabase on the way in and, for
 * SQLite, through declaredTypes and fromResult on the way out.
 */
#include "data/Dialect.h"

#include "data/SqlLiteral.h"
#include "data/TableColumns.h"
#include "data/TextFold.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

std::unique_ptr<Dialect> Dialect::create(Engine engine)
{
    // Any engine other than Postgres gets the SQLite dialect.
    if (engine == Engine::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

std::unique_ptr<Dialect> Dialect::forDriver(const QString &qtDriverName)
{
    // Only the Qt driver name QPSQL maps to PostgreSQL; every other name, an empty one included,
    // gets SQLite.
    return create(qtDriverName == QLatin1String("QPSQL") ? Engine::Postgres : Engine::Sqlite);
}

QString Dialect::translate(const QString &sql) const
{
    // Makes one pass over the text. Quoted literals are copied untouched, so brackets or TOP
    // inside a string stay as written. Each [name] outside a literal becomes the dialect's quoted
    // identifier: for PostgreSQL, SELECT [Adı] FROM X WHERE A='[b]' becomes SELECT "adı" FROM X
    // WHERE A='[b]'.
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            // Copy the literal through, doubled quotes included.
            const qsizetype j = closingQuoteOf(sql, i);
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            // A '[' with no ']' after it is kept as an ordinary character.
            if (close > i) {
                out += quoteIdentifier(sql.mid(i + 1, close - i - 1));
                i = close;
                continue;
            }
        }
        out += c;
    }

    // TOP is recognised only right after the leading SELECT or SELECT DISTINCT, in any letter
    // case: SELECT TOP 1 KODU FROM DOVIZ; becomes SELECT KODU FROM DOVIZ LIMIT 1.
    static const QRegularExpression top(
        QStringLiteral("^(\\s*SELECT\\s+(?:DISTINCT\\s+)?)TOP\\s+(\\d+)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(out);
    if (m.hasMatch()) {
        const QString limit = m.captured(2);
        out = m.captured(1) + out.mid(m.capturedEnd(0));
        QString tail;
        // Trailing blanks and semicolons are cut first so LIMIT lands inside the statement.
        while (!out.isEmpty() && (out.back().isSpace() || out.back() == QLatin1Char(';')))
            out.chop(1);
        out += QStringLiteral(" LIMIT ") + limit;
    }
    return out;
}

QString Dialect::dateLiteral(const QDate &date) const
{
    // Dates and times are written as quoted ISO texts; an invalid value gives the empty literal
    // ''.
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString Dialect::timeLiteral(const QTime &time) const
{
    return QLatin1Char('\'') + time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
}

QString Dialect::dateTimeLiteral(const QDateTime &dateTime) const
{
    return QLatin1Char('\'') + dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
           + QLatin1Char('\'');
}

QString Dialect::columnSql(const ColumnDef &column, bool isPrimaryKey) const
{
    // An identity column's SQL carries its own key clause, so the primary-key and NOT NULL flags
    // are not added to it.
    if (column.type == ColumnType::Identity)
        return quoteIdentifier(column.name) + QLatin1Char(' ') + identityColumnSql();
    QString sql = quoteIdentifier(column.name) + QLatin1Char(' ') + columnTypeSql(column);
    if (isPrimaryKey)
        sql += QStringLiteral(" NOT NULL PRIMARY KEY");
    else if (column.notNull)
        sql += QStringLiteral(" NOT NULL");
    return sql;
}

QString Dialect::createTableSql(const TableDef &table) const
{
    QStringList cols;
    // The key column is matched by name in any letter case. Identity columns are skipped because
    // they already declare a key, and an empty primaryKey marks no column.
    for (const ColumnDef &c : table.columns)
        cols << columnSql(c, !table.primaryKey.isEmpty() && c.type != ColumnType::Identity
                                 && c.name.compare(table.primaryKey, Qt::CaseInsensitive) == 0);
    return QStringLiteral("CREATE TABLE ") + quoteIdentifier(table.name) + QStringLiteral(" (")
           + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList Dialect::createIndexSql(const TableDef &table) const
{
    QStringList out;
    for (const IndexDef &idx : table.indexes) {
        QStringList cols;
        // A prefix index changes only its first column; later columns are quoted plainly.
        for (const QString &c : idx.columns)
            cols << (idx.prefix && cols.isEmpty() ? prefixIndexColumn(c) : quoteIdentifier(c));
        // A unique two-column index gives CREATE UNIQUE INDEX "name" ON "table" ("a", "b"), with
        // the dialect's quoting.
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(),
                        quoteIdentifier(idx.name), quoteIdentifier(table.name),
                        cols.join(QStringLiteral(", ")));
    }
    return out;
}

QString Dialect::createViewSql(const ViewDef &view) const
{
    // The view's select goes through translate, so its brackets and TOP are rewritten too.
    return QStringLiteral("CREATE VIEW ") + quoteIdentifier(view.name) + QStringLiteral(" AS ")
           + translate(view.select);
}

QString Dialect::concat(const QStringList &parts) const
{
    return parts.join(QStringLiteral(" || "));
}

QString Dialect::ifNull(const QString &expr, const QString &replacement) const
{
    return QStringLiteral("IFNULL(%1, %2)").arg(expr, replacement);
}

QStringList Dialect::moveRowsSql(const QString &from, const QString &to, const QString &columns,
                                 const QString &where, const QString &key) const
{
    // Returns two statements for the caller to run in order: copy the rows matching where into the
    // target, ordered by key, then delete rows with the same condition from the source.
    return {QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 ORDER BY %5")
                .arg(to, columns, from, where, key),
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(from, where)};
}

QString Dialect::statementTimeoutSql(int, bool) const
{
    // The base gives empty text; PostgreSQL overrides it.
    return {};
}

QStringList Dialect::bulkMoveBeginSql(int) const
{
    // Neither bulk-move hook adds statements in the base; SQLite overrides both.
    return {};
}

QStringList Dialect::bulkMoveEndSql(const QString &) const
{
    return {};
}

// --- SQLite ---------------------------------------------------------------------------

QString SqliteDialect::quoteIdentifier(const QString &name) const
{
    // Embedded double quotes are doubled and letter case is kept, so a"b becomes "a""b".
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QVariant SqliteDialect::toDatabase(const QVariant &value) const
{
    // SQLite has no date or boolean type. Dates, times and moments are stored as ISO texts, an
    // invalid one as a null text, and booleans as 1 or 0; other values pass unchanged.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? QVariant(value.toDate().toString("yyyy-MM-dd"))
                                        : QVariant(QMetaType(QMetaType::QString));
    case QMetaType::QTime:
        return value.toTime().isValid() ? QVariant(value.toTime().toString("HH:mm:ss"))
                                        : QVariant(QMetaType(QMetaType::QString));
    case QMetaType::QDateTime:
        return value.toDateTime().isValid()
                   ? QVariant(value.toDateTime().toString("yyyy-MM-dd HH:mm:ss"))
                   : QVariant(QMetaType(QMetaType::QString));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QString Dialect::columnTypeSql(const ColumnDef &column) const
{
    switch (column.type) {
    // Identity maps to INTEGER here because columnSql builds identity columns itself. Text gets
    // its width, so a width of 40 gives VARCHAR(40).
    case ColumnType::Identity:
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::BigInt: return QStringLiteral("BIGINT");
    case ColumnType::Float: return floatTypeSql();
    case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(column.width);
    case ColumnType::Memo: return QStringLiteral("TEXT");
    case ColumnType::Bool: return QStringLiteral("SMALLINT");
    case ColumnType::Date: return QStringLiteral("DATE");
    case ColumnType::Time: return QStringLiteral("TIME");
    case ColumnType::DateTime: return QStringLiteral("TIMESTAMP");
    case ColumnType::Blob: return blobTypeSql();
    }
    // Reached only for a value outside the listed types.
    return QStringLiteral("TEXT");
}

QString SqliteDialect::identityColumnSql() const
{
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

bool SqliteDialect::tableExists(const QSqlDatabase &db, const QString &table) const
{
    QSqlQuery q(db);
    // Names are compared in lower case, and views count as tables.
    q.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name)=lower(?)"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

QStringList SqliteDialect::columnNames(const QSqlDatabase &db, const QString &table) const
{
    QStringList out;
    // An unknown table gives an empty record and so an empty list.
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

QStringList SqliteDialect::bulkMoveBeginSql(int cacheKb) const
{
    // A negative cache_size is a size in kibibytes, so 65536 asks for about 64 MiB during the
    // move.
    return {QStringLiteral("PRAGMA secure_delete=OFF"),
            QStringLiteral("PRAGMA cache_size=-%1").arg(cacheKb)};
}

QStringList SqliteDialect::bulkMoveEndSql(const QString &before) const
{
    // Freed pages are zeroed again on this connection, for the sake of old passwords.
    QStringList out{QStringLiteral("PRAGMA secure_delete=ON")};
    // before is the cache_size to restore; an empty text leaves the move's size in place.
    if (!before.isEmpty())
        out << QStringLiteral("PRAGMA cache_size=") + before;
    return out;
}

QList<ColumnDef> SqliteDialect::tableColumns(const QSqlDatabase &db, const QString &table) const
{
    QList<ColumnDef> out;
    QSqlQuery q(db);
    // The pragma cannot take a bound name; the name is quoted as an identifier.
    if (!q.exec(QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table) + ")"))
        return out;
    // A text column's width comes from the first number in parentheses: VARCHAR(40) gives 40, and
    // TEXT gives 0.
    static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)"));
    while (q.next()) {
        const QString declared = q.value(2).toString();
        ColumnDef c{q.value(1).toString(), TableColumns::typeOf(declared)};
        if (c.type == ColumnType::Text) {
            const QRegularExpressionMatch m = width.match(declared);
            c.width = m.hasMatch() ? m.captured(1).toInt() : 0;
        }
        out << c;
    }
    return out;
}

QList<QByteArray> SqliteDialect::declaredTypes(const QSqlQuery &query) const
{
    QList<QByteArray> out;
    // The raw statement is read from Qt's result handle only when its type name is sqlite3_stmt*;
    // otherwise every column's declared type is empty. Types are lower-cased so DATE and date
    // compare equal.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    sqlite3_stmt *statement = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
                                  ? *static_cast<sqlite3_stmt *const *>(handle.constData())
                                  : nullptr;
    const int columns = query.record().count();
    for (int i = 0; i < columns; ++i) {
        const char *declared = statement ? sqlite3_column_decltype(statement, i) : nullptr;
        out << QByteArray(declared ? declared : "").toLower();
    }
    return out;
}

QVariant SqliteDialect::fromResult(const QVariant &v, const QByteArray &declared) const
{
    // The file keeps 'YYYY-MM-DD', 'HH:MM:SS' and 'YYYY-MM-DD HH:MM:SS'. A column's declared
    // type decides; only an expression's text is read by its shape. A text column stays
    // text whatever it holds: a duration "00:01:30" is no time of day.
    if (v.typeId() != QMetaType::QString)
        return v;
    // A declared varchar holding 00:01:30 stays text, while 2001-02-15 from an expression (no
    // declared type) becomes a date. A value of the right shape with an impossible day, such as
    // 2001-02-30, also stays text.
    const bool dated = declared == "date" || declared == "time" || declared == "timestamp"
                       || declared == "datetime";
    if (!declared.isEmpty() && !dated)
        return v;
    const QString s = v.toString();
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    static const QRegularExpression moment(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}:\\d{2}$"));
    if (s.size() == 10 && day.match(s).hasMatch()) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : v;
    }
    if (s.size() == 8 && time.match(s).hasMatch()) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        return t.isValid() ? QVariant(t) : v;
    }
    if (s.size() == 19 && moment.match(s).hasMatch()) {
        QString iso = s;
        // The space becomes T so the ISO parser accepts the text; a T already there is also
        // allowed by the pattern.
        iso[10] = QLatin1Char('T');
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : v;
    }
    return v;
}

// --- PostgreSQL -----------------------------------------------------------------------

QString PostgresDialect::quoteIdentifier(const QString &name) const
{
    // Identifiers are lower case on the server, so quoted and unquoted spellings meet.
    QString inner = name.toLower();
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QVariant PostgresDialect::toDatabase(const QVariant &value) const
{
    // Booleans become 1 or 0, and valid moments become text without a zone; dates and times pass
    // to the driver unchanged.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
    return value;
}

QString PostgresDialect::identityColumnSql() const
{
    return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

bool PostgresDialect::tableExists(const QSqlDatabase &db, const QString &table) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_name = ?"));
    // The name is lower-cased to match quoteIdentifier's lower-case names, and only the current
    // schema is searched.
    q.addBindValue(table.toLower());
    return q.exec() && q.next();
}

QStringList PostgresDialect::columnNames(const QSqlDatabase &db, const QString &table) const
{
    QStringList out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                             "table_schema = current_schema() AND table_name = ? "
                             "ORDER BY ordinal_position"));
    q.addBindValue(table.toLower());
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}

QString PostgresDialect::ifNull(const QString &expr, const QString &replacement) const
{
    return QStringLiteral("COALESCE(%1, %2)").arg(expr, replacement);
}

QString SqliteDialect::textFold(const QString &expr) const
{
    // The expression is wrapped in the function whose name TextFold gives for SQLite.
    return TextFold::sqliteFunction() + QLatin1Char('(') + expr + QLatin1Char(')');
}

QString PostgresDialect::prefixIndexColumn(const QString &column) const
{
    // Ordered by the characters' codes, whatever the database's collation: LIKE can then
    // read a text's start from it.
    return quoteIdentifier(column) + QStringLiteral(" text_pattern_ops");
}

QString PostgresDialect::textFold(const QString &expr) const
{
    // TRANSLATE replaces each character of TextFold's capitals list with the character at the same
    // place in its smalls list before LOWER runs; the CAST lets non-text columns be folded.
    return QStringLiteral("LOWER(TRANSLATE(CAST(%1 AS TEXT), '%2', '%3'))")
        .arg(expr, TextFold::turkishCapitals(), TextFold::turkishSmalls());
}

// The key is returned with the columns so the insert can order the moved rows by it.
QStringList PostgresDialect::moveRowsSql(const QString &from, const QString &to,
                                         const QString &columns, const QString &where,
                                         const QString &key) const
{
    // The rows deleted are the rows copied, whatever another workstation commits while the
    // statement runs.
    return {QStringLiteral("WITH moved AS (DELETE FROM %1 WHERE %2 RETURNING %3, %4) "
                           "INSERT INTO %5 (%4) SELECT %4 FROM moved ORDER BY %3")
                .arg(from, where, key, columns, to)};
}

QString PostgresDialect::statementTimeoutSql(int milliseconds, bool local) const
{
    // A negative value is clamped to 0, which turns the timeout off; with local set, it lasts only
    // to the end of the current transaction. For example, 5000 with local gives SET LOCAL
    // statement_timeout = 5000.
    return QStringLiteral("SET %1statement_timeout = %2")
        .arg(local ? QStringLiteral("LOCAL ") : QString())
        .arg(qMax(0, milliseconds));
}

QList<ColumnDef> PostgresDialect::tableColumns(const QSqlDatabase &db,
                                               const QString &table) const
{
    QList<ColumnDef> out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length "
                             "FROM information_schema.columns WHERE "
                             "table_schema = current_schema() AND table_name = ? "
                             "ORDER BY ordinal_position"));
    q.addBindValue(table.toLower());
    if (!q.exec())
        return out;
    while (q.next()) {
        // The server returns names in lower case, and they are upper-cased here; a text column's
        // width is character_maximum_length, or 0 when that is null.
        ColumnDef c{q.value(0).toString().toUpper(), TableColumns::typeOf(q.value(1).toString())};
        if (c.type == ColumnType::Text)
            c.width = q.value(2).toInt();
        out << c;
    }
    return out;
}
