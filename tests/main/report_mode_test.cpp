/*
 * Runs the built santral program in report mode against a fresh SQLite database that the program
 * creates, fills it with 120 calls, and checks three things: what each output format writes, how
 * amounts are totalled and rounded, and how failures are reported. Every test goes through
 * santral(), which adds the home folder and turns a trailing Otel.db into that home's database
 * path. That in turn goes through run(), which waits up to a minute and returns the exit code with
 * both output streams. ReportModeTest's SetUp must come first: it creates the database, inserts
 * the calls and copies the call-totals definition into the home's Rpr folder.
 */
#include "reports/XmlDataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Resolved from this source file's own folder, so the fixtures are found whatever the working
// directory of the run is.
const QString kFixtures
    = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../reports/fixtures";

// Outcome of one finished run; exitCode stays -1 when the process did not end normally, so a crash
// or a kill after the timeout never passes as a success.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A program still running after 60 s is killed and reaped, so the test goes on and the output
    // written so far can still be read.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError()) };
}

ProgramRun santral(const QString &home, const QStringList &args)
{
    QStringList all = QStringList { "--home", home } + args;
    // Only a last argument that is exactly Otel.db is replaced; other relative paths such as
    // out/r.txt are passed as given, and the tests then look for them under the home folder.
    if (all.last() == "Otel.db")
        all.last() = home + "/Otel.db";
    return run(qEnvironmentVariable("SANTRAL_BUILD_DIR") + "/src/santral", all);
}

// A fresh database made by the program, with calls of two extensions, and the call-totals
// definition in its report folder.
class ReportModeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Run by hand, outside CTest, the program's place is not known.
        if (qEnvironmentVariableIsEmpty("SANTRAL_BUILD_DIR"))
            GTEST_SKIP() << "SANTRAL_BUILD_DIR names no build folder, so the built santral "
                            "is not run";
        // The program makes the database itself, so the tables the reports read have the program's
        // own layout.
        const ProgramRun r = santral(home.path(), { "--new-database", home.filePath("Otel.db") });
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        {
            // A named connection keeps this fill apart from any default connection; the inner
            // block ends db and q before removeDatabase, which Qt warns about while a handle to
            // the connection still exists.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
            db.setDatabaseName(home.filePath("Otel.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // Call i is made at 08:00 plus i minutes, so i = 119 gives 09:59; the first 70 calls
            // belong to extension 101 and the last 50 to 102; the dialled number ends in i padded
            // to four digits, 02125550119 for the last call; each costs 1.25, 150 in all.
            for (int i = 0; i < 120; ++i) {
                q.prepare("INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, ARANANNO, FIYAT) "
                          "VALUES ('2024-03-14', ?, ?, ?, ?)");
                q.addBindValue(QStringLiteral("%1:%2:00")
                                   .arg(8 + i / 60, 2, 10, QChar('0'))
                                   .arg(i % 60, 2, 10, QChar('0')));
                q.addBindValue(i < 70 ? "101" : "102");
                q.addBindValue(QStringLiteral("0212555%1").arg(i, 4, 10, QChar('0')));
                q.addBindValue(1.25);
                ASSERT_TRUE(q.exec());
            }
        }
        QSqlDatabase::removeDatabase("fill");
        QDir().mkpath(home.filePath("Rpr"));
        // The reports name this definition by file name only, and the tests expect the program to
        // find it in the home's Rpr folder.
        ASSERT_TRUE(QFile::copy(kFixtures + "/IHGTL.RPR", home.filePath("Rpr/IHGTL.RPR")));
    }
    // Constructed with the fixture, before SetUp runs, and deleted with everything in it when the
    // test ends.
    QTemporaryDir home;
};

