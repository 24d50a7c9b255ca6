/*
 * Tests ReportWorkbench at two levels. Database-free rule tests cover isForbidden and textLayout.
 * Parameterised tests on a started program with each database engine cover the rest: queries and
 * commands into the grid with journalling, refusal of protected tables, the report timeout, BUGUN
 * as the program date, table structure listings, grid report files, and naming of preview
 * definitions. The journals helper reads all statement journal files under Actions, so the tests
 * can look for statement text in them.
 */
#include "reports/ReportWorkbench.h"

#include "data/IniFile.h"
#include "data/TFSDM.h"
#include "support/SessionState.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using Column = ReportWorkbench::Column;

// Any table whose name holds USER or CONFIG is refused for every statement. FOLYOISL is refused
// only for DELETE and UPDATE, whatever the case, quoting or Unicode escaping of the name.
TEST(ReportWorkbenchRulesTest, StatementsOnTheUsersTheSettingsAndFolioDeletesAreRefused)
{
    const struct
    {
        const char *sql;
        bool refused;
    } cases[] = {
        {"SELECT * FROM [USER]", true},
        {"select kodu from userd", true}, // any table whose name holds USER
        {"UPDATE CONFIG SET DEGER='1'", true},
        {"SELECT * FROM CONFIG", true},
        {"DELETE FROM FOLYOISL WHERE 1=1", true},
        {"update folyoisl set tutar=0", true},
        {"SELECT * FROM FOLYOISL", false},
        {"DELETE FROM SANTRAL WHERE KONTUR=0", false},
        {"SELECT ICHAT, SUM(FIYAT) FROM SANTRAL GROUP BY ICHAT", false},
        // Quoted and escaped spellings of the names.
        {"SELECT * FROM \"user\"", true},
        {"SELECT * FROM `User`", true},
        {"SELECT * FROM public.\"config\"", true},
        {"SELECT * FROM U&\"\\0075ser\"", true},
        {"SELECT * FROM u&\"\\0063\\006F\\006E\\0066\\0069\\0067\"", true},
        {"SELECT * FROM U&\"\\+000075\\+000073er\"", true},
        {"SELECT * FROM U&\"!0075ser\" UESCAPE '!'", true},
        {"SELECT * FROM U&\"!0075ser\" /* x */ UESCAPE\n'!'", true},
        {"SELECT U&'\\0055SER' FROM ICHAT", true},
        {"SELECT U&'d\\0061t\\+000061' FROM ICHAT", false},
        {"SELECT U&\"\\\\0075\" FROM ICHAT", false}, // a doubled escape is a backslash
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportWorkbench::isForbidden(c.sql), c.refused) << c.sql;
}

