#pragma once

#include <QObject>

class LiveDisplay;
class QPlainTextEdit;

// Keeps the text box `Gorusmeler` equal to the live display, one block per line, and, while
// the box is editable, hands typed or pasted lines back before each line pass.
class DisplayMirror : public QObject
{
    Q_OBJECT
public:
    DisplayMirror(LiveDisplay &display, QPlainTextEdit &box, QObject *parent = nullptr);

    // Rebuilds the box from the display.
    void reset();
    // The box's lines that differ from the display's, or follow them, go into the display.
    void takeEdits();

private:
    void insertLine(int index, const QString &text);
    void changeLine(int index, const QString &text);
    void removeLines(int first, int count);

    LiveDisplay &m_display;
    QPlainTextEdit &m_box;
    int m_lines = 0; // lines in the box; an empty box still has one empty block
};
