/*
 * Checks that record history writes one LOGLISTESI row for each insert, each edit that changes
 * something and each delete made through a TDDSet, carrying the login user, table, record key, the
 * pinned date and time, a change summary and a field dump. It also checks that passwords stay out
 * or are masked, and that the history list and the static dump, summary and withoutHashes helpers
 * follow their formatting rules. The fixture installs a RecordHistory on each engine's database
 * with two name providers returning fixed strings. It then sets the user code and reads rows back
 * in write order.
 */
#include "data/TDDSet.h"
#include "security/RecordHistory.h"
#include "support/RoutinesFixture.h"

namespace {

class RecordHistoryTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // RoutinesFixture pins the clock to 2024-02-29 10:15:30, which the date and time checks
        // below rely on.
        r = std::make_unique<RoutinesFixture>(*t);
        history = std::make_unique<RecordHistory>(
            t->db(), r->messages, r->clock, [] { return QString("SUPERVISOR"); },
            [] { return QString("RESEPSIYON1"); });
        // Without install, datasets opened afterwards write no history and rows() stays empty.
        history->install();
        // Longer than the KULLANICI column, so the first test expects it cut to its first 15
        // characters, "ALI (resepsiyon".
        t->db().eUserCode = "ALI (resepsiyon-bilgisayari)";
    }
    std::unique_ptr<TDDSet> open(const QString &table)
    {
        auto ds = std::make_unique<TDDSet>(&t->db(), &t->ui());
        ds->eTableName = table;
        // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_TRUE(ds->Open());
        return ds;
    }
    struct Row
    {
        QString user, operation, table, recordNo, summary, dump, time;
        QDate date;
    };
    QList<Row> rows()
    {
        QList<Row> out;
        // Ordering by LOGID lets tests index the rows in the order the operations were made.
        QSqlQuery q = t->exec("SELECT KULLANICI,ISLEM,TABLOADI,KAYITNO,DEGISIKLIK,ICERIK1,SAAT,"
                              "TARIH FROM LOGLISTESI ORDER BY LOGID");
        while (q.next())
            out << Row { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                q.value(6).toString(), q.value(7).toDate() };
        return out;
    }
    std::unique_ptr<RoutinesFixture> r;
    std::unique_ptr<RecordHistory> history;
};

TEST_P(RecordHistoryTest, InsertEditAndDeleteEachLeaveARow)
{
    auto ds = open("ICHAT");
    ASSERT_TRUE(ds->Append());
    ASSERT_TRUE(ds->SetFieldValue("KODU", "101"));
    ASSERT_TRUE(ds->SetFieldValue("YERI", "Oda'lar"));
    ASSERT_TRUE(ds->Post());
    ASSERT_TRUE(ds->Edit());
    ASSERT_TRUE(ds->Post()); // nothing changed: no row
    ASSERT_TRUE(ds->SetFieldValue("YERI", "Lobi"));
    ASSERT_TRUE(ds->Post());
    ASSERT_TRUE(ds->Delete());

    const QList<Row> written = rows();
    // Five operations give three rows: the insert, the changing edit and the delete.
    ASSERT_EQ(written.size(), 3);
    struct Expected
    {
        const char *operation;
        const char *summary;
        const char *yeriLine;
    };
    // The apostrophe in "Oda'lar" comes out as a space. An insert's summary is a bare "BP : " and
    // a delete's is "BD", while an edit lists "field:old->new / ". Dump names are padded to 12
    // columns before ": ", old and new are joined by a tab and "--> ", and each line ends in \r.
    const Expected expected[] = {
        { "EKLE", "BP : ", "YERI        : Oda lar\r" },
        { "YENILE", "BP : YERI:Oda lar->Lobi / ", "YERI        : Oda lar\t--> Lobi\r" },
        { "SIL", "BD", "YERI        : Lobi\r" },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].operation);
        const Row &row = written.at(i);
        EXPECT_EQ(row.operation, expected[i].operation);
        EXPECT_EQ(row.summary, expected[i].summary);
        EXPECT_TRUE(row.dump.contains(expected[i].yeriLine)) << row.dump.toStdString();
        // KODU leads every dump, and its value 101 is also the record number.
        EXPECT_TRUE(row.dump.startsWith("KODU        : 101\r"));
        EXPECT_EQ(row.user, "ALI (resepsiyon") << "cut to the column";
        EXPECT_EQ(row.table, "ICHAT");
        EXPECT_EQ(row.recordNo, "101");
        EXPECT_EQ(row.date, QDate(2024, 2, 29));
        EXPECT_EQ(row.time, "10:15:30");
    }
}