// Column widths are in pixels at 8 per character. Floats get $ and :N, integers and booleans get >
// and :N, dates get :D, and text gets nothing extra. The placeholder grows to hold its prefix,
// name, suffix and brackets: 40 pixels gives 5 characters, but "[>ADEDI:N]" needs 10, so the
// caption and rule become 10 wide as well.
TEST(ReportWorkbenchRulesTest, PlaceholdersFollowTheFieldKindAndAreAlwaysWideEnoughForTheName)
{
    const struct
    {
        Column column;
        const char *caption, *rule, *detail;
    } cases[] = {
        // 200 pixels is 25 characters, cut to 20.
        {{"Tutar", "FIYAT", ColumnType::Float, 200},
         "Tutar               ", "--------------------", "[$FIYAT:N          ]"},
        // 40 pixels is 5 characters, less than ">" + name + ":N" and two brackets.
        {{"Sayi", "ADEDI", ColumnType::Integer, 40}, "Sayi      ", "----------", "[>ADEDI:N]"},
        {{"Tarih", "TARIH", ColumnType::Date, 96}, "Tarih       ", "------------",
         "[TARIH:D   ]"},
        {{"Aktarıldı", "AKTARILDI", ColumnType::Bool, 64}, "Aktarıldı     ", "--------------",
         "[>AKTARILDI:N]"},
        {{"İç Hat", "ICHAT", ColumnType::Text, 80}, "İç Hat    ", "----------", "[ICHAT   ]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column.field.toStdString());
        const QStringList lines = ReportWorkbench::textLayout({c.column});
        // Nine heading lines come first, then the caption row, the rule and the detail band.
        ASSERT_EQ(lines.size(), 12);
        EXPECT_EQ(lines.at(9), " " + QString(" ") + QString::fromUtf8(c.caption));
        EXPECT_EQ(lines.at(10), "  " + QString(c.rule));
        // The detail band is wrapped in braces, with a blank after the opening one.
        EXPECT_EQ(lines.at(11), "{ " + QString(c.detail) + "}");
    }
}

TEST(ReportWorkbenchRulesTest, TheTextLayoutHasItsHeadingAndSkipsHiddenAndNarrowColumns)
{
    // The hidden column (visible false) and the 7-pixel one, which is under one character, are
    // left out. Tutar at 120 pixels gets 15 characters.
    const QStringList lines = ReportWorkbench::textLayout(
        {{"İç Hat", "ICHAT", ColumnType::Text, 80},
         {"Gizli", "NOTE", ColumnType::Text, 200, false},
         {"Dar", "KCN", ColumnType::Text, 7},
         {"Tutar", "FIYAT", ColumnType::Float, 120}});
    // The date, time and taken-on lines sit 78 blanks in.
    const QString right(78, ' ');
    EXPECT_EQ(lines.mid(0, 9),
              QStringList({"", "Varnelo", right + "Tarih       : [BUGUN   ]",
                           right + "Saat        :   [BUSAAT]", right + "Alındığı T. : [GTARIH  ]",
                           "", QString(25, ' ') + "............      LİSTESİ  ", "", ""}));
    // "İç Hat" is padded to its 10-character placeholder, plus one separating blank, then "Tutar"
    // is padded to 15.
    EXPECT_EQ(lines.at(9), "  İç Hat     Tutar          ");
    EXPECT_EQ(lines.at(11), "{ [ICHAT   ] [$FIYAT:N     ]}");
}

// The workbench on a real database of either engine.
class ReportWorkbenchTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // If the base setup failed fatally, no extensions are added and the test stops here.
        if (HasFatalFailure())
            return;
        // Adds the extension records that the tests below read; the grid test expects three of
        // them.
        addExtensions();
    }

    // Every line of the statement journals in Actions/.
    QString journals() const
    {
        QString text;
        const QDir actions(t->homePath() + "/Actions");
        for (const QString &name : actions.entryList({"SQL*"}, QDir::Files)) {
            QFile f(actions.filePath(name));
            // Journal files that cannot be opened are skipped rather than failing the helper.
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll());
        }
        return text;
    }
};

TEST_P(ReportWorkbenchTest, AQueryOpensIntoTheGridAndEveryStatementIsJournalled)
{
    ReportWorkbench w(*sdm);
    const Result<ReportWorkbench::Outcome> q
        = w.run("SELECT KODU, KULLANICI, CARPAN FROM ICHAT WHERE 1=1  ORDER BY KODU");
    ASSERT_TRUE(q) << q.error().toStdString();
    EXPECT_TRUE(q->query);
    EXPECT_EQ(q->rows, 3);
    EXPECT_EQ(q->table, "ICHAT");
    ASSERT_EQ(w.query().Fields().size(), 3);
    EXPECT_EQ(w.query().Fields().at(2).type, ColumnType::Float);
    EXPECT_EQ(w.query().value(2, 0).toString(), "2000");
    // Even a SELECT leaves one SQL entry in the log table.
    EXPECT_EQ(
        t->scalar("SELECT COUNT(*) FROM [LOG] WHERE [TABLE]='SQL' AND ISLEM='UPDDEL'").toInt(), 1);

    const Result<ReportWorkbench::Outcome> c = w.run("DELETE FROM ICHAT WHERE KODU='2000'");
    ASSERT_TRUE(c) << c.error().toStdString();
    // A command reports query false and really deletes: 3 rows become 2.
    EXPECT_FALSE(c->query);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ICHAT").toInt(), 2);

    const QString journal = journals();
    // The journal holds the login line and the text of both statements.
    EXPECT_TRUE(journal.contains("Kullanıcı : ALI")) << journal.toStdString();
    EXPECT_TRUE(journal.contains("SELECT KODU, KULLANICI, CARPAN FROM ICHAT"))
        << journal.toStdString();
    EXPECT_TRUE(journal.contains("DELETE FROM ICHAT WHERE KODU='2000'")) << journal.toStdString();
}

