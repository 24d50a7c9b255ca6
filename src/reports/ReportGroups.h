#pragma once

#include "reports/ReportPlaceholder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ReportValues;

// The totals of one detail expansion (per column: current value, running, group and
// sub-group totals; record counts) and the lines made from them: group headers and footers,
// the total rule, the grand-total line and the count.
class ReportGroups
{
public:
    // detail is the detail line with "{" and "}" blanked; braceColumn is where "{" stood.
    ReportGroups(QString detail, QList<ReportPlaceholder> columns, int braceColumn,
        const ReportValues &values);

    bool hasGroupKey() const { return m_groupColumn >= 0; }
    bool hasSubGroupKey() const { return m_subGroupColumn >= 0; }

    // Columns are numbered from 0 here.
    void startRecord();
    void add(int column, double value);
    double current(int column) const;
    // A "&&" column: the difference of two columns' totals at the current level. Its totals
    // at every level are worked out from those two columns when a line needs them, never
    // kept, so no record's values reach a footer of a level they do not belong to.
    // subGroupOpening: this record already showed a new sub-group key, so the sub-group it
    // balances holds only this record's values so far.
    double difference(int column, bool subGroupOpening);
    void noteCurrency() { m_currencyMet = true; }

    // A group that closes in the middle of a record leaves that record's values, added so
    // far, to the group that opens.
    QStringList closeGroup(bool footer);
    QStringList openGroup(const QString &value);
    QStringList closeSubGroup(bool footer);
    QStringList openSubGroup(const QString &value);
    void countRecord();

    // After the last record: the total rule, the grand total, blank lines up to the minimum
    // body height, and the count lines when asked for.
    QStringList ending(int minimumHeight, const QString &countLabel) const;

    int recordCount() const { return m_records; }
    int groupCount() const { return m_groupRecords; }
    int subGroupCount() const { return m_subGroupRecords; }

    // The text before and after position at (up to 255 characters) as two lines.
    static QStringList splitAt(const QString &line, qsizetype at);

private:
    QString totalsLine(ReportPlaceholder::Total kind, const QVector<double> &totals,
        const QVector<double> &minus) const;
    // A column's total at one level: totals less minus, or for a "&&" column the
    // difference of its two columns' such totals.
    double levelTotal(int column, const QVector<double> &totals, const QVector<double> &minus,
        int depth = 0) const;
    int length() const { return int(m_detail.size()); }

    QString m_detail;
    QList<ReportPlaceholder> m_columns;
    int m_braceColumn;
    const ReportValues &m_values;
    int m_groupColumn = -1;
    int m_subGroupColumn = -1;
    bool m_currencyMet = false;

    QVector<double> m_current;
    QVector<double> m_added; // this record's contributions so far
    QVector<double> m_running;
    QVector<double> m_group;
    QVector<double> m_subGroup;
    int m_records = 0;
    int m_groupRecords = 0;
    int m_subGroupRecords = 0;
};