TEST_P(RecordHistoryTest, NoUserNoHistoryAndANewKeyIsTheRecordNumber)
{
    // With no user code, posting writes no history at all.
    t->db().eUserCode.clear();
    auto ds = open("TELTARIFE");
    ASSERT_TRUE(ds->Append());
    ASSERT_TRUE(ds->SetFieldValue("ULKE", "Almanya"));
    ASSERT_TRUE(ds->Post());
    EXPECT_TRUE(rows().isEmpty());

    t->db().eUserCode = "ALI (ws1)";
    ASSERT_TRUE(ds->Append());
    ASSERT_TRUE(ds->SetFieldValue("ULKE", "Fransa"));
    ASSERT_TRUE(ds->Post());
    ASSERT_EQ(rows().size(), 1);
    // The record number must equal the TARIFEID key the dataset holds after posting, and not be
    // empty.
    EXPECT_EQ(rows().first().recordNo, ds->FieldByName("TARIFEID").toString());
    EXPECT_FALSE(rows().first().recordNo.isEmpty());
}

TEST_P(RecordHistoryTest, PasswordsNeverReachTheHistory)
{
    auto ds = open("USER");
    ASSERT_TRUE(ds->Append());
    ASSERT_TRUE(ds->SetFieldValue("KODU", "A"));
    ASSERT_TRUE(ds->SetFieldValue("SIFRESI", "GIZLI1"));
    ASSERT_TRUE(ds->Post());
    ASSERT_TRUE(ds->SetFieldValue("SIFRESI", "GIZLI2"));
    ASSERT_TRUE(ds->SetFieldValue("ADI", "Ali"));
    ASSERT_TRUE(ds->Post());
    ASSERT_TRUE(ds->SetFieldValue("SIFRESI", "GIZLI3"));
    ASSERT_TRUE(ds->Post()); // the password alone changed: a row, without it
    ASSERT_TRUE(ds->Delete());

    const QList<Row> written = rows();
    ASSERT_EQ(written.size(), 4);
    // The edit that changed SIFRESI and ADI together lists only ADI.
    EXPECT_EQ(written.at(1).summary, "BP : ADI:->Ali / ");
    // An edit of the password alone still writes a row, but with a bare summary.
    EXPECT_EQ(written.at(2).summary, "BP : ");
    for (const Row &row : written) {
        EXPECT_FALSE(row.dump.contains("SIFRESI")) << row.dump.toStdString();
        EXPECT_FALSE(row.dump.contains("GIZLI"));
        EXPECT_FALSE(row.summary.contains("GIZLI"));
    }
}

TEST_P(RecordHistoryTest, WriteLogEntryAndTheRecordsHistoryList)
{
    // Written directly rather than through a dataset: the quotes are dropped from the summary and
    // the dump stays empty.
    ASSERT_TRUE(history->WriteLogEntry("RAPOR", "R1", "SQL", "SELECT 'a' \"b\""));
    // A minute later makes the second R1 entry newer, so the newest-first check compares distinct
    // times.
    r->now = r->now.addSecs(60);
    ASSERT_TRUE(history->WriteLogEntry("RAPOR", "R1", "TASARIM", "degisti"));
    ASSERT_TRUE(history->WriteLogEntry("RAPOR", "R2", "SQL", "baska"));
    const Row first = rows().first();
    // The two name providers show up cut to 15 characters, the same width as the cut user code.
    EXPECT_EQ(first.user, "SUPER(RESEPSIY)");
    EXPECT_EQ(first.summary, "SELECT a b");
    EXPECT_TRUE(first.dump.isEmpty());

    TDDSet list(&t->db(), &t->ui());
    // Limits the list to RAPOR rows for R1, so the R2 entry is not counted.
    RecordHistory::showRecord(list, "RAPOR", "R1");
    ASSERT_TRUE(list.Open());
    ASSERT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.FieldByName("ISLEM").toString(), "TASARIM") << "newest first";
    EXPECT_FALSE(list.Append()) << "history is never edited";
}

