#pragma once

#include <QString>

// Where the quoted literal that opens at `open` (a single quote) closes: the index of its
// closing quote, doubled quotes inside it included, or the text's length when it never does.
inline qsizetype closingQuoteOf(const QString &sql, qsizetype open)
{
    const qsizetype n = sql.size();
    qsizetype j = open + 1;
    while (j < n) {
        if (sql.at(j) == QLatin1Char('\'')) {
            if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
                j += 2;
                continue;
            }
            return j;
        }
        ++j;
    }
    return n;
}
