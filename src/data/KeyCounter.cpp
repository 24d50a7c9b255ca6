#include "data/KeyCounter.h"

#include "data/TVarneloDB.h"

namespace KeyCounter {

Result<qint64> next(TVarneloDB &db, const QString &table, const QString &keyField)
{
    if (table.trimmed().isEmpty())
        return Result<qint64>::failure(QStringLiteral("Tablo adı yok"));
    if (Status s = db.open(); !s)
        return Result<qint64>::failure(s.error(), s.kind());

    // Counter rows are matched without regard to letter case, as the server database of
    // old did; new rows are written in upper case so that they meet the key.
    const QString name = table.trimmed();
    for (int attempt = 0; attempt < 10; ++attempt) {
        Result<SqlCursor> advance
            = db.run(QStringLiteral("UPDATE [SAYACLAR] SET [SIRANO] = [SIRANO] + 1 "
                                    "WHERE UPPER([TABLENAME]) = UPPER(?) "
                                    "AND [SIRANO] IS NOT NULL RETURNING [SIRANO]"),
                {name});
        if (!advance)
            return Result<qint64>::failure(advance.error(), advance.kind());
        if (advance.value().next())
            return advance->value(0).toLongLong() - 1;
        advance.value().finish();

        Result<SqlCursor> highest = db.run(
            QStringLiteral("SELECT MAX(%1) FROM %2")
                .arg(db.dialect().quoteIdentifier(keyField), db.dialect().quoteIdentifier(name)));
        if (!highest)
            return Result<qint64>::failure(highest.error(), highest.kind());
        const qint64 first = highest.value().next() && !highest->value(0).isNull()
            ? highest->value(0).toLongLong() + 1
            : 1;
        highest.value().finish();

        // A row whose counter was emptied starts again after the table's rows.
        Result<SqlCursor> repair = db.run(QStringLiteral("UPDATE [SAYACLAR] SET [SIRANO] = ? "
                                                         "WHERE UPPER([TABLENAME]) = UPPER(?) "
                                                         "AND [SIRANO] IS NULL"),
            {first + 1, name});
        if (!repair)
            return Result<qint64>::failure(repair.error(), repair.kind());
        if (repair->rowsAffected() == 1)
            return first;

        Result<SqlCursor> create
            = db.run(QStringLiteral("INSERT INTO [SAYACLAR] ([TABLENAME], [SIRANO]) "
                                    "VALUES (?, ?) ON CONFLICT DO NOTHING"),
                {name.toUpper(), first + 1});
        if (!create)
            return Result<qint64>::failure(create.error(), create.kind());
        if (create->rowsAffected() == 1)
            return first;
        // Another workstation created or advanced the row meanwhile: take from it.
    }
    return Result<qint64>::failure(QStringLiteral("Sayaç satırı ayrılamadı: ") + name);
}

} // namespace KeyCounter
