/*
 * Gives template report tests fixed inputs and collected outputs. The engine asks
 * CollectingOutputs for an output per destination. Each Forward keeps its own lines and copies
 * them into the owner's received map when it finishes, counting the finish in finished. lines()
 * reads them afterwards. testContext pins the date, clock, user, locale and headings so report
 * text can be compared exactly.
 */
#pragma once

#include "data/ScriptedUserInterface.h"
#include "reports/LineListOutput.h"
#include "reports/ListReportRows.h"
#include "reports/ReportContext.h"
#include "reports/TemplateEngine.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <functional>
#include <map>
#include <memory>
#include <ostream>

// Outputs that keep their lines, for tests: one LineListOutput per destination asked for.
class CollectingOutputs : public ReportOutputs
{
public:
    std::unique_ptr<ReportOutput> create(ReportDestination destination) override
    {
        // Forward holds a raw pointer back to this object, so the CollectingOutputs must outlive
        // every output it creates.
        auto out = std::make_unique<Forward>(this, destination);
        return out;
    }
    QStringList lines(ReportDestination d) const
    {
        auto it = received.find(d);
        // A destination whose output never finished yields an empty list.
        return it == received.end() ? QStringList() : it->second;
    }
    // Holds the lines of the latest finished output per destination; a second finish replaces
    // them, and finished shows how often that happened.
    std::map<ReportDestination, QStringList> received;
    std::map<ReportDestination, int> finished;

private:
    class Forward : public ReportOutput
    {
    public:
        Forward(CollectingOutputs *owner, ReportDestination d) : m_owner(owner), m_d(d) { }
        void addLine(const QString &line) override { m_lines << line; }
        Status finish(const ReportJob &, ReportRows *) override
        {
            // Lines reach the owner only on finish, so an output that is dropped without finishing
            // leaves nothing behind.
            m_owner->received[m_d] = m_lines;
            ++m_owner->finished[m_d];
            return {};
        }

    private:
        CollectingOutputs *m_owner;
        ReportDestination m_d;
        QStringList m_lines;
    };
};

// A context with the clock, dates and separators pinned.
inline ReportContext testContext(UserInterface *ui)
{
    ReportContext c;
    c.ui = ui;
    c.programDate = QDate(2024, 3, 15);
    // now falls on the day after programDate, so a report that mixes them up prints the wrong
    // date.
    c.now = [] { return QDateTime(QDate(2024, 3, 16), QTime(9, 5, 7)); };
    c.userCode = QStringLiteral("AYSE");
    // The C locale keeps number and date separators the same on every machine.
    c.locale = QLocale::c();
    c.settings.heading = QStringLiteral("OTEL");
    c.settings.title2 = QStringLiteral("Merkez");
    c.programDateLiteral = QStringLiteral("'2024-03-15'");
    return c;
}

inline QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Readable failures: texts as texts, not as bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
