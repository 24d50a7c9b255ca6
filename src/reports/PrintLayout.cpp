/*
 * Lays report lines out as printed pages. pages walks the lines and learns the two heading lines
 * from the first underline. From then on it closes a page every page-length lines with a blank, a
 * rule and the page number, and opens the next page with three blanks and the repeated headings.
 */
#include "reports/PrintLayout.h"

#include <algorithm>

namespace {

const QString kFooterRule = QStringLiteral(" ___________");

QString footer(int lineIndex, int pageLength)
{
    // Example with a page length of 72: footer(72, 72) gives page 1 and footer(144, 72) gives page
    // 2.
    return QStringLiteral(" Sayfa : %1").arg((lineIndex - 1) / pageLength + 1);
}

} // namespace

int PrintLayout::reportWidth(const QStringList &lines)
{
    int width = 0;
    for (int i = 0; i < std::min<qsizetype>(16, lines.size()); ++i)
        width = std::max(width, int(lines[i].size()));
    return width;
}

int PrintLayout::pageLength(int linesPerPage, bool landscape)
{
    // Example: 75 lines stay 75 in portrait; in landscape 75 * 210 / 297 gives 53 in integer
    // division.
    const int p = landscape ? linesPerPage * 210 / 297 : linesPerPage;
    return p > 3 ? p : 0;
}

bool PrintLayout::isHeadingUnderline(const QString &line)
{
    if (!line.contains(QLatin1Char(' ')) || !line.contains(QLatin1Char('-')))
        return false;
    return std::all_of(line.begin(), line.end(),
        [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('-'); });
}

bool PrintLayout::isTotalRule(const QString &line)
{
    if (!line.contains(QLatin1Char(' ')) || !line.contains(QLatin1Char('=')))
        return false;
    return std::all_of(line.begin(), line.end(),
        [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('='); });
}

QList<PrintLayout::Page> PrintLayout::pages(const QStringList &lines, int pageLength)
{
    QList<Page> pages(1);
    bool bold = true; // the lines above the headings
    bool headingsKnown = false;
    QString heading1;
    QString heading2;
    int p = pageLength;
    auto put = [&](const QString &text, bool isBold) { pages.last() << Line { text, isBold }; };

    const int n = int(lines.size());
    for (int i = 0; i < n; ++i) {
        const QString &line = lines[i];
        if (headingsKnown && p > 0 && i > 0 && i % p == 0) {
            put(QString(), bold);
            put(kFooterRule, true);
            put(footer(i, p) + QLatin1Char(' '), true);
            pages << Page();
            if (i != n - 1) {
                for (int k = 0; k < 3; ++k)
                    put(QString(), true);
                put(heading1, true);
                put(heading2, true);
            }
            bold = false;
            // Later pages start with three blanks and two headings, so the break test then uses a
            // period three lines shorter.
            p = pageLength - 3;
        }
        // A total rule makes it and the lines after it bold, until the next page break or heading
        // underline resets bold.
        if (headingsKnown && isTotalRule(line))
            bold = true;
        put(line, bold);
        if (isHeadingUnderline(line)) {
            heading1 = i > 0 ? lines[i - 1] : QString();
            heading2 = line;
            headingsKnown = true;
            bold = false;
        }
    }
    // When the last page still has room, it is filled with blank lines so its footer sits at the
    // page end.
    if (headingsKnown && p > 0 && n % p < p - 3) {
        for (int k = 0; k < p - n % p - 2; ++k)
            put(QString(), bold);
        put(kFooterRule, true);
        put(footer(n, p), true);
    }
    if (pages.size() > 1 && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}
