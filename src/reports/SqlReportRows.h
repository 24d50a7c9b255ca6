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
    int fieldCount() const override { return int(m_names.size()); }
    QString fieldName(int index) const override { return m_names.value(index); }
    QVariant value(int index) const override;
    bool isNumericValue(int index, const QVariant &value) const override;
    int fieldWidth(int index) const override;

    const QString &sql() const { return m_sql; }

private:
    SqlReportRows(const QSqlDatabase &db, QString sql);
    Status execute();
    // The columns as the record tells them, kept: a report asks about them for every value.
    void readColumns();

    QSqlDatabase m_db;
    QString m_sql;
    QSqlQuery m_query;
    QSqlRecord m_record;
    std::unique_ptr<Dialect> m_dialect;
    // Each column's declared type in lower case where the engine tells it (SQLite).
    QList<QByteArray> m_declared;
    QStringList m_names;
    QList<bool> m_numeric; // by the column's type; a value may still be one by its own
    int m_row = -1;
    bool m_atEnd = false;
};
