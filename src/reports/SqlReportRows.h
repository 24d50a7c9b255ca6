#pragma once

#include "data/Dialect.h"
#include "reports/ReportRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

// The records of a report query, streamed from the database with a forward-only cursor.
// The statement runs as given: a report definition's SQL is its author's and is not quoted.
class SqlReportRows : public ReportRows
{
public:
    // Runs the statement; the failure carries the database's message.
    static Result<std::unique_ptr<SqlReportRows>> open(const QSqlDatabase &db, const QString &sql);

    bool next() override;
    int row() const override { return m_row; }
    bool atEnd() const override { return m_atEnd; }
    Status rewind() override;
    int fieldCount() const override { return int(m_record.count()); }
    QString fieldName(int index) const override { return m_record.fieldName(index); }
    QVariant value(int index) const override;
    bool isNumeric(int index) const override;
    int fieldWidth(int index) const override;

    const QString &sql() const { return m_sql; }

private:
    SqlReportRows(const QSqlDatabase &db, QString sql);
    Status execute();

    QSqlDatabase m_db;
    QString m_sql;
    QSqlQuery m_query;
    QSqlRecord m_record;
    std::unique_ptr<Dialect> m_dialect;
    // Each column's declared type in lower case where the engine tells it (SQLite).
    QList<QByteArray> m_declared;
    int m_row = -1;
    bool m_atEnd = false;
};
