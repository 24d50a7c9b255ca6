/*
 * Keeps the display's lines in a list alongside a parallel list of ids, and tells screens about
 * each change through signals. Exchange text reaches appendText in chunks of any size. The open
 * last line is continued, each break closes it, and a CR that ends a chunk is remembered so that
 * an LF opening the next chunk is not taken as a second break. Whole lines from append and
 * appendNote are inserted before an open last line, so the exchange's next chunk still continues
 * it. addLine inserts into both lists and removals drop from both, so they stay the same length.
 */
#include "pipeline/LiveDisplay.h"

#include <algorithm>

namespace {

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Gives the index of the first CR or LF at or after from, or the text's size when there is none.
// For example, "ab\ncd" from 0 gives 2.
qsizetype nextBreak(const QString &text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (isBreak(text.at(i)))
            return i;
    }
    return text.size();
}

// The pieces of a text meant as whole lines; CR LF is one break.
QStringList splitLines(const QString &text)
{
    // CR LF first becomes CR, then every LF becomes CR, so "a\r\nb\nc" splits into a, b and c. A
    // trailing break leaves an empty last piece, which becomes an empty line.
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    normal.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return normal.split(QLatin1Char('\r'));
}

} // namespace

LiveDisplay::LiveDisplay(QObject *parent)
    : QObject(parent)
{
}

void LiveDisplay::appendText(const QString &text)
{
    qsizetype pos = 0;
    // This LF completes a CR LF whose CR ended the previous chunk, so it is skipped rather than
    // counted as a second break.
    if (m_pendingLf && !text.isEmpty() && text.at(0) == QLatin1Char('\n'))
        pos = 1;
    m_pendingLf = false;

    while (pos < text.size()) {
        const qsizetype end = nextBreak(text, pos);
        const QString piece = text.mid(pos, end - pos);
        if (m_lastLineOpen) {
            if (!piece.isEmpty()) {
                m_lines.last() += piece;
                emit lineChanged(count() - 1, m_lines.last());
            }
        } else if (!piece.isEmpty() || end < text.size()) {
            addLine(count(), piece);
            m_lastLineOpen = true;
        }
        if (end == text.size())
            break;

        m_lastLineOpen = false;
        emit lineAppended(m_lines.last());
        pos = end + 1;
        if (text.at(end) == QLatin1Char('\r')) {
            if (pos < text.size() && text.at(pos) == QLatin1Char('\n'))
                ++pos;
            else if (pos == text.size())
                m_pendingLf = true; // the LF may come with the next chunk
        }
    }
}

void LiveDisplay::append(const QString &line)
{
    for (const QString &piece : splitLines(line))
        addCompleteLine(piece);
}

void LiveDisplay::appendNote(const QString &text)
{
    for (const QString &piece : splitLines(text))
        addCompleteLine(kMark.toString() + piece);
}

void LiveDisplay::addCompleteLine(const QString &text)
{
    // An open last line stays last: a whole line goes in at its index and pushes it down.
    addLine(m_lastLineOpen ? count() - 1 : count(), text);
    emit lineAppended(text);
}

void LiveDisplay::addLine(int index, const QString &text)
{
    m_lines.insert(index, text);
    // Ids only grow and are never reused, so an id that has been removed is not found again.
    m_ids.insert(index, m_nextId++);
    emit lineAdded(index, text);
}

QString LiveDisplay::text() const
{
    QString all = m_lines.join(QLatin1String("\r\n"));
    if (endsWithLineBreak())
        all += QLatin1String("\r\n");
    return all;
}

int LiveDisplay::indexOfId(qint64 id, int from) const
{
    for (int i = std::max(from, 0); i < count(); ++i) {
        if (m_ids.at(i) == id)
            return i;
    }
    return -1;
}

void LiveDisplay::replaceLine(int index, const QString &text)
{
    const QString single = text.left(nextBreak(text, 0));
    if (m_lines.at(index) == single)
        return;
    m_lines[index] = single;
    emit lineChanged(index, single);
}

void LiveDisplay::markLine(int index)
{
    replaceLine(index, kMark.toString() + m_lines.at(index));
}

void LiveDisplay::removeLine(int index)
{
    m_lines.removeAt(index);
    m_ids.removeAt(index);
    // After the last line has been removed, nothing remains open to continue.
    if (index == count())
        m_lastLineOpen = false;
    emit lineRemoved(index);
}

int LiveDisplay::trimTo(int maxLines)
{
    const int excess = count() - std::max(maxLines, 0);
    if (excess <= 0)
        return 0;
    m_lines.remove(0, excess);
    m_ids.remove(0, excess);
    if (m_lines.isEmpty())
        m_lastLineOpen = false;
    emit linesTrimmed(excess);
    return excess;
}

void LiveDisplay::moveCaretToEnd()
{
    emit caretMovedToEnd();
}