TEST(RecordHistoryDumpTest, DumpAndSummaryRules)
{
    RecordChange c;
    c.kind = RecordChange::Kind::Edit;
    c.table = "X";
    // An unchanged field goes into the dump but not the summary. A name longer than 12 gets no
    // padding, and Float 2.0 prints as "2". SIFRESI never appears, and UZUN is absent from the
    // dump but reaches the summary, which is then cut to 100 characters.
    c.fields = { { "KISAALAN", ColumnType::Text, "a", "a" },
        { "COKUZUNALANADI", ColumnType::Text, "eski", "ye'ni" },
        { "TUTAR", ColumnType::Float, 1.5, 2.0 }, { "SIFRESI", ColumnType::Text, "P1", "P2" },
        { "UZUN", ColumnType::Text, "", QString(1000, 'x') } };
    const QString dump = RecordHistory::dump(c);
    EXPECT_EQ(dump,
        "KISAALAN    : a\r"
        "COKUZUNALANADI: eski\t--> ye ni\r"
        "TUTAR       : 1.5\t--> 2\r");
    const QString whole
        = "BP : COKUZUNALANADI:eski->ye ni / TUTAR:1.5->2 / UZUN:->" + QString(1000, 'x');
    EXPECT_EQ(RecordHistory::summary(c), whole.left(100));
    EXPECT_EQ(RecordHistory::summary(c).size(), 100);
}

// A parameter row that holds a password shows it masked, whatever the spelling of its key;
// other rows and the user's password keep their rules.
TEST(RecordHistoryDumpTest, APasswordParametersValueIsMasked)
{
    // An empty side stays empty rather than masked. The same key under table BASKA, or a
    // non-password key under CONFIG, shows its values plainly.
    const struct
    {
        const char *table, *section, *key, *oldValue, *newValue;
        const char *summary, *valueLine;
    } cases[] = {
        {"CONFIG", "Sistem", "Sistem Şifresi", "pbkdf2-sha256$1000$a$b", "pbkdf2-sha256$1000$c$d",
         "BP : VALUESTR:*****->***** / ", "VALUESTR    : *****\t--> *****\r"},
        {"CONFIG", "YETKILENDIRME", "KAPATMA SIFRESI", "", "pbkdf2-sha256$1000$c$d",
         "BP : VALUESTR:->***** / ", "VALUESTR    : \t--> *****\r"},
        {"CONFIG", "Telefonla Komut", "Santralden İşlem İçin Şifre No", "pbkdf2-sha256$1$a$b", "",
         "BP : VALUESTR:*****-> / ", "VALUESTR    : *****\t--> \r"},
        {"CONFIG", "Sistem", "Erisimleri izle", "0", "1", "BP : VALUESTR:0->1 / ",
         "VALUESTR    : 0\t--> 1\r"},
        {"BASKA", "Sistem", "Sistem Şifresi", "a", "b", "BP : VALUESTR:a->b / ",
         "VALUESTR    : a\t--> b\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.key);
        RecordChange change;
        change.kind = RecordChange::Kind::Edit;
        change.table = c.table;
        const QString section = QString::fromUtf8(c.section), key = QString::fromUtf8(c.key);
        change.fields = { { "SECTIONSTR", ColumnType::Text, section, section },
            { "KEYNAME", ColumnType::Text, key, key },
            { "VALUESTR", ColumnType::Text, QString(c.oldValue), QString(c.newValue) } };
        EXPECT_EQ(RecordHistory::summary(change), QString::fromUtf8(c.summary));
        EXPECT_TRUE(RecordHistory::dump(change).endsWith(QString::fromUtf8(c.valueLine)))
            << RecordHistory::dump(change).toStdString();
        // A delete's dump must not show the hash either.
        change.kind = RecordChange::Kind::Delete;
        EXPECT_FALSE(RecordHistory::dump(change).contains("pbkdf2"));
    }
}

// Rows written by an older version may hold a hash; the history list shows it masked.
TEST(RecordHistoryDumpTest, TheListHidesTheHashesOfOlderRows)
{
    // Each pbkdf2-sha256$ token, even one cut short, becomes ***** up to where its hash characters
    // stop, so "->" and " / " survive. A bare "pbkdf2" word is left as it is.
    const struct
    {
        const char *text, *shown;
    } cases[] = {
        {"BP : VALUESTR:pbkdf2-sha256$600000$ab+/=$cd=->pbkdf2-sha256$1000$x$y / ",
         "BP : VALUESTR:*****->***** / "},
        {"VALUESTR    : pbkdf2-sha256$60", "VALUESTR    : *****"}, // cut at the column's end
        {"ADI         : Ali\r", "ADI         : Ali\r"},
        {"pbkdf2 anlatımı", "pbkdf2 anlatımı"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecordHistory::withoutHashes(QString::fromUtf8(c.text)),
            QString::fromUtf8(c.shown));
}

// The fixture tests run on each engine; the dump tests above are plain TESTs that need no
// database.
INSTANTIATE_ENGINES(RecordHistoryTest);

} // namespace
