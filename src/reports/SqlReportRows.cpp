/*
 * Streams a report query's records through a forward-only QSqlQuery, caching column names, a
 * numeric flag per column and the declared types the dialect reports. execute runs the statement
 * and resets the position. next advances and re-reads the columns on the first record. rewind runs
 * the statement anew, since a forward-only cursor cannot go back.
 */
#include "reports/SqlReportRows.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

namespace {

bool numericMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return true;
    default: return false;
    }
}

} // namespace

SqlReportRows::SqlReportRows(const QSqlDatabase &db, QString sql)
    : m_db(db), m_sql(std::move(sql)), m_query(db)
{
    m_dialect = Dialect::forDriver(db.driverName());
}

Result<std::unique_ptr<SqlReportRows>> SqlReportRows::open(
    const QSqlDatabase &db, const QString &sql)
{
    // Built with new because the constructor is private; when the statement fails, the object is
    // dropped and the database's message returned.
    std::unique_ptr<SqlReportRows> rows(new SqlReportRows(db, sql));
    if (Status s = rows->execute(); !s)
        return Result<std::unique_ptr<SqlReportRows>>::failure(s.error());
    return rows;
}

Status SqlReportRows::execute()
{
    m_query = QSqlQuery(m_db);
    m_query.setForwardOnly(true);
    // Row -1 and not at end means nothing has been read yet.
    m_row = -1;
    m_atEnd = false;
    if (!m_query.exec(m_sql)) {
        // Marked at end so next returns false without touching the failed query.
        m_atEnd = true;
        return Status::failure(m_query.lastError().text());
    }
    m_record = m_query.record();
    m_declared = m_dialect->declaredTypes(m_query);
    readColumns();
    return {};
}

void SqlReportRows::readColumns()
{
    m_names.clear();
    m_numeric.clear();
    for (int i = 0; i < m_record.count(); ++i) {
        const QSqlField f = m_record.field(i);
        m_names << f.name();
        m_numeric << numericMeta(f.metaType().id());
    }
}

bool SqlReportRows::next()
{
    if (m_atEnd)
        return false;
    // The row is counted before the step. After the last of three records the row is 3; an empty
    // result leaves it at 0 with atEnd set, which toFirstRecord reads as no records.
    ++m_row;
    if (!m_query.next()) {
        m_atEnd = true;
        return false;
    }
    if (m_row == 0) {
        m_record = m_query.record(); // SQLite knows an expression's type only now
        readColumns();
    }
    return true;
}

Status SqlReportRows::rewind()
{
    return execute();
}

QVariant SqlReportRows::value(int index) const
{
    // Empty for a column out of range or when not on a record; a database NULL also comes back as
    // an empty QVariant.
    if (!onRecord() || index < 0 || index >= m_names.size())
        return {};
    const QVariant v = m_query.value(index);
    if (v.isNull())
        return {};
    return m_dialect->fromResult(v, m_declared.value(index));
}

bool SqlReportRows::isNumericValue(int index, const QVariant &value) const
{
    return m_numeric.value(index) || ReportRows::isNumericValue(index, value);
}

int SqlReportRows::fieldWidth(int index) const
{
    if (index < 0 || index >= m_record.count())
        return -1;
    const QSqlField f = m_record.field(index);
    if (f.metaType().id() != QMetaType::QString)
        return -1;
    if (f.length() > 0)
        return f.length();
    // SQLite tells the width only in the declared type, "varchar(8)".
    const QByteArray declared = m_declared.value(index);
    // Example: "varchar(8)" has ten characters; mid(8, 1) is "8", giving a width of 8.
    if (declared.startsWith("varchar(") && declared.endsWith(')'))
        return declared.mid(8, declared.size() - 9).toInt();
    return -1;
}
