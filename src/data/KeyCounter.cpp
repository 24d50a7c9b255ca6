#include "data/KeyCounter.h"

#include "data/TVarneloDB.h"

#include <QSqlError>
#include <QSqlQuery>

namespace KeyCounter {

namespace {

struct Step
{
    bool ok = false;
    QString error;
    QSqlQuery query;
};

Step run(TVarneloDB &db, const QString &programSql, const QVariantList &binds)
{
    const QString sql = db.dialect().translate(programSql);
    db.willExecute(sql);
    Step s{false, {}, QSqlQuery(db.database())};
    s.query.prepare(sql);
    for (const QVariant &v : binds)
        s.query.addBindValue(db.dialect().toDatabase(v));
    s.ok = s.query.exec();
    if (!s.ok)
        s.error = s.query.lastError().text();
    return s;
}

} // namespace

Result<qint64> next(TVarneloDB &db, const QString &table, const QString &keyField)
{
    if (table.trimmed().isEmpty())
        return Result<qint64>::failure(QStringLiteral("Tablo adı yok"));
    if (Status s = db.open(); !s)
        return Result<qint64>::failure(s.error());

    // Counter rows are matched without regard to letter case, as the server database of
    // old did; new rows are written in upper case so that they meet the key.
    const QString name = table.trimmed();
    for (int attempt = 0; attempt < 10; ++attempt) {
        Step advance = run(db,
                           QStringLiteral("UPDATE [SAYACLAR] SET [SIRANO] = [SIRANO] + 1 "
                                          "WHERE UPPER([TABLENAME]) = UPPER(?) "
                                          "AND [SIRANO] IS NOT NULL RETURNING [SIRANO]"),
                           {name});
        if (!advance.ok)
            return Result<qint64>::failure(advance.error);
        if (advance.query.next())
            return advance.query.value(0).toLongLong() - 1;
        advance.query.finish();

        Step highest = run(db,
                           QStringLiteral("SELECT MAX(%1) FROM %2")
                               .arg(db.dialect().quoteIdentifier(keyField),
                                    db.dialect().quoteIdentifier(name)),
                           {});
        if (!highest.ok)
            return Result<qint64>::failure(highest.error);
        const qint64 first = highest.query.next() && !highest.query.value(0).isNull()
                                 ? highest.query.value(0).toLongLong() + 1
                                 : 1;
        highest.query.finish();

        // A row whose counter was emptied starts again after the table's rows.
        Step repair = run(db,
                          QStringLiteral("UPDATE [SAYACLAR] SET [SIRANO] = ? "
                                         "WHERE UPPER([TABLENAME]) = UPPER(?) "
                                         "AND [SIRANO] IS NULL"),
                          {first + 1, name});
        if (!repair.ok)
            return Result<qint64>::failure(repair.error);
        if (repair.query.numRowsAffected() == 1)
            return first;

        Step create = run(db,
                          QStringLiteral("INSERT INTO [SAYACLAR] ([TABLENAME], [SIRANO]) "
                                         "VALUES (?, ?) ON CONFLICT DO NOTHING"),
                          {name.toUpper(), first + 1});
        if (!create.ok)
            return Result<qint64>::failure(create.error);
        if (create.query.numRowsAffected() == 1)
            return first;
        // Another workstation created or advanced the row meanwhile: take from it.
    }
    return Result<qint64>::failure(QStringLiteral("Sayaç satırı ayrılamadı: ") + name);
}

} // namespace KeyCounter
