/*
 * Tests the line pass through an Intake test harness, which feeds raw byte chunks and records the
 * lines stored, logged and passed to the command system, plus a LiveDisplay. Chunks may split
 * lines anywhere. Each complete line should be decoded, displayed with a ">>>" mark, logged and
 * stored exactly once. Overlong lines are cut, logged and never stored. The display is capped at
 * 75 lines. Feeds started from inside the store, nested passes and a throwing store are checked
 * for double examination and stalls.
 */
#include "pipeline/LinePassIntake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace LinePassTesting;

namespace {

// ---- robustness ---------------------------------------------------------------------------

TEST(LinePass, BytesAreWindows1254AndNulsAreDropped)
{
    Intake x;
    // İ ş ğ Ç in Windows-1254, then bytes it leaves undefined, then NULs inside the line.
    const QByteArray line = QByteArray("\xDD\xFE\xF0\xC7 101 \x81\x8D\x9E", 12)
                            + QByteArray("\0\0 05321234567", 14);
    // Splitting at byte 7 makes the line span two feeds.
    x.feed(line.left(7));
    x.feed(line.mid(7) + "\r");
    ASSERT_EQ(x.stored.size(), 1);
    EXPECT_TRUE(x.stored[0].startsWith(QString::fromUtf8("İşğÇ 101 ")))
        << x.stored[0].toStdString();
    EXPECT_TRUE(x.stored[0].endsWith(" 05321234567"));
    EXPECT_FALSE(x.stored[0].contains(QChar(0)));
    // 26 bytes less the 2 NULs give 24 characters; each undefined byte still decodes to one
    // character.
    EXPECT_EQ(x.stored[0].size(), 24);
}

TEST(LinePass, OtherDecodersCanBeChosen)
{
    Intake x;
    // Latin-1 maps each byte to the code point of the same value, so the expected text is built
    // the same way.
    x.pass.setDecoder([](const QByteArray &bytes) { return QString::fromLatin1(bytes); });
    x.feed("\xDD\xFE 101 05321234567\r");
    EXPECT_EQ(x.stored, QStringList({QString::fromLatin1("\xDD\xFE 101 05321234567")}));
}

TEST(LinePass, AMegabyteWithoutALineEndIsCutNeverStoredAndThePassGoesOn)
{
    Intake x;
    x.set("Okuma", "Riva Diva Çoklu Satır", "1");
    x.set("Okuma", "Klassis G satiri uyarla", "1");
    x.set("Okuma", "Gördüğün Satırı İptal Et 4", "not there");
    // Start-up values are read again so the three parameters above take effect.
    x.pass.loadStartupValues();
    // 16 pieces of 64 KiB make a megabyte with no line end.
    const QByteArray piece(64 * 1024, 'G');
    for (int i = 0; i < 16; ++i)
        x.feed(piece);
    EXPECT_TRUE(x.stored.isEmpty());
    EXPECT_EQ(x.logged.size(), 16) << "every cut piece is kept in the line log";
    EXPECT_TRUE(x.statuses().last().endsWith("satır kesildi.")) << x.statuses().last().toStdString();
    for (const QString &line : x.display.lines())
        EXPECT_LE(line.size(), 64 * 1024 + 3);
    x.set("Okuma", "Riva Diva Çoklu Satır", "0");
    // The leading \r ends the noise; the call after it must be stored normally.
    x.feed("\r" + kCall1 + "\r"); // the noise's own line end, then a call
    EXPECT_EQ(x.stored, QStringList({text(kCall1)}));
}

// Every call stored exactly once and in order, however the chunks cut the stream, as long
// as no chunk leaves more than ten characters of a line behind its last break.
TEST(LinePass, HundredThousandLinesAreStoredOnceAndTheDisplayKeeps75)
{
    Intake x;
    constexpr int kLines = 100000;
    QByteArray stream;
    // Every line is a zero-padded six-digit number plus fixed text, ended by CRLF.
    for (int i = 0; i < kLines; ++i)
        stream += QByteArray::number(i).rightJustified(6, '0') + " 05321234567 00:01:23\r\n";

    int trimmed = 0;
    QObject::connect(&x.display, &LiveDisplay::linesTrimmed, [&](int n) { trimmed += n; });
    qsizetype at = 0;
    // Chunk sizes cycle from 1 to 500 lines.
    for (int lines = 1; at < stream.size(); lines = lines % 500 + 1) {
        qsizetype end = at;
        for (int l = 0; l < lines && end >= 0; ++l) {
            end = stream.indexOf('\n', end);
            if (end >= 0)
                ++end;
        }
        // Each chunk runs lines % 9 characters, 0 to 8, past its last break, staying within the
        // ten-character limit; the last chunk is clamped to the stream.
        end = end < 0 ? stream.size() : std::min(end + lines % 9, stream.size());
        x.feed(stream.mid(at, end - at));
        // The cap must hold after every feed, not only at the end.
        ASSERT_LE(x.display.count(), 75);
        at = end;
    }

    ASSERT_EQ(x.stored.size(), kLines);
    for (int i = 0; i < kLines; i += 997)
        EXPECT_TRUE(x.stored[i].startsWith(QString::number(i).rightJustified(6, '0')));
    EXPECT_EQ(x.stored.last(), "099999 05321234567 00:01:23");
    EXPECT_EQ(x.logged.size(), kLines);
    EXPECT_EQ(x.display.count(), 75);
    // Every line beyond the 75 kept is reported as trimmed: 100000 − 75.
    EXPECT_EQ(trimmed, kLines - 75);
    EXPECT_EQ(x.display.lines().last(), ">>>099999 05321234567 00:01:23");
}

TEST(LinePass, OnePassAddingHundredsOfLinesLeaves75AndMovesTheCaret)
{
    Intake x;
    int caretMoves = 0;
    QObject::connect(&x.display, &LiveDisplay::caretMovedToEnd, [&] { ++caretMoves; });
    QByteArray chunk;
    for (int i = 0; i < 300; ++i)
        chunk += "line " + QByteArray::number(i).rightJustified(8, '0') + "\r";
    // All 300 lines arrive in one pass.
    x.feed(chunk);
    EXPECT_EQ(x.stored.size(), 300);
    EXPECT_EQ(x.display.count(), 75);
    // Only the last 75 lines remain, so the first line shown is number 300 − 75 = 225.
    EXPECT_EQ(x.display.line(0), ">>>line 00000225");
    // The caret moves once per pass, not once per line.
    EXPECT_EQ(caretMoves, 1);
}

// ---- re-entrancy ----------------------------------------------------------------------------

TEST(LinePass, APassTriggeredDuringTheStoreExaminesNothingTwice)
{
    Intake x;
    // The command system is switched on so that commands receives the lines too.
    x.set("Sistem", "Telefonla Komut Sistemini Kullan", "1");
    x.pass.loadStartupValues();
    int depth = 0;
    // The store feeds more data and triggers a receive pass while the outer pass runs, as a
    // message box would let the port and a timer through. No nested pass may reach the store; the
    // extra call is taken up after the lines already buffered, so the order stays kCall1, kCall2,
    // kCall3.
    x.onStore = [&](const QString &line) {
        // A message box inside the store lets the port and a timer through.
        ++depth;
        EXPECT_EQ(depth, 1) << "a nested pass reached the store";
        if (depth == 1) {
            if (line == text(kCall1))
                x.feed(kCall3 + "\r");
            x.pass.ComPortRxFlag();
        }
        --depth;
        return Status();
    };
    x.feed(kCall1 + "\r" + kCall2 + "\r");

    const QStringList all = {text(kCall1), text(kCall2), text(kCall3)};
    EXPECT_EQ(x.stored, all);
    EXPECT_EQ(x.logged, all);
    EXPECT_EQ(x.commands, all);
    EXPECT_EQ(x.display.lines(), QStringList({marked(kCall1), marked(kCall2), marked(kCall3)}));
    EXPECT_FALSE(x.pass.running());
}

TEST(LinePass, ANestedChunkIsExaminedWhenItsBreakCameAndItsTailLater)
{
    Intake x;
    bool once = true;
    x.onStore = [&](const QString &) {
        if (std::exchange(once, false))
            x.feed(kCall3 + "\r" + kCall2.left(5));
        return Status();
    };
    x.feed(kCall1 + "\r");
    EXPECT_EQ(x.stored, QStringList({text(kCall1), text(kCall3)}));
    x.feed(kCall2.mid(5) + "\r");
    EXPECT_EQ(x.stored, QStringList({text(kCall1), text(kCall3), text(kCall2)}));
}

TEST(LinePass, NotesWrittenByTheStoreInFrontOfAnArrivingLineDoNotStealItsMark)
{
    Intake x;
    x.onStore = [&](const QString &) {
        x.display.appendNote("=================================");
        return Status();
    };
    // The store of the first line writes its note while the second is still arriving: the
    // note goes in front of it, and the second line is examined once it is complete.
    x.feed(kCall1 + "\r" + kCall2.left(15));
    EXPECT_EQ(x.stored, QStringList({text(kCall1)}));
    x.feed(kCall2.mid(15) + "\r");
    EXPECT_EQ(x.stored, QStringList({text(kCall1), text(kCall2)}));
    EXPECT_EQ(x.display.lines(),
              QStringList({marked(kCall1), ">>>=================================",
                           marked(kCall2), ">>>================================="}));
}

TEST(LinePass, ALineThatNeverEndsIsCutLoggedAndNotStored)
{
    Intake x;
    const QByteArray noise(3000, 'x');
    for (int i = 0; i < 10; ++i)
        x.feed(noise); // 30,000 characters without a line end
    for (const QString &line : x.display.lines())
        EXPECT_LE(line.size(), 4096 + 3000 + 3) << "no line grows without bound";
    EXPECT_TRUE(x.stored.isEmpty());
    ASSERT_FALSE(x.logged.isEmpty()) << "the cut text is kept in the line log";
    // The first logged piece is cut at 4096 characters.
    EXPECT_TRUE(x.logged.front().startsWith(QString(4096, 'x')));
    x.feed("\r" + kCall1 + "\r");
    EXPECT_EQ(x.stored, QStringList({text(kCall1)})) << "the next line is stored as usual";
}

// The rest of a cut line is the end of the same line, however much it looks like a call: it
// is shown and logged, never examined.
TEST(LinePass, TheRestOfACutLineIsShownAndLoggedButNeverExamined)
{
    // A line that ends in what looks like a call, far past the longest a call line can be.
    const QByteArray longLine = QByteArray(9000, '7') + " " + kCall2;
    const struct
    {
        const char *what;
        QList<QByteArray> chunks;
    } cases[] = {
        {"in serial chunks", [&] {
             QList<QByteArray> chunks;
             const QByteArray all = longLine + "\r" + kCall1 + "\r";
             for (qsizetype at = 0; at < all.size(); at += 2048)
                 chunks << all.mid(at, 2048);
             return chunks;
         }()},
        {"its rest with the next line",
         {longLine.left(5000), longLine.mid(5000) + "\r" + kCall1 + "\r"}},
        {"its end alone", {longLine.left(5000), longLine.mid(5000), "\r" + kCall1 + "\r"}},
        {"whole in one chunk", {longLine + "\r" + kCall1 + "\r"}},
    };
    // Each chunking starts from a fresh Intake.
    for (const auto &c : cases) {
        Intake x;
        for (const QByteArray &chunk : c.chunks)
            x.feed(chunk);
        EXPECT_EQ(x.stored, QStringList({text(kCall1)})) << c.what;
        // Joined, the logged pieces give back the whole long line and the call, so nothing is lost
        // or doubled at the cut.
        EXPECT_EQ(x.logged.join(""), text(longLine) + text(kCall1))
            << c.what << ": every piece of the long line is in the line log";
        const QStringList shown = x.display.lines();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &line) {
            return line.startsWith(">>>") && line.endsWith(text(kCall2));
        })) << c.what << ": its end is shown, marked";
    }
}

TEST(LinePass, AThrowingStoreDoesNotStallLaterPasses)
{
    Intake x;
    bool once = true;
    // Throws only on the first store; the exception leaves feed, and the pass must not stay marked
    // as running.
    x.onStore = [&](const QString &) -> Status {
        if (std::exchange(once, false))
            throw std::runtime_error("store failed");
        return {};
    };
    EXPECT_THROW(x.feed(kCall1 + "\r"), std::runtime_error);
    EXPECT_FALSE(x.pass.running());
    x.feed(kCall2 + "\r");
    EXPECT_EQ(x.stored.last(), text(kCall2));
}

} // namespace
