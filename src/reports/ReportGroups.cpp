/*
 * Keeps the totals of a grouped text report and renders its group headers, rules, total lines and
 * ending from the detail line template. startRecord clears the per-record values, add feeds a
 * numeric column, and countRecord counts the record at every level. The close calls print each
 * level's totals minus the current record's values and then restart that level from those values.
 * All levels share five vectors, with one entry per column.
 */
#include "reports/ReportGroups.h"

#include "reports/ReportValues.h"

namespace {

const QChar kLineBreak(0x00E9); // "é" splits a detail line in two

QString repeated(QChar c, int n)
{
    return n > 0 ? QString(n, c) : QString();
}

} // namespace

ReportGroups::ReportGroups(
    QString detail, QList<ReportPlaceholder> columns, int braceColumn, const ReportValues &values)
    : m_detail(std::move(detail)),
      m_columns(std::move(columns)),
      m_braceColumn(braceColumn),
      m_values(values)
{
    // Only the first column marked as group key and the first marked as subgroup key are used;
    // later marks are ignored.
    const int n = int(m_columns.size());
    for (int i = 0; i < n; ++i) {
        if (m_columns.at(i).groupKey() && m_groupColumn < 0)
            m_groupColumn = i;
        if (m_columns.at(i).subGroupKey() && m_subGroupColumn < 0)
            m_subGroupColumn = i;
    }
    m_current.fill(0, n);
    m_added.fill(0, n);
    m_running.fill(0, n);
    m_group.fill(0, n);
    m_subGroup.fill(0, n);
}

QStringList ReportGroups::splitAt(const QString &line, qsizetype at)
{
    if (at < 0 || at >= line.size())
        return { line };
    // "abcéde" split at 3 gives "abc" and "de". The character at the split is dropped, and the
    // second part is at most 255 characters.
    return { line.left(at), line.mid(at + 1, 255) };
}

void ReportGroups::startRecord()
{
    m_current.fill(0);
    m_added.fill(0);
}

void ReportGroups::add(int column, double value)
{
    // column must be a valid index, and it is not checked here. The current value is replaced,
    // while every other level adds the value up.
    m_current[column] = value;
    m_added[column] += value;
    m_running[column] += value;
    m_group[column] += value;
    m_subGroup[column] += value;
}

double ReportGroups::current(int column) const
{
    return column >= 0 && column < m_current.size() ? m_current.at(column) : 0;
}

double ReportGroups::levelTotal(int column, const QVector<double> &totals,
    const QVector<double> &minus, int depth) const
{
    const ReportPlaceholder &p = m_columns.at(column);
    const int n = int(m_columns.size());
    // A chain of "&&" columns is followed; one that leads back to itself counts as 0.
    if (p.computed && p.onTotals) {
        if (depth >= n)
            return 0;
        const auto at = [&](int c) {
            return c >= 0 && c < n ? levelTotal(c, totals, minus, depth + 1) : 0.0;
        };
        // For a "&&" column with left 3 and right 2, the result is column 3's level total minus
        // column 2's, counting columns from 1. A reference outside the columns counts as 0, and a
        // chain deeper than the column count stops at 0, which ends any cycle.
        return at(p.leftColumn - 1) - at(p.rightColumn - 1);
    }
    return totals.at(column) - minus.at(column);
}

double ReportGroups::difference(int column, bool subGroupOpening)
{
    const QVector<double> none(m_columns.size(), 0);
    // A subgroup key takes the subgroup totals, or the current record's values when the subgroup
    // opens. Otherwise a group key takes the group totals, else the running totals are used. The
    // result also becomes the column's current value.
    const double shown = hasSubGroupKey()
        ? levelTotal(column, subGroupOpening ? m_added : m_subGroup, none)
        : hasGroupKey() ? levelTotal(column, m_group, none)
                        : levelTotal(column, m_running, none);
    m_current[column] = shown;
    return shown;
}

