#include "pipeline/LineSpool.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LineSpoolTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/Spool"; }
    QByteArray fileText() const
    {
        QFile f(folder() + "/KAT1.spool");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(LineSpoolTest, EntriesSurviveTheProgramInOrderWithTheirNumbers)
{
    {
        LineSpool s(folder(), "KAT1");
        ASSERT_TRUE(s.open().ok());
        EXPECT_EQ(*s.append(true, false, "first line"), 1);
        EXPECT_EQ(*s.append(false, true, "second\tline\\"), 2);
        EXPECT_EQ(s.waiting(), 2);
    }
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    ASSERT_EQ(s.waiting(), 2);
    EXPECT_EQ(s.first()->number, 1);
    EXPECT_TRUE(s.first()->store);
    EXPECT_FALSE(s.first()->phoneCommand);
    EXPECT_EQ(s.first()->line, "first line");
    s.done(1);
    EXPECT_EQ(s.first()->line, "second\tline\\");
    EXPECT_TRUE(s.first()->phoneCommand);
    s.done(1);
    EXPECT_EQ(s.waiting(), 0);
    EXPECT_EQ(fileText(), "#2\n") << "emptied, keeping the last number handed out";
    EXPECT_EQ(*s.append(true, false, "third"), 3);
}

TEST_F(LineSpoolTest, AnEntryCutShortByACrashIsIgnoredAndNotGluedToTheNext)
{
    QDir().mkpath(folder());
    QFile f(folder() + "/KAT1.spool");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#6\n7\tS\twhole\n8\tS\tcut sh");
    f.close();
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    ASSERT_EQ(s.waiting(), 1);
    EXPECT_EQ(s.first()->number, 7);
    EXPECT_EQ(*s.append(true, false, "next"), 8);
    EXPECT_EQ(fileText(), "#6\n7\tS\twhole\n8\tS\tnext\n");
}

TEST_F(LineSpoolTest, EntriesTheDatabaseHoldsAreForgotten)
{
    LineSpool s(folder(), "KAT1");
    ASSERT_TRUE(s.open().ok());
    for (int i = 0; i < 3; ++i)
        s.append(true, false, QString("line %1").arg(i));
    s.forgetStoredUpTo(2);
    ASSERT_EQ(s.waiting(), 1);
    EXPECT_EQ(s.first()->number, 3);
    s.forgetStoredUpTo(40);
    EXPECT_EQ(s.waiting(), 0);
    EXPECT_EQ(*s.append(true, false, "x"), 41) << "numbers go on above the stored one";
}

TEST_F(LineSpoolTest, OneProgramAtATimeTakesAWorkstationsSpool)
{
    LineSpool first(folder(), "KAT1");
    ASSERT_TRUE(first.open().ok());
    LineSpool second(folder(), "KAT1");
    EXPECT_FALSE(second.open().ok());
    LineSpool other(folder(), "KAT2");
    EXPECT_TRUE(other.open().ok());
}

TEST_F(LineSpoolTest, RefusedLinesAreKeptWithTheirReasonAndReadBack)
{
    LineSpool s(folder(), "KAT/1");
    ASSERT_TRUE(s.open().ok());
    const LineSpool::Entry e{5, true, false, "a\tline"};
    ASSERT_TRUE(s.reject(e, "no such column: NOTE", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
                    .ok());
    ASSERT_TRUE(s.reject(e, "again", QDateTime::currentDateTime()).ok());
    QFile f(s.rejectedPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith(LineSpool::rejectedHeader()));
    EXPECT_TRUE(text.contains("2026-01-02 03:04:05\tno such column: NOTE\ta\\tline\n"));
    EXPECT_EQ(LineSpool::rejectedLines(text), (QStringList{"a\tline", "a\tline"}));
    EXPECT_TRUE(s.rejectedPath().endsWith("KAT_1.rejected"));
}

TEST(LineSpoolEscape, EveryLineComesBackAsItWas)
{
    for (const QString &line : {QString(), QString("plain"), QString("\\t is not a tab"),
                                QString("tab\tcr\rlf\n\\"), QString("İç Hat ğüşöç \x01\x7f")})
        EXPECT_EQ(LineSpool::unescape(LineSpool::escape(line)), line) << line.toStdString();
}

} // namespace
