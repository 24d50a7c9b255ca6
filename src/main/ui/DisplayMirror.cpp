/*
 * Keeps a plain-text box as a copy of the LiveDisplay's lines, one text block per line. Each
 * added, changed, removed or trimmed line is applied as it is signalled, instead of reloading the
 * whole text. m_lines counts the mirrored lines, because an empty document still has one block and
 * cannot tell zero lines from one empty line. takeEdits works the other way: it writes what was
 * typed in the box back into the display, then reloads the box.
 */
#include "main/ui/DisplayMirror.h"

#include "pipeline/LiveDisplay.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

DisplayMirror::DisplayMirror(LiveDisplay &display, QPlainTextEdit &box, QObject *parent)
    : QObject(parent), m_display(display), m_box(box)
{
    connect(&display, &LiveDisplay::lineAdded, this, &DisplayMirror::insertLine);
    connect(&display, &LiveDisplay::lineChanged, this, &DisplayMirror::changeLine);
    connect(&display, &LiveDisplay::lineRemoved, this,
            [this](int index) { removeLines(index, 1); });
    connect(&display, &LiveDisplay::linesTrimmed, this,
            [this](int count) { removeLines(0, count); });
    connect(&display, &LiveDisplay::caretMovedToEnd, this, [this] {
        m_box.moveCursor(QTextCursor::End);
        m_box.moveCursor(QTextCursor::StartOfLine);
        m_box.ensureCursorVisible();
    });
    reset();
}

void DisplayMirror::reset()
{
    m_box.setPlainText(m_display.lines().join(QLatin1Char('\n')));
    // The count comes from the display, not from the box's block count, which is one even for
    // empty text.
    m_lines = m_display.count();
}

void DisplayMirror::insertLine(int index, const QString &text)
{
    QTextDocument *doc = m_box.document();
    QTextCursor c(doc);
    // With no lines yet, the document's one empty block becomes the first line and no break is
    // added.
    if (m_lines == 0) {
        c.select(QTextCursor::Document);
        c.insertText(text);
    } else if (index >= m_lines) {
        c.movePosition(QTextCursor::End);
        c.insertText(QLatin1Char('\n') + text);
    } else {
        // An index inside the box inserts before that block with a trailing break, so the old line
        // moves down one.
        c.setPosition(doc->findBlockByNumber(index).position());
        c.insertText(text + QLatin1Char('\n'));
    }
    ++m_lines;
}

void DisplayMirror::changeLine(int index, const QString &text)
{
    const QTextBlock block = m_box.document()->findBlockByNumber(index);
    // An index beyond the box's blocks is ignored.
    if (!block.isValid())
        return;
    QTextCursor c(block);
    // The selection runs to the end of the block only, so the text is replaced and the line break
    // kept.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text);
}

void DisplayMirror::removeLines(int first, int count)
{
    if (count <= 0 || first >= m_lines)
        return;
    // The count is clipped to the lines that exist. For example, with m_lines 5, first 3 and count
    // 4, the count becomes 2.
    count = qMin(count, m_lines - first);
    QTextDocument *doc = m_box.document();
    QTextCursor c(doc);
    const int last = first + count - 1;
    // This case is checked first. Removing every line selects the whole document, and it keeps the
    // next branch from looking up block first - 1 when first is 0.
    if (count == m_lines) {
        c.select(QTextCursor::Document);
    } else if (last == m_lines - 1) {
        // The last lines go with the break in front of them.
        c.setPosition(doc->findBlockByNumber(first - 1).position()
                      + doc->findBlockByNumber(first - 1).length() - 1);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        c.setPosition(doc->findBlockByNumber(first).position());
        c.setPosition(doc->findBlockByNumber(last + 1).position(), QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
    m_lines -= count;
}

void DisplayMirror::takeEdits()
{
    const QStringList typed = m_box.toPlainText().split(QLatin1Char('\n'));
    // Empty text still splits into one empty string, so it is counted as zero lines.
    const int boxLines = m_box.toPlainText().isEmpty() ? 0 : int(typed.size());
    const QStringList shown = m_display.lines();
    // Lines that differ from the display replace its line, and lines beyond it are appended.
    for (int i = 0; i < boxLines; ++i) {
        if (i < shown.size()) {
            if (typed.at(i) != shown.at(i))
                m_display.replaceLine(i, typed.at(i));
        } else {
            m_display.append(typed.at(i));
        }
    }
    // Lines deleted in the box are deleted in the display as well.
    for (int i = int(shown.size()) - 1; i >= boxLines; --i)
        m_display.removeLine(i);
    // The box is reloaded from the display's lines, so both show the same text after the edits.
    reset();
}
