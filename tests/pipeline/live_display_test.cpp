/*
 * Tests LiveDisplay, which turns streamed text chunks into lines. CR, LF or CR LF ends a line, and
 * text after the last break stays an incomplete last line that later chunks continue. Notes, whole
 * lines, replacements, marks, ids and trimming are checked against that open line. Mirror rebuilds
 * the list from the change signals alone, so each test can confirm that a view following only the
 * signals ends up matching lines().
 */
#include "pipeline/LiveDisplay.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Lets gtest print QString values in failure messages as quoted UTF-8 text rather than raw bytes.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// What a screen would show if it only followed the signals.
struct Mirror
{
    // lineAdded inserts at its index rather than appending, because lines can go in front of a
    // line still arriving. linesTrimmed drops from the front, and lineAppended collects each line
    // in the order it was announced as complete.
    explicit Mirror(LiveDisplay *display)
    {
        QObject::connect(display, &LiveDisplay::lineAdded,
                         [this](int index, const QString &text) { lines.insert(index, text); });
        QObject::connect(display, &LiveDisplay::lineChanged,
                         [this](int index, const QString &text) { lines[index] = text; });
        QObject::connect(display, &LiveDisplay::lineRemoved,
                         [this](int index) { lines.removeAt(index); });
        QObject::connect(display, &LiveDisplay::linesTrimmed,
                         [this](int count) { lines.remove(0, count); });
        QObject::connect(display, &LiveDisplay::lineAppended,
                         [this](const QString &line) { completed.append(line); });
    }
    QStringList lines;
    // Holds only lines announced as finished, so a line still open is in lines but not here.
    QStringList completed;
};

// One assembly scenario: chunks are fed to appendText in order, then lines, completeness and the
// mirror's view are compared.
struct AssemblyCase
{
    const char *what;
    std::vector<const char *> chunks;
    QStringList lines;
    // Also sets the expected endsWithLineBreak, which is complete only when at least one line
    // exists, as the "nothing" case shows.
    bool complete;
    QStringList completed; // in the order lineAppended announced them
};

// In "LF CR is two breaks", "a\n\rb" ends "a" at LF, ends an empty line at CR, and leaves "b"
// open, so only {"a", ""} are completed. In the split CR LF case, the LF opening the second chunk
// joins the earlier CR as one break instead of adding an empty line.
const AssemblyCase kAssemblyCases[] = {
    {"nothing", {""}, {}, true, {}},
    {"no break yet", {"abc"}, {"abc"}, false, {}},
    {"continued and ended", {"abc", "def\r"}, {"abcdef"}, true, {"abcdef"}},
    {"CR", {"a\rb\r"}, {"a", "b"}, true, {"a", "b"}},
    {"LF", {"a\nb\n"}, {"a", "b"}, true, {"a", "b"}},
    {"CR LF is one break", {"a\r\nb\r\n"}, {"a", "b"}, true, {"a", "b"}},
    {"CR LF split over two chunks", {"a\r", "\nb\r"}, {"a", "b"}, true, {"a", "b"}},
    {"LF CR is two breaks", {"a\n\rb"}, {"a", "", "b"}, false, {"a", ""}},
    {"an empty line", {"a\r\rb\r"}, {"a", "", "b"}, true, {"a", "", "b"}},
    {"a lone break", {"\r"}, {""}, true, {""}},
    {"the next line begun", {"one\rtw", "o\r"}, {"one", "two"}, true, {"one", "two"}},
};

class Assembly : public testing::TestWithParam<AssemblyCase>
{
};

TEST_P(Assembly, ChunksContinueTheLastLineAndBreaksStartNewOnes)
{
    const AssemblyCase &c = GetParam();
    LiveDisplay display;
    Mirror mirror(&display);
    for (const char *chunk : c.chunks)
        display.appendText(QString::fromUtf8(chunk));

    EXPECT_EQ(display.lines(), c.lines) << c.what;
    EXPECT_EQ(display.lastLineComplete(), c.complete) << c.what;
    // An empty display counts as complete, yet it has no break to end with.
    EXPECT_EQ(display.endsWithLineBreak(), c.complete && !c.lines.isEmpty()) << c.what;
    EXPECT_EQ(mirror.lines, c.lines) << c.what;
    EXPECT_EQ(mirror.completed, c.completed) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Assembly, testing::ValuesIn(kAssemblyCases));

