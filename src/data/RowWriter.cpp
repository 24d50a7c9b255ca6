/*
 * Builds and runs the INSERT, UPDATE and DELETE for one dataset row, binding every value as a
 * parameter and quoting identifiers through the dialect. Update and remove share whereOf, which
 * finds the row by its key columns' old values or, when there is no key, by all non-blob old
 * values narrowed to a single row by the engine's row address. A failed statement returns its
 * error, and an update or delete that touches no row reports the missing-row message.
 */
#include "data/RowWriter.h"

#include "data/RecordChange.h"
#include "data/TVarneloDB.h"


namespace RowWriter {

namespace {

const QString kRowMissing = QStringLiteral(
    "Kayıt bulunamadı; başka bir kullanıcı değiştirmiş ya da silmiş olabilir.");

QString q(TVarneloDB &db, const QString &name)
{
    return db.dialect().quoteIdentifier(name);
}

// The text is composed with the dialect's own quoting already.
Result<SqlCursor> run(TVarneloDB &db, const QString &sql, const QVariantList &binds)
{
    return db.run(sql, binds, {false, true, true});
}

// The condition that finds the row as it was read.
QString whereOf(TVarneloDB &db, const Row &row, QVariantList &binds)
{
    const bool byKey = !row.keyFields.isEmpty();
    QStringList parts;
    for (int i = 0; i < row.fields.size(); ++i) {
        const TDDField &f = row.fields.at(i);
        // With a key only key columns are compared, matched by name ignoring case; without one,
        // every column except blobs is compared.
        if (byKey ? !row.keyFields.contains(f.name, Qt::CaseInsensitive) : f.isBlob())
            continue;
        const QVariant &old = row.oldValues.at(i);
        // A null old value never matches "=", so it becomes IS NULL and adds no bind, which keeps
        // the binds in step with the ? marks.
        if (old.isNull()) {
            parts << q(db, f.name) + QStringLiteral(" IS NULL");
        } else {
            parts << q(db, f.name) + QStringLiteral(" = ?");
            binds << old;
        }
    }
    // When no column is compared the condition is 1=1; in keyless mode the LIMIT 1 subquery still
    // picks a single row.
    const QString condition = parts.isEmpty() ? QStringLiteral("1=1")
                                              : parts.join(QStringLiteral(" AND "));
    if (byKey)
        return condition;
    // Without a key, identical rows are told apart by the engine's own row address, so
    // exactly one of them is changed.
    const QString address = db.dialect().rowAddress();
    // For example: <address> IN (SELECT <address> FROM "T" WHERE "A" = ? LIMIT 1).
    return QStringLiteral("%1 IN (SELECT %1 FROM %2 WHERE %3 LIMIT 1)")
        .arg(address, q(db, row.table), condition);
}

} // namespace

Result<QVariant> insert(TVarneloDB &db, const Row &row)
{
    QStringList columns;
    QStringList marks;
    QVariantList binds;
    QString identity;
    for (int i = 0; i < row.fields.size(); ++i) {
        const TDDField &f = row.fields.at(i);
        // The first Identity column is remembered even if it is given a value, so that the value
        // stored is read back through RETURNING.
        if (f.type == ColumnType::Identity && identity.isEmpty())
            identity = f.name;
        if (row.newValues.at(i).isNull())
            continue; // the column's default applies
        columns << q(db, f.name);
        marks << QStringLiteral("?");
        binds << row.newValues.at(i);
    }
    QString sql = QStringLiteral("INSERT INTO ") + q(db, row.table);
    // When every new value is null no column is listed, so the row is inserted with defaults only.
    if (columns.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (%1) VALUES (%2)")
                   .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!identity.isEmpty())
        sql += QStringLiteral(" RETURNING ") + q(db, identity);
    Result<SqlCursor> done = run(db, sql, binds);
    if (!done)
        return Result<QVariant>::failure(done.error(), done.kind());
    QVariant given;
    // The result stays null when there is no identity column or no row comes back.
    if (!identity.isEmpty() && done.value().next())
        given = done->value(0);
    return given;
}

Status update(TVarneloDB &db, const Row &row)
{
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < row.fields.size(); ++i) {
        const RecordChange::Field change{row.fields.at(i).name, row.fields.at(i).type,
                                         row.oldValues.at(i), row.newValues.at(i)};
        // Old and new values are compared through RecordChange::Field, so only changed fields get
        // a SET.
        if (!change.changed())
            continue;
        sets << q(db, change.name) + QStringLiteral(" = ?");
        binds << change.newValue;
    }
    // Nothing changed: no statement is sent and success is returned.
    if (sets.isEmpty())
        return {};
    // The SET binds are already in the list, so the condition's binds are appended after them, in
    // the same order as the ? marks in the text.
    const QString where = whereOf(db, row, binds);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(q(db, row.table), sets.join(QStringLiteral(", ")), where);
    const Result<SqlCursor> done = run(db, sql, binds);
    if (!done)
        return Status::of(done);
    // No row matched the old values, so the row has been changed or removed since it was read.
    if (done->rowsAffected() == 0)
        return Status::failure(kRowMissing);
    return {};
}

Status remove(TVarneloDB &db, const Row &row)
{
    QVariantList binds;
    const QString where = whereOf(db, row, binds);
    const Result<SqlCursor> done =
        run(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(db, row.table), where), binds);
    if (!done)
        return Status::of(done);
    if (done->rowsAffected() == 0)
        return Status::failure(kRowMissing);
    return {};
}

} // namespace RowWriter
