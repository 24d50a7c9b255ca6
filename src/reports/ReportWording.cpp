/*
 * Translates a layout line's fixed words without moving its columns. wordsOf finds the words
 * outside the value spans. wordingOf looks a text up with or without a trailing colon.
 * translateLine takes the longest known run of words and fits its translation into the room before
 * whatever follows it.
 */
#include "reports/ReportWording.h"

#include "data/ShippedTranslations.h"

namespace {

struct Span
{
    int start;
    int length;
    int end() const { return start + length; }
};

// The words of the line outside the values' places.
QList<Span> wordsOf(const QString &line, const QList<QPair<int, int>> &fixed)
{
    // Characters inside value spans are marked as taken; a span is clipped to the line, so only
    // its part inside the line counts.
    QList<bool> free(line.size(), true);
    for (const auto &[start, width] : fixed)
        for (int i = qMax(0, start); i < qMin(int(line.size()), start + width); ++i)
            free[i] = false;
    QList<Span> words;
    int i = 0;
    while (i < line.size()) {
        if (!free.at(i) || line.at(i).isSpace()) {
            ++i;
            continue;
        }
        int end = i;
        while (end < line.size() && free.at(end) && !line.at(end).isSpace())
            ++end;
        words << Span { i, end - i };
        i = end;
    }
    return words;
}

QString wordingOf(const QString &text, const ReportWording::Lookup &lookup)
{
    if (const QString found = lookup(text); !found.isEmpty())
        return found;
    // An unknown "Tarih :" is looked up as "Tarih" and the translation gets " :" back; a text that
    // is only the colon is never looked up.
    for (const QLatin1String tail : { QLatin1String(" :"), QLatin1String(":") }) {
        if (!text.endsWith(tail) || text.size() == tail.size())
            continue;
        if (const QString found = lookup(text.chopped(tail.size())); !found.isEmpty())
            return found + tail;
    }
    return {};
}

} // namespace

QString ReportWording::translateLine(
    const QString &line, const Lookup &lookup, const QList<QPair<int, int>> &fixed)
{
    if (!lookup)
        return line;
    const QList<Span> words = wordsOf(line, fixed);
    QString out = line;
    int w = 0;
    while (w < words.size()) {
        // The longest known text from this word on, over single blanks only ("Sıra Aranan
        // No" is "Sıra" and "Aranan No" when only those are known).
        int last = w;
        // Words join a run only when exactly one blank separates them, so two blanks always split
        // texts.
        while (last + 1 < words.size() && words.at(last + 1).start == words.at(last).end() + 1)
            ++last;
        QString found;
        Span text { words.at(w).start, 0 };
        // Tries the whole run first, then drops words from the right until the lookup knows one;
        // last then marks the end of the text that was found.
        for (int upTo = last; upTo >= w && found.isEmpty(); --upTo) {
            text.length = words.at(upTo).end() - text.start;
            found = wordingOf(line.mid(text.start, text.length), lookup);
            if (!found.isEmpty())
                last = upTo;
        }
        w = found.isEmpty() ? w + 1 : last + 1;
        if (found.isEmpty() || found == line.mid(text.start, text.length))
            continue;
        // Up to one blank before what follows: the next word or a value's place.
        int room = int(line.size()) - text.start;
        bool more = false;
        if (w < words.size()) {
            room = words.at(w).start - text.start - 1;
            more = true;
        }
        for (const auto &[start, width] : fixed)
            if (start >= text.end() && start - text.start - 1 < room) {
                room = start - text.start - 1;
                more = true;
            }
        if (!more) {
            // The line's last text may grow.
            out.replace(text.start, text.length, found);
            break;
        }
        // The text never shrinks below its own length: "Sıra" (4) with room 6 takes "Sequence" as
        // "Sequen" and "No" as "No  ". Replacing exactly placed.size() characters overwrites the
        // blanks that follow instead of shifting the rest of the line.
        QString placed = found.left(qMax(text.length, room));
        if (placed.size() < text.length)
            placed = placed.leftJustified(text.length);
        out.replace(text.start, placed.size(), placed);
    }
    return out;
}

ReportWording::Lookup ReportWording::shipped(const QString &language)
{
    const ShippedTranslations &list = ShippedTranslations::of(language);
    if (list.isEmpty())
        return {};
    // The Lookup holds a reference to the list returned by ShippedTranslations::of, so that list
    // must live as long as the Lookup.
    return [&list](const QString &text) { return list.findCaption(text, QStringLiteral("Rapor")); };
}
