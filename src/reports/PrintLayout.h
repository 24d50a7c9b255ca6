#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A report's lines laid out as printed pages: once the column-heading underline has been
// seen, a page break every page length lines with a page-number footer, the headings
// repeated on the next page, bold headings and totals.
class PrintLayout
{
public:
    struct Line
    {
        QString text;
        bool bold = false;
        bool operator==(const Line &) const = default;
    };
    using Page = QList<Line>;

    // The width that decides the orientation: the longest of the first 16 lines.
    static int reportWidth(const QStringList &lines);
    // The lines per page: landscape pages hold 210/297 of a portrait page. A page length
    // of 3 or less leaves nothing between the repeated headings and the footer, so such
    // lengths (and 0) mean no page breaks.
    static int pageLength(int linesPerPage, bool landscape);

    static QList<Page> pages(const QStringList &lines, int pageLength);

    static bool isHeadingUnderline(const QString &line);
    static bool isTotalRule(const QString &line);
};