// text() joins lines with CR LF and adds a trailing CR LF only once the last line is complete.
TEST(LiveDisplay, TextEndsWithCrLfOnlyAfterACompleteLine)
{
    LiveDisplay display;
    display.appendText("one\rtwo");
    EXPECT_EQ(display.text(), "one\r\ntwo");
    display.appendText("\r");
    EXPECT_EQ(display.text(), "one\r\ntwo\r\n");
}

// The open line "101 0532" stays last while the note and the whole line are inserted before it.
// The later chunk still continues it to "101 05321234567", so it is completed last.
TEST(LiveDisplay, NotesAndWholeLinesGoInFrontOfALineStillArriving)
{
    LiveDisplay display;
    Mirror mirror(&display);
    display.appendText("101 0532");
    display.appendNote("=====");
    display.append("from another source");
    display.appendText("1234567\r");

    const QStringList expected = {">>>=====", "from another source", "101 05321234567"};
    EXPECT_EQ(display.lines(), expected);
    EXPECT_EQ(mirror.lines, expected);
    EXPECT_EQ(mirror.completed, expected);
}

// Each line of a multi-line note gets the ">>>" mark. isMarked finds the mark inside the text too,
// but two '>' are not enough.
TEST(LiveDisplay, NotesCarryTheMarkOnEveryLine)
{
    LiveDisplay display;
    display.appendNote("first\r\nsecond");
    EXPECT_EQ(display.lines(), QStringList({">>>first", ">>>second"}));
    EXPECT_TRUE(LiveDisplay::isMarked(display.line(0)));
    EXPECT_FALSE(LiveDisplay::isMarked("101 >> 0532"));
    EXPECT_TRUE(LiveDisplay::isMarked("101 >>> 0532"));
}

// replaceLine keeps only the text before the first break, so "lost" is dropped rather than
// becoming a new line.
TEST(LiveDisplay, AReplacedOrMarkedLineNeverSplits)
{
    LiveDisplay display;
    Mirror mirror(&display);
    display.append("first");
    display.append("second");
    display.replaceLine(0, "one\r\nlost");
    display.markLine(1);
    EXPECT_EQ(display.lines(), QStringList({"one", ">>>second"}));
    EXPECT_EQ(mirror.lines, display.lines());
}

// The lines are 0 to 99 and the open line is at 100. The note goes before it, moving it to 101.
// Trimming 102 lines to 75 removes 27, so it ends up at 74. An id just below the first kept line's
// id is not found.
TEST(LiveDisplay, IdsFollowALineThroughInsertsAndTrims)
{
    LiveDisplay display;
    for (int i = 0; i < 100; ++i)
        display.append(QString::number(i));
    display.appendText("partial");
    const qint64 partial = display.lineId(100);

    display.appendNote("note");
    EXPECT_EQ(display.indexOfId(partial), 101);
    EXPECT_EQ(display.trimTo(75), 27);
    EXPECT_EQ(display.indexOfId(partial), 74);
    EXPECT_EQ(display.line(74), "partial");
    EXPECT_EQ(display.indexOfId(display.lineId(0) - 1), -1);
}

// 200 whole lines plus an open "201" make 201 lines; keeping 75 removes 126, leaving "127" first
// and "201" still open. A second trim removes nothing.
TEST(LiveDisplay, TrimKeepsTheNewestLinesAndTellsHowMany)
{
    LiveDisplay display;
    Mirror mirror(&display);
    for (int i = 1; i <= 200; ++i)
        display.append(QString::number(i));
    display.appendText("201");

    EXPECT_EQ(display.trimTo(75), 126);
    EXPECT_EQ(display.count(), 75);
    EXPECT_EQ(display.line(0), "127");
    EXPECT_EQ(display.line(74), "201");
    EXPECT_FALSE(display.lastLineComplete());
    EXPECT_EQ(mirror.lines, display.lines());
    EXPECT_EQ(display.trimTo(75), 0);
}

// Once the open line is removed, the text ends with a break, so the next chunk starts a new line
// instead of extending "whole".
TEST(LiveDisplay, RemovingTheIncompleteLastLineEndsTheText)
{
    LiveDisplay display;
    Mirror mirror(&display);
    display.append("whole");
    display.appendText("half");
    display.removeLine(1);
    EXPECT_TRUE(display.endsWithLineBreak());
    display.appendText("new\r");
    EXPECT_EQ(display.lines(), QStringList({"whole", "new"}));
    EXPECT_EQ(mirror.lines, display.lines());
}

} // namespace