TEST_P(ReportWorkbenchTest, ARefusedOrFailingStatementChangesNothingAndSaysWhy)
{
    ReportWorkbench w(*sdm);
    // The refused statement gets the fixed message and never reaches the journal.
    const Result<ReportWorkbench::Outcome> refused = w.run("DELETE FROM [USER]");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Bu tablolarla bu islemler yapilamaz");
    EXPECT_FALSE(journals().contains("DELETE FROM [USER]")) << "a refused statement never runs";

    EXPECT_FALSE(w.run("SELECT NOPE FROM ICHAT"));
    // After a failed query the grid query is left inactive.
    EXPECT_FALSE(w.query().Active());
    EXPECT_FALSE(w.run("UPDATE NOSUCHTABLE SET A=1"));
    // A statement of blanks alone is also an error.
    EXPECT_FALSE(w.run("   "));
}

// Every spelling the engine takes for the user table is refused before it runs.
TEST_P(ReportWorkbenchTest, QuotedAndEscapedNamesOfTheUserTableAreRefused)
{
    // The row in USER means each spelling below really reads something when run directly.
    t->exec("INSERT INTO [USER] (KODU,SIFRESI) VALUES ('ALI','gizli')");
    // Each engine accepts its own quoting, so the spellings tried differ between the server engine
    // and SQLite.
    const bool server = GetParam() == Dialect::Engine::Postgres;
    const QStringList spellings = server
        ? QStringList { "SELECT SIFRESI FROM \"user\"", "SELECT SIFRESI FROM public.\"user\"",
            "SELECT SIFRESI FROM U&\"\\0075ser\"",
            "SELECT SIFRESI FROM U&\"!0075!0073er\" UESCAPE '!'",
            "SELECT VALUESTR FROM U&\"\\+000063onfig\"" }
        : QStringList { "SELECT SIFRESI FROM \"user\"", "SELECT SIFRESI FROM [User]",
            "SELECT SIFRESI FROM `USER`", "SELECT VALUESTR FROM \"Config\"" };
    ReportWorkbench w(*sdm);
    for (const QString &sql : spellings) {
        SCOPED_TRACE(sql.toStdString());
        // The spelling does reach the table on this engine.
        QSqlQuery direct(t->db().database());
        // Running the spelling directly proves it names the table on this engine, so the refusal
        // comes from the workbench.
        ASSERT_TRUE(direct.exec(sql)) << direct.lastError().text().toStdString();
        const Result<ReportWorkbench::Outcome> refused = w.run(sql);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), ReportWorkbench::forbiddenText());
        EXPECT_FALSE(w.query().Active());
    }
}

TEST_P(ReportWorkbenchTest, AQueryIsStoppedAfterTheReportTimeout)
{
    if (GetParam() != Dialect::Engine::Postgres)
        GTEST_SKIP() << "SQLite has no statement timeout";
    // The report timeout is set to 1, below the three-second sleep in the query.
    ASSERT_TRUE(sdm->params().WriteParam("Raporlar", "Zaman Asimi Suresi", "1"));
    ReportWorkbench w(*sdm);
    const Result<ReportWorkbench::Outcome> q = w.run("SELECT pg_sleep(3), KODU FROM ICHAT");
    ASSERT_FALSE(q);
    EXPECT_TRUE(q.error().contains("statement timeout")) << q.error().toStdString();
    EXPECT_FALSE(w.query().Active());
}

