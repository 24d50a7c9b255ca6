#include "reports/SqlReportRows.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlResult>
#include <QTime>

#include <sqlite3.h>

namespace {

// SQLite keeps days, times and instants as the texts 'YYYY-MM-DD', 'HH:MM:SS' and
// 'YYYY-MM-DD HH:MM:SS'; the server hands back typed values. Turning the texts back into
// dates lets both engines print a report alike. A column's declared type decides; only an
// expression's text is read by its shape. A text column stays text whatever it holds: a
// duration "00:01:30" is no time of day.
QVariant sqliteValue(const QVariant &v, const QByteArray &declared)
{
    if (v.typeId() != QMetaType::QString)
        return v;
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
    m_declared.clear();
    if (m_sqlite) {
        const QVariant handle = m_query.result()->handle();
        sqlite3_stmt *statement = handle.isValid()
                                          && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
                                      ? *static_cast<sqlite3_stmt *const *>(handle.constData())
                                      : nullptr;
        for (int i = 0; i < m_record.count(); ++i) {
            const char *declared = statement ? sqlite3_column_decltype(statement, i) : nullptr;
            m_declared << QByteArray(declared ? declared : "").toLower();
        }
    }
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
    return m_sqlite ? sqliteValue(v, m_declared.value(index)) : v;
}

bool SqlReportRows::isNumeric(int index) const
{
    if (index < 0 || index >= m_record.count())
        return false;
    return numericMeta(m_record.field(index).metaType().id()) || ReportRows::isNumeric(index);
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
    if (declared.startsWith("varchar(") && declared.endsWith(')'))
        return declared.mid(8, declared.size() - 9).toInt();
    return -1;
}