TEST_F(ReportModeTest, EveryFormatWritesTheWholeReport)
{
    ProgramRun r = santral(home.path(),
        { "--report", "IHGTL.RPR", "--to", "out/r.txt", "--format", "txt", "Otel.db" });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile text(home.filePath("out/r.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(lines.contains(QString::fromUtf8("DAHİLİ HAT GÖRÜŞME TOPLAMLARI RAPORU")));
    // Group 102 and its last row, call 119 at 09:59, show the second extension's group is written;
    // the listed count shows all 120 calls reach the file.
    EXPECT_TRUE(lines.contains(" Grup : 102"));
    EXPECT_TRUE(lines.contains(" 102     02125550119 09:59"));
    EXPECT_TRUE(lines.contains(" Listelenen  120"));

    // The format follows the output's extension when --format is left out.
    r = santral(home.path(), { "--report", "IHGTL.RPR", "--to", "r.xml", "Otel.db" });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const Result<XmlDataset> xml = XmlDataset::read(home.filePath("r.xml"));
    ASSERT_TRUE(xml.ok()) << xml.error().toStdString();
    // One record per call, the last being call 119.
    EXPECT_EQ(xml->records.size(), 120);
    EXPECT_EQ(xml->records.last()[1], QVariant("02125550119"));
    EXPECT_EQ(xml->widths[1], 20) << "the dialled number's column as wide as its table says";

    const QString xlsx = home.filePath("r.xlsx");
    r = santral(
        home.path(), { "--report", "IHGTL.RPR", "--to", xlsx, "--format", "xlsx", "Otel.db" });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // An xlsx file is a zip archive; unzip -p prints one member to standard output, here the
    // shared strings where text cells are kept.
    const ProgramRun strings = run("unzip", { "-p", xlsx, "xl/sharedStrings.xml" });
    EXPECT_TRUE(strings.out.contains("Varnelo"));
    EXPECT_TRUE(strings.out.contains("IHGTL.RPR"));
    EXPECT_TRUE(strings.out.contains("02125550000") && strings.out.contains("02125550119"));
    const ProgramRun sheet = run("unzip", { "-p", xlsx, "xl/worksheets/sheet1.xml" });
    EXPECT_TRUE(sheet.out.contains("<c r=\"D125\"")) << "120 rows from row 6, then the sum";
    // The sum formula spans exactly the 120 data rows, and its cached value is 120 × 1.25 = 150.
    EXPECT_TRUE(sheet.out.contains("<f>SUM(D6:D125)</f><v>150</v>"));

    r = santral(home.path(), { "--report", "IHGTL.RPR", "--to", "r.pdf", "Otel.db" });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const ProgramRun info = run("pdfinfo", { home.filePath("r.pdf") });
    // 140 lines, the underline at line 3: a break before line 75, then a second page.
    EXPECT_TRUE(QRegularExpression("Pages:\\s+2\\n").match(info.out).hasMatch())
        << info.out.toStdString() << info.err.toStdString();
}

// Amounts in the text file as the engine totals and rounds them; each definition selects its
// own literal rows.
TEST_F(ReportModeTest, TextFileShowsAmountsAsTotalled)
{
    // Each case writes its own definition: a SELECT of literal rows, then one layout line. In
    // BAKIYE the third column is the first minus the second (10 − 4 = 6, 1 − 0 = 1), and the
    // totals line gives 11, 4 and 7. In YUVARLA, 12.345, −12.345 and 2.675 round away from zero to
    // two places, even though 12.345 and 2.675 as doubles lie just below the half.
    const struct
    {
        const char *name;
        const char *definition;
        QStringList lines;
    } cases[] = {
        { "BAKIYE.RPR",
            "SELECT 'X' AS G, 10 AS A, 4 AS B UNION ALL SELECT 'Y', 1, 0\n"
            "{[_G         ][$A    ][$B    ][$&&02-03]}\n",
            { " X               10.00    4.00      6.00 ", "   Adet:   1     10.00    4.00      6.00 ",
                " Y                1.00    0.00      1.00 ", "   Adet:   1      1.00    0.00      1.00 ",
                "                 11.00    4.00      7.00 " } },
        { "YUVARLA.RPR",
            "SELECT 'A' AS G, 12.345 AS T UNION ALL SELECT 'B', -12.345 "
            "UNION ALL SELECT 'C', 2.675\n"
            "{[^G         ][$T      ]}\n",
            { " A                 12.35 ", " Adet :    1       12.35 ", " B                -12.35 ",
                " Adet :    1      -12.35 ", " C                  2.68 ",
                " Adet :    1        2.68 " } },
    };
    // Both cases write to amounts.txt, which each run overwrites; SCOPED_TRACE names the
    // definition that failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile definition(home.filePath(QStringLiteral("Rpr/") + c.name));
        ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
        definition.write(c.definition);
        definition.close();
        const ProgramRun r = santral(home.path(),
            { "--report", c.name, "--to", "amounts.txt", "--format", "txt", "Otel.db" });
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile text(home.filePath("amounts.txt"));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        // Split into lines so each expected line, spaces included, must match a whole line and not
        // just part of one.
        const QStringList written = QString::fromUtf8(text.readAll()).split('\n');
        for (const QString &line : c.lines)
            EXPECT_TRUE(written.contains(line))
                << line.toStdString() << " not in:\n" << written.join('\n').toStdString();
    }
}

TEST_F(ReportModeTest, FailuresEndWithOneMessage)
{
    QFile command(home.filePath("Rpr/SIL.RPR"));
    ASSERT_TRUE(command.open(QIODevice::WriteOnly));
    // A definition whose statement deletes rows; its refusal is checked at the end by counting
    // what remains.
    command.write("DELETE FROM [SANTRAL]\n{[ICHAT]}\n");
    command.close();
    // Opened and closed at once, leaving a zero-length definition.
    QFile empty(home.filePath("Rpr/BOS.RPR"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    // Each case gives its exit code and a text its one message must hold. Exit 1 covers a missing
    // or empty definition, a statement other than SELECT, or an output path that cannot be
    // written; exit 2 covers a format the program does not know.
    const struct
    {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        { { "--report", "YOK.RPR", "--to", "r.txt", "Otel.db" }, 1, "YOK.RPR" },
        { { "--report", "IHGTL.RPR", "--to", "r.ods", "--format", "ods", "Otel.db" }, 2,
            "--format" },
        { { "--report", "SIL.RPR", "--to", "r.txt", "Otel.db" }, 1, "SELECT" },
        { { "--report", "IHGTL.RPR", "--to", "/proc/r.xlsx", "Otel.db" }, 1, "/proc/r.xlsx" },
        { { "--report", "BOS.RPR", "--to", "r.txt", "Otel.db" }, 1, "BOS.RPR Rapor Dosyası boş" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = santral(home.path(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Only lines carrying the program's prefix are counted, so other text on standard error
        // does not change the tally; exactly one must be there.
        const QStringList ours = r.err.split('\n').filter("santral: ");
        ASSERT_EQ(ours.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(ours[0].contains(c.message)) << r.err.toStdString();
    }
    // The command was refused, not run.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(home.filePath("Otel.db"));
    ASSERT_TRUE(db.open());
    QSqlQuery q("SELECT COUNT(*) FROM SANTRAL", db);
    ASSERT_TRUE(q.next());
    // SetUp inserted 120 rows, and all of them must still be present.
    EXPECT_EQ(q.value(0).toInt(), 120);
}

} // namespace
