#include "reports/SqlReportRows.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QTime>

namespace {

// SQLite keeps days, times and instants as the texts 'YYYY-MM-DD', 'HH:MM:SS' and
// 'YYYY-MM-DD HH:MM:SS'; the server hands back typed values. Turning the texts back into
// dates lets both engines print a report alike.
QVariant sqliteValue(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString)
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
        iso[10] = QLatin1Char('T');
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : v;
    }
    return v;
}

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
    m_sqlite = db.driverName() == QLatin1String("QSQLITE");
}

Result<std::unique_ptr<SqlReportRows>> SqlReportRows::open(
    const QSqlDatabase &db, const QString &sql)
{
    std::unique_ptr<SqlReportRows> rows(new SqlReportRows(db, sql));
    if (Status s = rows->execute(); !s)
        return Result<std::unique_ptr<SqlReportRows>>::failure(s.error());
    return rows;
}

Status SqlReportRows::execute()
{
    m_query = QSqlQuery(m_db);
    m_query.setForwardOnly(true);
    m_row = -1;
    m_atEnd = false;
    if (!m_query.exec(m_sql)) {
        m_atEnd = true;
        return Status::failure(m_query.lastError().text());
    }
    m_record = m_query.record();
    return {};
}

bool SqlReportRows::next()
{
    if (m_atEnd)
        return false;
    ++m_row;
    if (!m_query.next()) {
        m_atEnd = true;
        return false;
    }
    if (m_row == 0)
        m_record = m_query.record(); // SQLite knows an expression's type only now
    return true;
}

Status SqlReportRows::rewind()
{
    return execute();
}

QVariant SqlReportRows::value(int index) const
{
    if (!onRecord() || index < 0 || index >= m_record.count())
        return {};
    const QVariant v = m_query.value(index);
    if (v.isNull())
        return {};
    return m_sqlite ? sqliteValue(v) : v;
}

bool SqlReportRows::isNumeric(int index) const
{
    if (index < 0 || index >= m_record.count())
        return false;
    return numericMeta(m_record.field(index).metaType().id()) || ReportRows::isNumeric(index);
}
