/*
 * Exercises the companion-log source on an Intake: the companion program's log in the home folder
 * is renamed to a temp file, the temp file's complete lines go to the line pass, and the recording
 * keeper shows what was stored. tick() returns how many lines it handed over. The panel 0 traces
 * show whether the delete, rename and read steps happened, in that order.
 */
#include "pipeline/CompanionLogSource.h"

#include "LinePassIntake.h"

#include <QDir>
#include <QFile>

using namespace LinePassTesting;

namespace {

class CompanionLogSourceTest : public testing::Test
{
protected:
    void SetUp() override { in.set("Karel", "Varnelo Karelden Oku", "1"); }

    QString home() const { return in.t.homePath(); }
    QString logPath() const { return home() + "/ds200_varnelo.log"; }
    QString tempPath() const { return home() + "/SntTemp.Tmp"; }

    // Opens in append mode, so a second write to the same path adds after what is there; a failed
    // ASSERT only returns from this helper.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(bytes);
    }

    // Panel 0 carries the source's own traces; Intake::statuses reads panel 1, where store
    // failures go.
    QStringList traces()
    {
        QStringList out;
        for (const ScriptedUserInterface::Shown &s : in.t.ui().shown) {
            if (s.kind == "status" && s.panel == 0)
                out.append(s.text);
        }
        return out;
    }

    Intake in;
    CompanionLogSource source{in.params, in.t.ui(), in.t.home(), in.display, in.pass};
};

TEST_F(CompanionLogSourceTest, StartWritesTheNoticeAndTakesThePeriod)
{
    const struct
    {
        const char *setting;
        int seconds;
    } cases[] = {{"7", 7}, {"5", 5}, {"iki", 5}, {"0", 5}, {"-3", 5}};
    for (const auto &c : cases) {
        Intake fresh;
        fresh.set("Karel", "Karelden Okuma Sıklıgı (sn)", c.setting);
        CompanionLogSource s{fresh.params, fresh.t.ui(), fresh.t.home(), fresh.display,
                             fresh.pass};
        s.start();
        EXPECT_TRUE(s.isRunning());
        EXPECT_TRUE(s.stateGreen());
        EXPECT_EQ(s.periodSeconds(), c.seconds) << c.setting;
    }
    source.start();
    ASSERT_EQ(in.display.count(), 2);
    EXPECT_EQ(in.display.line(0), ">>>Varnelo Karel Programından Okuyacak... Lütfen Varnelo "
                                  "Kareli Açınız");
    // Running the pass with no new input must still store nothing, so the notice stays display
    // text only.
    in.pass.ComPortRxFlag();
    EXPECT_TRUE(in.stored.isEmpty()) << "the notice is never taken for a call";
}

TEST_F(CompanionLogSourceTest, EachLogLineIsStoredOnceAndAnEmptyTickStoresNothing)
{
    // Three CRLF-ended lines: one tick stores each once and moves the log to SntTemp.Tmp.
    write(logPath(), kCall1 + "\r\n" + kCall2 + "\r\n" + kCall3 + "\r\n");
    EXPECT_EQ(source.tick(), 3);
    EXPECT_EQ(in.stored, QStringList({text(kCall1), text(kCall2), text(kCall3)}));
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(QFile::exists(tempPath()));
    EXPECT_EQ(traces(), QStringList({"TempDosya Silindi", "Karel Dosyası Rename Edildi",
                                     "Karelden Okunanlar Alındı, Şimdi Aktarım "
                                     "Başlıyacak..."}));

    in.t.ui().shown.clear();
    // With no log left, the tick still deletes the temp file, fails the rename and returns 0.
    EXPECT_EQ(source.tick(), 0);
    EXPECT_EQ(traces(), QStringList({"TempDosya Silindi", "Karel Dosyası Rename Edilemedi"}));
    EXPECT_FALSE(QFile::exists(tempPath()));
    EXPECT_EQ(in.stored.size(), 3);
}

// On Linux the companion program's open log follows the rename: what it writes afterwards
// lands in the temp file, and a line may be cut at the moment of the load.
TEST_F(CompanionLogSourceTest, LinesWrittenIntoTheRenamedLogAreReadBeforeTheDelete)
{
    QFile companion(logPath());
    ASSERT_TRUE(companion.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    // The second line is cut after 10 columns, so only the first is complete at this tick.
    companion.write(kCall1 + "\n" + kCall2.left(10));
    EXPECT_EQ(source.tick(), 1);
    EXPECT_EQ(in.stored, QStringList{text(kCall1)}) << "the cut line waits for its end";

    // The still open handle follows the renamed file, so this tail lands in the temp file after it
    // was read.
    companion.write(kCall2.mid(10) + "\n");
    // The companion program notices its log has gone and starts a new one.
    companion.close();
    write(logPath(), kCall3 + "\n");
    // Returns 2: the tail read from the temp file before its delete completes the held second
    // line, and the new log brings the third.
    EXPECT_EQ(source.tick(), 2);
    EXPECT_EQ(in.stored, QStringList({text(kCall1), text(kCall2), text(kCall3)}));

    EXPECT_EQ(source.tick(), 0);
    EXPECT_EQ(source.tick(), 0);
    EXPECT_EQ(in.stored.size(), 3) << "nothing is read twice";
}

TEST_F(CompanionLogSourceTest, NamesResolveInsideTheHomeFolder)
{
    // A backslash acts as a folder separator and names match an existing folder whatever its case:
    // Karel\DS200.LOG finds KAREL/ds200.log, and the temp name lands in that same folder.
    in.set("Karel", "Karelin Yazdığı Log Dosyası Adı", "Karel\\DS200.LOG");
    in.set("Karel", "Karelden Okunan Temp Dosyası Adı", "karel/okunan.tmp");
    ASSERT_TRUE(QDir(home()).mkdir("KAREL"));
    write(home() + "/KAREL/ds200.log", kCall1 + "\r");
    EXPECT_EQ(source.logPath(), home() + "/KAREL/ds200.log");
    EXPECT_EQ(source.tick(), 1);
    EXPECT_TRUE(QFile::exists(home() + "/KAREL/okunan.tmp"));
}

TEST_F(CompanionLogSourceTest, ATempFileThatCannotBeDeletedKeepsTheLogForLater)
{
    // A non-empty folder under the temp name cannot be deleted, so the tick skips the rename and
    // leaves the log for later.
    ASSERT_TRUE(QDir(home()).mkpath("SntTemp.Tmp/inside"));
    write(logPath(), kCall1 + "\r\n");
    EXPECT_EQ(source.tick(), 0);
    EXPECT_EQ(traces(), QStringList({"TempDosya Silinemedi", "Karel Dosyası Rename Edilemedi"}));
    EXPECT_TRUE(QFile::exists(logPath()));

    ASSERT_TRUE(QDir(tempPath()).removeRecursively());
    EXPECT_EQ(source.tick(), 1);
    EXPECT_EQ(in.stored, QStringList{text(kCall1)});
}

} // namespace
