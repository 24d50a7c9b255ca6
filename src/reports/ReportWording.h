#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// A text report's own words in the reader's language: the heading, the column titles, the
// labels before values. A layout is laid out in columns, so each text keeps the column it
// starts at and gives way to the next one: a shorter translation is padded, a longer one
// runs into the blanks after it, keeping one, and is cut there. Texts are the runs of words
// parted by single blanks; "Tarih :" is found as "Tarih" with its colon kept. A text the
// lookup does not know, and every value's place, stay as they are.
namespace ReportWording {

using Lookup = std::function<QString(const QString &text)>;

// The program's shipped wording in a language, with the reports' own entries ("Rapor|Sıra")
// first; none for a language it does not ship. Only the shipped wording: a report's every
// word is not a message to ask the user about.
Lookup shipped(const QString &language);

// `fixed`: the [start, width) spans of the line that hold values, left untouched.
QString translateLine(const QString &line, const Lookup &lookup,
    const QList<QPair<int, int>> &fixed = {});

} // namespace ReportWording
