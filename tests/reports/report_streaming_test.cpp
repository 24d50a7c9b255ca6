#include "TemplateTestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Calls made up as they are read, never held: `count` records over `extensions` extensions,
// in extension order as the report's query sorts them. Prices are quarters of a lira, so the
// totals are exact.
class GeneratedCalls : public ReportRows
{
public:
    GeneratedCalls(int count, int extensions) : m_count(count), m_extensions(extensions) { }

    bool next() override
    {
        if (m_row >= m_count)
            return false;
        ++m_row;
        return m_row < m_count;
    }
    int row() const override { return m_row; }
    bool atEnd() const override { return m_row >= m_count; }
    Status rewind() override
    {
        ++m_rewinds;
        m_row = -1;
        return {};
    }
    int fieldCount() const override { return 3; }
    QString fieldName(int index) const override
    {
        static const char *const names[] = { "ICHAT", "ARANANNO", "FIYAT" };
        return index >= 0 && index < 3 ? QString::fromLatin1(names[index]) : QString();
    }
    QVariant value(int index) const override
    {
        if (!onRecord())
            return {};
        switch (index) {
        case 0: return QString::number(100 + qint64(m_row) * m_extensions / m_count);
        case 1: return QStringLiteral("0212%1").arg(m_row, 7, 10, QLatin1Char('0'));
        case 2: return 0.25 * (m_row % 8);
        default: return {};
        }
    }

    int rewinds() const { return m_rewinds; }

private:
    int m_count;
    int m_extensions;
    int m_row = -1;
    int m_rewinds = 0;
};

// Counts what it is handed and keeps only the last few lines, where the totals are.
class CountingOutput : public ReportOutput
{
public:
    void addLine(const QString &line) override
    {
        ++lineCount;
        if (line.startsWith(QLatin1String(" Grup : ")))
            ++groupHeaders;
        if (line.startsWith(QLatin1String(" Adet : ")))
            groupCounts << line.mid(8, 6).trimmed().toInt();
        m_tail.push_back(line);
        if (m_tail.size() > 8)
            m_tail.pop_front();
    }
    Status finish(const ReportJob &, ReportRows *) override { return {}; }

    // The line under the grand-total rule.
    QString grandTotal() const
    {
        static const QRegularExpression rule(QStringLiteral("^ =+$"));
        for (size_t i = 0; i + 1 < m_tail.size(); ++i)
            if (rule.match(m_tail[i]).hasMatch())
                return m_tail[i + 1].trimmed();
        return {};
    }
    QStringList tail() const { return QStringList(m_tail.begin(), m_tail.end()); }

    qint64 lineCount = 0;
    int groupHeaders = 0;
    QList<int> groupCounts; // one small number per group
private:
    std::deque<QString> m_tail;
};

// The process's peak resident size so far, in kB; -1 where /proc is not there.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    static const QRegularExpression hwm(
        QStringLiteral("^VmHWM:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

struct StreamCase
{
    int calls;
    int extensions;
    const char *grandTotal;
};

TEST(ReportStreaming, GroupedReportOverAMillionCallsKeepsItsMemoryFlat)
{
    // The small case first: it also warms up whatever the engine allocates once.
    const StreamCase cases[] = {
        { 800, 4, "700.00" },
        { 1000000, 50, "875,000.00" },
    };
    const QStringList layout { "Dahili Aranan Numara     Tutar", "------ -------------- -----",
        "{[^ICHAT][ARANANNO    ][$FIYAT            ]}" };
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.calls);
        ScriptedUserInterface ui;
        ReportContext context = testContext(&ui);
        CollectingOutputs outputs;
        TemplateEngine engine(context, outputs);
        GeneratedCalls calls(c.calls, c.extensions);
        CountingOutput out;
        const ReportJob job { "DAHILI.RPR", ReportDestination::Window, {} };

        const qint64 before = peakResidentKb();
        const ReportResult r = engine.runLines(job.templateName, layout, &calls, &calls, out, job);
        const qint64 after = peakResidentKb();

        ASSERT_TRUE(r.produced) << r.error.toStdString();
        EXPECT_EQ(r.recordCount, c.calls);
        EXPECT_EQ(calls.rewinds(), 0) << "the records are walked once";
        EXPECT_EQ(out.groupHeaders, c.extensions);
        EXPECT_EQ(out.groupCounts, QList<int>(c.extensions, c.calls / c.extensions));
        EXPECT_GT(out.lineCount, c.calls);
        EXPECT_EQ(out.grandTotal(), c.grandTotal) << out.tail().join('\n').toStdString();
        EXPECT_TRUE(out.tail().contains(QString::asprintf(" Listelenen%5d", c.calls)))
            << out.tail().join('\n').toStdString();
        if (before < 0)
            GTEST_SKIP() << "no /proc/self/status";
        // Holding the records or the lines would take well over 100 MB at a million.
        EXPECT_LT(after - before, 64 * 1024) << "peak grew by " << (after - before) << " kB";
    }
}

} // namespace
