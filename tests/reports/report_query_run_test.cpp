/*
 * Runs ReportQueryRun against the system data module on a fresh SQLite file, seeded with three
 * SANTRAL calls: two for extension 101 and one for 102. The define helper writes a report file
 * under Rpr and loads it. The built helper turns that report into filter output with a fixed
 * program date and the live dialect's date literals. Each test passes both to run and checks where
 * the result went: window lines, the chart callback, a refusal for the FastReport kinds, a
 * journalled command, or a per-record template.
 */
#include "TemplateTestSupport.h"

#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "reports/ReportQueryRun.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program's system data module on a new SQLite file, with a few calls.
class ReportQueryRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ConnectionSettings s;
        s.filePath = dir.filePath("t.db");
        ASSERT_TRUE(createNewDatabase(s).ok());
        // start must succeed before DB() is used for the seeding inserts below.
        sdm = std::make_unique<TFSDM>(HomeFolder(dir.path()), &ui, QStringList { s.filePath });
        ASSERT_TRUE(sdm->start().ok());
        QSqlQuery q(sdm->DB().database());
        // ARANANNO values 0212 and 0312 belong to 101 and 0532 to 102, so 101 is the first group
        // by ICHAT and 0212 the first by ARANANNO.
        for (const char *values : { "('101','0212',2,1.5)", "('101','0312',3,2.5)",
                 "('102','0532',4,4.0)" })
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO SANTRAL (ICHAT, ARANANNO, KONTUR, FIYAT) "
                                              "VALUES %1")
                                   .arg(values)));
    }

    ReportDefinition define(const QString &name, const QString &text)
    {
        QDir().mkpath(dir.filePath("Rpr"));
        QFile f(dir.filePath("Rpr/" + name));
        // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions returning
        // void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        const Result<ReportDefinition> d = ReportDefinition::load(sdm->home(), name, false);
        EXPECT_TRUE(d.ok());
        return *d;
    }

    ReportFilter::Output built(const ReportDefinition &d, const QString &group = {})
    {
        ReportFilter f;
        f.input.reportSql = d.sql;
        f.input.layoutText = d.layout.join('\n');
        f.input.groupBy = group;
        // Dates in the built SQL are written as the live database's dialect spells them.
        f.dateLiteral = [this](const QDate &day) { return sdm->DB().dialect().dateLiteral(day); };
        // A fixed program date keeps the filter output the same on whatever day the tests run.
        f.programDate = QDate(2024, 3, 15);
        return *f.build();
    }

    QTemporaryDir dir;
    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
};

TEST_F(ReportQueryRunTest, EachOutputKindGoesWhereItBelongs)
{
    // The ^ on ICHAT makes it the layout's group field, which the second run below relies on.
    const ReportDefinition d = define("T.RPR",
        "SELECT ICHAT, ARANANNO, FIYAT FROM SANTRAL WHERE 1=1 ORDER BY ICHAT\n"
        "{[^ICHAT][ARANANNO][$FIYAT  ]}\n");
    CollectingOutputs outputs;
    ReportQueryRun run(*sdm, outputs);
    QString charted;
    run.setChart([&](const QString &sql) {
        charted = sql;
        return Status();
    });

    // The text window, and the group key moved to the chosen field for this run only.
    Result<ReportResult> r = run.run(d, built(d, "ARANANNO"), "ARANANNO", OutputKind::TextWindow);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r->recordCount, 3);
    // With ARANANNO chosen as the group, the first header shows the smallest number, 0212.
    EXPECT_TRUE(outputs.lines(ReportDestination::Window).join('\n').contains(" Grup : 0212"));
    // No group given, so the layout's own ^ICHAT key applies again; a header for 101 shows that
    // the earlier override did not stick.
    r = run.run(d, built(d), {}, OutputKind::TextWindow);
    EXPECT_TRUE(outputs.lines(ReportDestination::Window).join('\n').contains(" Grup : 101"));

    r = run.run(d, built(d), {}, OutputKind::ChartOrDesign);
    ASSERT_TRUE(r.ok());
    // The chart receives only the statement, without the layout line that followed it in the file.
    EXPECT_EQ(charted, "SELECT ICHAT, ARANANNO, FIYAT FROM SANTRAL WHERE 1=1 ORDER BY ICHAT");

    // Both FastReport kinds must come back as errors.
    for (int kind : { OutputKind::FastReport2, OutputKind::FastReport3 })
        EXPECT_FALSE(run.run(d, built(d), {}, kind).ok()) << kind;
}

TEST_F(ReportQueryRunTest, ACommandRunsJournalledAndProducesNothing)
{
    const ReportDefinition d = define("SIL.RPR", "DELETE FROM SANTRAL WHERE ICHAT = \"102\"\n");
    CollectingOutputs outputs;
    ReportQueryRun run(*sdm, outputs);
    // Report mode is switched on only around the run and restored afterwards.
    sdm->setReportMode(true);
    const Result<ReportResult> r = run.run(d, built(d), {}, OutputKind::TextWindow);
    sdm->setReportMode(false);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // A command succeeds but produces nothing and sends no lines to any output.
    EXPECT_FALSE(r->produced);
    EXPECT_TRUE(outputs.received.empty());
    QSqlQuery q(sdm->DB().database());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM SANTRAL") && q.next());
    // Three seeded rows minus the one for 102.
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_FALSE(QDir(dir.filePath("Actions")).entryList({ "SQL*" }, QDir::Files).isEmpty())
        << "the report's command is in the day's statement journal";
}

TEST_F(ReportQueryRunTest, APerRecordTemplateRunsOncePerRow)
{
    // The template line has no braces, so it is applied once per record: finished is counted three
    // times.
    const ReportDefinition d = define("FIS.SBL",
        "SELECT ICHAT, ARANANNO FROM SANTRAL ORDER BY ARANANNO\nFis [ICHAT] [ARANANNO]\n");
    CollectingOutputs outputs;
    ReportQueryRun run(*sdm, outputs);
    const Result<ReportResult> r = run.run(d, built(d), {}, OutputKind::TextWindow);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(outputs.finished[ReportDestination::Window], 3);
    // Only the last record's output, 102 with 0532, is left in the lines. Each placeholder fills
    // the width of its bracketed text: [ICHAT] is 7 characters wide, so 102 gets four trailing
    // blanks.
    EXPECT_EQ(outputs.lines(ReportDestination::Window), QStringList { "Fis 102     0532      " });
}

} // namespace