QString ReportGroups::totalsLine(ReportPlaceholder::Total kind, const QVector<double> &totals,
    const QVector<double> &minus) const
{
    // Totals go to the formatter as they are: it rounds the decimal value, so a total and the
    // one line it sums print alike, negative amounts too.
    QString line = m_detail;
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) {
        const ReportPlaceholder &p = m_columns.at(i);
        QString text;
        if (p.showsTotal(kind))
            text = p.fit(m_values.number(levelTotal(i, totals, minus), p, m_currencyMet),
                p.width, ReportPlaceholder::Align::Right);
        else
            text = QString(p.width, QLatin1Char(' '));
        line.replace(p.start, p.width, text);
    }
    return line;
}

QStringList ReportGroups::closeGroup(bool footer)
{
    QStringList lines;
    if (footer) {
        const qsizetype breakAt = m_detail.indexOf(kLineBreak);
        // With the line break at 40, the rule is a blank, 38 underscores and one more underscore,
        // 40 characters in all. Without a break, its length follows length().
        const int rule = (breakAt >= 0 ? int(breakAt) + 1 : length()) - 3;
        lines << QLatin1Char(' ') + repeated(QLatin1Char('_'), rule) + QLatin1Char('_');
        QString total = totalsLine(ReportPlaceholder::Total::Group, m_group, m_added);
        total
            = QStringLiteral(" Adet : ") + QString::asprintf("%4d", m_groupRecords) + total.mid(12);
        lines << splitAt(total, total.indexOf(kLineBreak));
        lines << QString();
    }
    // The new group starts from the current record's values, which the totals above left out.
    m_group = m_added;
    m_groupRecords = 0;
    return lines;
}

QStringList ReportGroups::openGroup(const QString &value)
{
    const QString header = QStringLiteral(" Grup : ") + value.left(qMax(0, length() - 12));
    return { header, QLatin1Char(' ') + repeated(QLatin1Char('.'), int(header.size()) - 1) };
}

QStringList ReportGroups::closeSubGroup(bool footer)
{
    QStringList lines;
    if (footer) {
        QString rule = QStringLiteral("   ");
        while (rule.size() < length() - 3)
            rule += QLatin1Char('.');
        lines << rule + QLatin1Char('.');
        QString total = totalsLine(ReportPlaceholder::Total::SubGroup, m_subGroup, m_added);
        lines << QStringLiteral("   Adet:") + QString::asprintf("%4d", m_subGroupRecords)
                + total.mid(12);
        lines << QString();
    }
    m_subGroup = m_added;
    m_subGroupRecords = 0;
    return lines;
}

QStringList ReportGroups::openSubGroup(const QString &value)
{
    QString header = QStringLiteral("   Alt Grup : ") + value.left(qMax(0, length() - 12));
    while (header.size() < length() - 1)
        header += QLatin1Char('.');
    return { header };
}

void ReportGroups::countRecord()
{
    ++m_records;
    ++m_groupRecords;
    ++m_subGroupRecords;
}

QStringList ReportGroups::ending(int minimumHeight, const QString &countLabel) const
{
    QStringList lines;
    const qsizetype breakAt = m_detail.indexOf(kLineBreak);
    if (breakAt >= 0) {
        lines << QLatin1Char(' ') + repeated(QLatin1Char('='), int(breakAt) + 1 - 2)
                + QLatin1Char('=');
    } else {
        // Without a line break, the rule is blank up to the brace column, with at least one blank,
        // and it comes to length() - 1 characters.
        QString rule(qMax(1, m_braceColumn), QLatin1Char(' '));
        while (rule.size() < length() - 2)
            rule += QLatin1Char('=');
        lines << rule + QLatin1Char('=');
    }
    const QVector<double> none(m_columns.size(), 0);
    const QString grand = totalsLine(ReportPlaceholder::Total::Grand, m_running, none);
    lines << splitAt(grand, grand.indexOf(kLineBreak));
    for (int i = m_records; i < minimumHeight; ++i)
        lines << QString();
    // Only a null label skips the count block; an empty label that is not null still prints it.
    if (!countLabel.isNull()) {
        lines << QStringLiteral(" ") << QStringLiteral(" _______________")
              << countLabel + QString::asprintf("%5d", m_records);
    }
    return lines;
}