TEST_P(ReportWorkbenchTest, TheProgramDateStandsForBUGUN)
{
    // One call on the program date and one three days earlier; BUGUN must match only the first.
    t->exec("INSERT INTO SANTRAL (TARIH,ICHAT,FIYAT) VALUES (?,'101',1)",
            {t->db().dialect().toDatabase(sdm->ProgramDate())});
    t->exec("INSERT INTO SANTRAL (TARIH,ICHAT,FIYAT) VALUES (?,'102',1)",
            {t->db().dialect().toDatabase(sdm->ProgramDate().addDays(-3))});
    ReportWorkbench w(*sdm);
    const Result<ReportWorkbench::Outcome> q = w.run("SELECT ICHAT FROM SANTRAL WHERE TARIH=BUGUN");
    ASSERT_TRUE(q) << q.error().toStdString();
    EXPECT_EQ(q->rows, 1);
}

TEST_P(ReportWorkbenchTest, TheTableStructureNamesEachFieldsKind)
{
    ReportWorkbench w(*sdm);
    const Result<QStringList> lines = w.tableStructure("ICHAT");
    ASSERT_TRUE(lines) << lines.error().toStdString();
    // The listing is the table name, two blanks, a header and a rule, then one line per field:
    // text fields as String with their length, and CARPAN as Float.
    EXPECT_EQ(*lines, QStringList({"ICHAT", "", "", "Field Name          Field Type ",
                                   "---------------     ------------",
                                   "KODU            :  String(10)",
                                   "YERI            :  String(30)",
                                   "KULLANICI       :  String(30)",
                                   "NOTE            :  String(50)",
                                   "GRUBU           :  String(20)",
                                   "CARPAN          :  Float"}));
    // An unknown table gives an error rather than an empty listing.
    EXPECT_FALSE(w.tableStructure("NOSUCHTABLE"));
}

TEST_P(ReportWorkbenchTest, AGridReportKeepsItsStatementAndColumns)
{
    ReportWorkbench w(*sdm);
    const QString path = w.gridReportPath("Dahili Liste");
    const QList<SectionColumn> columns{{"KULLANICI", "Kullanıcı", 120},
                                                {"KODU", "Kod", 60}};
    ASSERT_TRUE(w.saveGridReport(path, "SELECT * FROM ICHAT", columns));
    // Grid reports are kept under RprX in the home folder.
    EXPECT_TRUE(path.startsWith(t->homePath() + "/RprX/"));
    const Result<ReportWorkbench::GridReport> back = ReportWorkbench::readGridReport(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sql, "SELECT * FROM ICHAT");
    EXPECT_EQ(back->columns, columns);
    // Reading a name that was never saved fails.
    EXPECT_FALSE(ReportWorkbench::readGridReport(w.gridReportPath("Yok")));
}

TEST_P(ReportWorkbenchTest, TheShownDefinitionIsNamedAfterTheUser)
{
    ReportWorkbench w(*sdm);
    changeLogin(*sdm, [&](LoginState &s) { s.userCode = "AYSEGULKAYA"; });
    Result<QString> name = w.saveForPreview("SELECT * FROM ICHAT\n{[KODU]}");
    ASSERT_TRUE(name);
    // An eleven-character user code is cut to its first eight characters.
    EXPECT_EQ(*name, "AYSEGULK");
    QFile f(t->home().filePath("Rpr/AYSEGULK"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "SELECT * FROM ICHAT\n{[KODU]}");

    changeLogin(*sdm, [&](LoginState &s) { s.userCode = "../../x"; });
    name = w.saveForPreview("x");
    ASSERT_TRUE(name);
    // Slashes become underscores, so the file stays inside Rpr.
    EXPECT_EQ(*name, ".._.._x") << "a code never leads out of Rpr/";

    changeLogin(*sdm, [&](LoginState &s) { s.userCode.clear(); });
    name = w.saveForPreview("x");
    ASSERT_TRUE(name);
    // An empty user code falls back to "Rapor".
    EXPECT_EQ(*name, "Rapor");
}

// Runs each parameterised test once for each database engine.
INSTANTIATE_ENGINES(ReportWorkbenchTest);

} // namespace
