#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The live display `Gorusmeler`: every message of the call pipeline, one text line each,
// oldest first. Its last line may still be incomplete while the exchange is printing it.
// Screens replay the signals; the headless console prints each line on lineAppended.
class LiveDisplay : public QObject
{
    Q_OBJECT

public:
    // In front of a line that the line pass has examined, and of every explanatory line.
    static constexpr QStringView kMark = u">>>";

    explicit LiveDisplay(QObject *parent = nullptr);

    // Text as the exchange sent it: the first part continues the last, incomplete line and
    // every break (CR, LF, or CR LF as one) starts a new line.
    void appendText(const QString &text);
    // Whole lines, each complete. While the exchange's last line is still incomplete they
    // go in front of it, so the rest of that line still continues it.
    void append(const QString &line);
    // Separators, notices and rulers written by other parts of the program must never be
    // taken for call lines, so they are written already carrying the mark.
    void appendNote(const QString &text);

    int count() const { return int(m_lines.size()); }
    const QStringList &lines() const { return m_lines; }
    const QString &line(int index) const { return m_lines.at(index); }
    static bool isMarked(const QString &line) { return line.contains(kMark); }
    // The text as one string: lines joined by CR LF, one more CR LF after a complete line.
    QString text() const;
    bool lastLineComplete() const { return !m_lastLineOpen; }
    // The text ends with a line break: there is a last line and its break has arrived.
    bool endsWithLineBreak() const { return !m_lines.isEmpty() && !m_lastLineOpen; }

    // A line keeps its id while lines are inserted before it or trimmed away; -1 when gone.
    qint64 lineId(int index) const { return m_ids.at(index); }
    int indexOfId(qint64 id, int from = 0) const;

    // A line never holds a break: text after the first one is dropped.
    void replaceLine(int index, const QString &text);
    void markLine(int index);
    void removeLine(int index);
    // Deletes first lines until at most maxLines remain; returns how many went.
    int trimTo(int maxLines);
    void moveCaretToEnd();

signals:
    // A line is complete (its break arrived, or it was added whole); printed once each.
    void lineAppended(const QString &line);
    // A new line stands at index, complete or not.
    void lineAdded(int index, const QString &text);
    // The line at index was continued, replaced or marked.
    void lineChanged(int index, const QString &text);
    void lineRemoved(int index);
    // The first count lines were deleted.
    void linesTrimmed(int count);
    void caretMovedToEnd();

private:
    void addLine(int index, const QString &text);
    void addCompleteLine(const QString &text);

    QStringList m_lines;
    QList<qint64> m_ids;
    qint64 m_nextId = 0;
    bool m_lastLineOpen = false;
    // A CR ended the last text; an LF right after it belongs to the same break.
    bool m_pendingLf = false;
};
