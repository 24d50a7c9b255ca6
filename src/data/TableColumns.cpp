/*
 * Maps declared SQL column types to the program's column kinds and reads a table's columns through
 * the connection's dialect. EnsureTableColumns uses these to bring a dataset's table up to its
 * field list. It opens the dataset's connection and creates the table when it is missing; on a
 * file database it asks the person first. It then adds each absent column with its own ALTER TABLE
 * and finally opens the dataset. Columns already in the table are compared by name only and are
 * never changed or dropped.
 */
#include "data/TableColumns.h"

#include "data/Dialect.h"
#include "data/SqlComposer.h"
#include "data/TDDSet.h"
#include "data/TVarneloDB.h"
#include "data/UserInterface.h"

#include <QSqlDatabase>

namespace TableColumns {

// The order of the tests decides overlapping names. "char" comes first, so "VARCHAR(20)" and
// "character varying" are Text. "bigint" is tested before "int", so "BIGINT" is BigInt and
// "INTEGER" is Integer. "datetime" and "timestamp" are tested before the "date" and "time"
// prefixes, so "DATETIME" is DateTime and not Date. Any type matched by none of the tests is read
// as Memo.
ColumnType typeOf(const QString &declaredType)
{
    // Trimmed and lowered so that " Integer " and "INTEGER" fall into the same case.
    const QString t = declaredType.trimmed().toLower();
    if (t.contains(QLatin1String("char")))
        return ColumnType::Text;
    if (t == QLatin1String("text") || t.contains(QLatin1String("clob")))
        return ColumnType::Memo;
    if (t.contains(QLatin1String("bigint")) || t == QLatin1String("int8"))
        return ColumnType::BigInt;
    if (t.contains(QLatin1String("int")))
        return ColumnType::Integer;
    if (t.contains(QLatin1String("double")) || t.contains(QLatin1String("float"))
        || t.contains(QLatin1String("real")) || t.contains(QLatin1String("numeric"))
        || t.contains(QLatin1String("decimal")))
        return ColumnType::Float;
    if (t.contains(QLatin1String("timestamp")) || t.contains(QLatin1String("datetime")))
        return ColumnType::DateTime;
    if (t.startsWith(QLatin1String("date")))
        return ColumnType::Date;
    if (t.startsWith(QLatin1String("time")))
        return ColumnType::Time;
    if (t.contains(QLatin1String("bool")) || t == QLatin1String("bit"))
        return ColumnType::Bool;
    if (t.contains(QLatin1String("blob")) || t == QLatin1String("bytea"))
        return ColumnType::Blob;
    return ColumnType::Memo;
}

// Passes straight to the dialect, which knows how its engine lists a table's columns.
QList<ColumnDef> read(const QSqlDatabase &db, const Dialect &dialect, const QString &table)
{
    return dialect.tableColumns(db, table);
}

} // namespace TableColumns

namespace {

// Status::of reduces the run's result to success or the error it reported.
Status execute(TVarneloDB &db, const QString &sql)
{
    // Composed with the dialect already; without values it runs unprepared, as DDL must.
    return Status::of(db.run(sql, QVariantList(), {false, true, true}));
}

// The one-column table the server database of old created for a missing table.
Status createTable(TVarneloDB &db, const QString &table)
{
    // The key is named after the table. For table ROOMS the statement declares column ROOMSID
    // under constraint PK_ROOMS, with every identifier quoted by the dialect.
    const Dialect &d = db.dialect();
    const ColumnDef key{table + QStringLiteral("ID"), ColumnType::Integer, 0, true};
    return execute(db, QStringLiteral("CREATE TABLE %1 (%2, CONSTRAINT %3 PRIMARY KEY (%4))")
                           .arg(d.quoteIdentifier(table), d.columnSql(key, false),
                                d.quoteIdentifier(QStringLiteral("PK_") + table),
                                d.quoteIdentifier(key.name)));
}

} // namespace

Status EnsureTableColumns(TDDSet &dataset)
{
    TVarneloDB *db = dataset.connection();
    if (!db)
        return Status::failure(QStringLiteral("Veritabanı bağlantısı yok"));
    // The connection must be open before the dialect can query the schema; an open failure is
    // returned unchanged.
    if (Status s = db->open(); !s)
        return s;
    const QString table = dataset.eTableName.trimmed();
    // Declared definitions win. Only when there are none are the fields of the dataset's last open
    // used, carrying just name, kind and width.
    QList<ColumnDef> wanted = dataset.FieldDefs();
    if (wanted.isEmpty())
        for (const TDDField &f : dataset.Fields())
            wanted << ColumnDef{f.name, f.type, f.width};
    // With no table name or no fields there is nothing to compare, so the dataset is only opened.
    if (table.isEmpty() || wanted.isEmpty())
        return dataset.Open();

    const Dialect &d = db->dialect();
    UserInterface *ui = dataset.userInterface();
    if (!d.tableExists(db->database(), table)) {
        // The server creates the table at once; on the file database the person is asked.
        if (!d.isServer()) {
            // A statement composed for the bare table is run only to fail: the engine's error text
            // is shown under the question.
            SqlComposer::Parts scratch;
            scratch.table = table;
            const QString statement = SqlComposer::compose(scratch);
            // Run only for the database's own words.
            const Result<SqlCursor> words = db->run(statement);
            const QString question = statement
                                     + QStringLiteral(" : Belirtilen Table Yok Yaratılsın mı ?")
                                     + QLatin1Char('\n') + words.error();
            // Without a user interface the question counts as No, and the missing table is
            // reported as a failure.
            if (!ui || !ui->askYesNo(question))
                return Status::failure(QStringLiteral("Tablo yok: ") + table);
        }
        if (Status s = createTable(*db, table); !s)
            return s;
    }

    // The existing names are read once, before any column is added.
    const QStringList have = d.columnNames(db->database(), table);
    for (const ColumnDef &field : wanted) {
        if (have.contains(field.name, Qt::CaseInsensitive))
            continue;
        // A text column without a width cannot be declared, so it is skipped with a warning and
        // does not fail the call.
        if (field.type == ColumnType::Text && field.width <= 0) {
            if (ui)
                ui->showWarning(QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :")
                                + field.name);
            continue;
        }
        // An added column holds no values yet, so it cannot be NOT NULL; an auto-increment
        // field becomes a plain integer column.
        ColumnDef column = field;
        column.notNull = false;
        if (column.type == ColumnType::Identity)
            column.type = ColumnType::Integer;
        const QString sql = QStringLiteral("ALTER TABLE %1 ADD %2")
                                .arg(d.quoteIdentifier(table), d.columnSql(column, false));
        // The first failing ALTER ends the call with the field's name. Columns added before it are
        // not taken back here.
        if (Status s = execute(*db, sql); !s)
            return Status::failure(QStringLiteral("Alan eklenemedi (%1): %2")
                                       .arg(field.name, s.error()));
    }
    // Reached only after every wanted column was found or added, or skipped with a warning.
    return dataset.Open();
}
