/*
 * Tests Schema::create on a SQLite file made fresh for each test. Every table on a known list is
 * described, and each described table is created with exactly its columns. Chosen columns have
 * their declared types and widths, and statements the system runs in its own SQL form work after
 * Dialect::translate. The LOGLISTESI view shows LOG rows under its own names, and running create
 * again keeps the rows and adds nothing. The fixture opens the connection under a unique name and
 * removes it after closing.
 */
#include "data/Dialect.h"
#include "data/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SchemaTablesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A counter gives each test its own connection name, because addDatabase replaces an
        // existing connection with the same name.
        static int serial = 0;
        m_name = QStringLiteral("schema_tables_test_%1").arg(++serial);
        m_db = QSqlDatabase::addDatabase(m_dialect.qtDriver(), m_name);
        // The file lives in the per-test temporary dir, so each test starts with an empty
        // database.
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("santral.db")));
        ASSERT_TRUE(m_db.open()) << m_db.lastError().text().toStdString();
        const Status s = Schema::create(m_db, m_dialect);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }

    void TearDown() override
    {
        m_db.close();
        // The handle is reset before removeDatabase, because Qt warns when a connection is removed
        // while a copy of it is still alive.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Runs a statement in the program's SQL form; the error text when it fails.
    QString run(const QString &sql)
    {
        QSqlQuery q(m_db);
        // An empty string means success, so the tests compare with "" and the error text is
        // printed on failure.
        return q.exec(m_dialect.translate(sql)) ? QString() : q.lastError().text();
    }

    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(m_db);
        // A failed statement or an empty result gives an invalid QVariant, which toInt reads as 0.
        if (!q.exec(m_dialect.translate(sql)) || !q.next())
            return {};
        return q.value(0);
    }

    // Declared type of every created column, by upper-case name.
    QMap<QString, QString> createdColumns(const QString &table)
    {
        QMap<QString, QString> out;
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(m_dialect.quoteIdentifier(table)));
        while (q.next())
            out.insert(q.value(1).toString().toUpper(), q.value(2).toString().toUpper());
        return out;
    }

    QTemporaryDir m_dir;
    SqliteDialect m_dialect;
    QString m_name;
    QSqlDatabase m_db;
};

TEST_F(SchemaTablesTest, CreatesEveryTableTheSystemUsesWithAllItsColumns)
{
    // This list is kept apart from Schema, so a table dropped from the description is noticed.
    const QStringList known = {
        "SANTRAL", "SANTARV", "ICHAT",    "EXTRATEL",  "TELTARIFE", "USER",     "ERISIM",
        "USERD",   "LOG",     "PTARIH",   "SUBELER",   "SAYACLAR",  "DOVIZ",    "DOVIZISL",
        "MESAJ",   "FORMLAR", "FORMDETAY", "LANG",     "LANGCAPT",  "REHBER",   "MANUAL",
        "CIN",     "ODALAR",  "FOLYOISL", "DEPART",    "CONFIG",    "OTEL"};
    for (const QString &name : known)
        EXPECT_NE(Schema::table(name), nullptr) << name.toStdString();

    for (const TableDef &t : Schema::tables()) {
        ASSERT_TRUE(m_dialect.tableExists(m_db, t.name)) << t.name.toStdString();
        const QMap<QString, QString> created = createdColumns(t.name);
        // Equal counts together with the contains checks below mean there is no extra column and
        // no missing one.
        EXPECT_EQ(created.size(), t.columns.size()) << t.name.toStdString();
        for (const ColumnDef &c : t.columns)
            EXPECT_TRUE(created.contains(c.name.toUpper()))
                << t.name.toStdString() << "." << c.name.toStdString();
    }
}

TEST_F(SchemaTablesTest, ColumnsThatTheSystemReliesOnHaveTheirTypesAndWidths)
{
    struct Case
    {
        const char *table;
        const char *column;
        const char *type;
    };
    // Types are the declared text that SQLite keeps, upper-cased by createdColumns.
    const Case cases[] = {
        {"SANTRAL", "TARIH", "DATE"},           {"SANTRAL", "SAAT", "TIME"},
        {"SANTRAL", "ICHAT", "VARCHAR(10)"},    {"SANTRAL", "ARANANNO", "VARCHAR(20)"},
        {"SANTRAL", "SURE", "VARCHAR(8)"},      {"SANTRAL", "KONTUR", "INTEGER"},
        {"SANTRAL", "FIYAT", "DOUBLE"},         {"SANTRAL", "NOTE", "VARCHAR(80)"},
        {"SANTRAL", "AKTARILDI", "SMALLINT"},   {"SANTRAL", "KCN", "VARCHAR(1)"},
        {"SANTRAL", "NO", "INTEGER"},           {"SANTARV", "FIYAT", "DOUBLE"},
        {"SANTARV", "NOTE", "VARCHAR(80)"},     {"SANTARV", "COUNTER", "INTEGER"},
        {"ICHAT", "KODU", "VARCHAR(10)"},       {"ICHAT", "YERI", "VARCHAR(30)"},
        {"ICHAT", "CARPAN", "DOUBLE"},          {"EXTRATEL", "TELNO", "VARCHAR(20)"},
        {"TELTARIFE", "ULKEKODU", "VARCHAR(10)"}, {"TELTARIFE", "FIYAT", "DOUBLE"},
        {"CONFIG", "PROGNAME", "VARCHAR(50)"},  {"CONFIG", "SECTIONSTR", "VARCHAR(200)"},
        {"CONFIG", "KEYNAME", "VARCHAR(200)"},  {"CONFIG", "VALUESTR", "VARCHAR(200)"},
        {"USER", "KODU", "VARCHAR(15)"},        {"USER", "YETKISI", "INTEGER"},
        {"USER", "YGRUBU", "SMALLINT"},         {"USER", "SANTRAL", "SMALLINT"},
        {"USER", "USERID", "INTEGER"},          {"USERD", "LISTE", "SMALLINT"},
        {"LOG", "TARIH", "DATE"},               {"LOG", "SAAT", "VARCHAR(11)"},
        {"LOG", "USER", "VARCHAR(15)"},         {"LOG", "TABLE", "VARCHAR(15)"},
        {"LOG", "DEGISIKLIK", "VARCHAR(100)"},  {"LOG", "ICERIK1", "TEXT"},
        {"DOVIZISL", "KUR3", "DOUBLE"},         {"MESAJ", "TARIH", "TIMESTAMP"},
        {"PTARIH", "TARIH", "DATE"},            {"FORMDETAY", "FORMDETAYID", "INTEGER"},
        {"SUBELER", "LOGO", "BLOB"},            {"FOLYOISL", "FOLYONO", "DOUBLE"},
        {"FOLYOISL", "KISINO", "VARCHAR(1)"},   {"FOLYOISL", "TARIH", "DATE"},
        {"FOLYOISL", "SAAT", "TIME"},           {"FOLYOISL", "DEPT", "VARCHAR(5)"},
        {"FOLYOISL", "ENO", "VARCHAR(15)"},     {"FOLYOISL", "NOTE", "VARCHAR(30)"},
        {"FOLYOISL", "BORC", "DOUBLE"},         {"FOLYOISL", "YETKILI", "VARCHAR(5)"},
        {"FOLYOISL", "DOVIZKODU", "VARCHAR(5)"}, {"FOLYOISL", "DOVIZTUTAR", "DOUBLE"},
        {"FOLYOISL", "COUNTER", "INTEGER"},     {"FOLYOISL", "GELIRGRUBU", "VARCHAR(5)"},
        {"FOLYOISL", "ILKKNO", "INTEGER"},      {"CIN", "FOLYOIND", "DOUBLE"},
        {"CIN", "MADI5", "VARCHAR(30)"},        {"ODALAR", "DURUM", "VARCHAR(10)"},
        {"DEPART", "STDGELIRGRUBU", "VARCHAR(5)"},
    };
    for (const Case &c : cases) {
        const QMap<QString, QString> created = createdColumns(c.table);
        // A missing column gives an empty type, and the failure names the table and column.
        EXPECT_EQ(created.value(c.column).toStdString(), c.type) << c.table << "." << c.column;
    }
}

TEST_F(SchemaTablesTest, TheSystemsStatementsRunOnTheNewSchema)
{
    // The statements use bracketed names and TOP, which translate must turn into a form SQLite
    // accepts.
    const char *statements[] = {
        "INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],AKTARILDI) "
        "VALUES ('2024-03-01','10:15:00','101','00441234567','01:30',7,0.07,'x',0)",
        "SELECT * FROM SANTRAL  WHERE AKTARILDI=0 AND TARIH = '2024-03-01' AND ICHAT = '101' "
        "ORDER BY TARIH, SAAT ",
        "INSERT INTO SANTARV (TARIH,COUNTER,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],"
        "AKTARILDI,KCN ) SELECT TARIH,COUNTER,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],"
        "AKTARILDI,KCN  FROM SANTRAL WHERE TARIH <= '2024-03-01'",
        "DELETE FROM SANTRAL WHERE TARIH <= '2024-03-01'",
        "SELECT CARPAN FROM ICHAT WHERE KODU='101'",
        "SELECT CARPAN FROM EXTRATEL WHERE TELNO='00441234567'",
        "SELECT ULKEKODU,FIYAT FROM TELTARIFE WHERE ULKEKODU='04412'",
        "SELECT FOLYOIND,KNO,KONAKLAMA,EK3 FROM CIN WHERE ODANO = '105'",
        "SELECT KNO FROM CIN WHERE MADI1 LIKE '%AY%' OR MADI5 LIKE '%AY%'",
        "SELECT TOP 1 STDGELIRGRUBU FROM DEPART WHERE KODU='13'",
        "UPDATE ODALAR SET DURUM=NULL WHERE ODANO='105'",
        " INSERT INTO FOLYOISL (FOLYONO,TARIH,SAAT,KISINO,[NOTE],DEPT,BORC,DOVIZKODU,"
        "DOVIZTUTAR,YETKILI) VALUES (5,'2024-03-01','10:15:00','1' ,'SANTRALDEN POST' , "
        "'13',5000,'TL',5000,'TEL')",
        "INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
        "VALUES ('SANTRAL' , 'Genel', 'WakeUp', 'W')",
        "INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES('SUBELER',2)",
        "UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE [TABLENAME] = 'SUBELER'",
        "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
        "VALUES ('2024-03-01','10:15:00','S (pc1)','EKLE','ICHAT','101','BP : ','KODU : 101')",
        "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,ONBURO,STOK,SANTRAL,POS,MUHASEBE,"
        "PERSONEL,RAPORLAR,SATINALMA) VALUES ('GENEL','GENEL',7,1,1,1,1,1,1,1,1,1,1)",
        "UPDATE [USER] SET ONBURO=1 WHERE ONBURO IS NULL ",
        "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) "
        "SELECT KODU, 'Görüşme Listesi',1,1,1,1,1,1,1,1,1 FROM [USER] WHERE YGRUBU <> 0",
        "INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) "
        "VALUES (01,'2024-03-01','10:15:00',00,'A')",
        "SELECT COUNT(*) FROM MESAJ WHERE ALAN='S' AND OKUNDU=0",
        "INSERT INTO DOVIZ (KODU,ADI) VALUES ('TL','TURK LIRASI')",
        "SELECT KUR3 AS SONUC FROM DOVIZISL WHERE TARIH='2024-03-01' AND KODU='EURO'",
        "DELETE FROM  PTARIH ",
        "INSERT INTO PTARIH (TARIH) VALUES('2024-03-01')",
        "INSERT INTO FORMLAR (FORMADI, CAPTION, WSTATE, MAXKAYIT, LBASLIK, KBASLIK, DBASLIK, "
        "LGIRIS, DGIRIS, ETABLENAME, EFILTER, ECOLUMNS, EORDER,WIDTH,HEIGHT,TARIHALANI )"
        "VALUES ('FConfig','K',0,1000,'K','K','K',1,0,'CONFIG','','','',640,480,'')",
        "SELECT * FROM FORMDETAY WHERE FORMDETAY.FORMADI = 'FConfig'",
        "INSERT INTO LANG VALUES ('ENGLISH','Kayıt Yok!','Kayıt Yok!')",
        "INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION) VALUES ('FConfig', 'TSG' , 'Liste')",
        "SELECT (MAX(COUNTER)+1) FROM REHBER",
        "SELECT KONUNO,KONU,SAYFANO,METIN,RESIM FROM MANUAL",
        "SELECT OTEL,ODASAYI,KISISAYI,UNVAN,ADRES,VD,VDNO,YETKILI,TEL,FAX,CEP,OTELADI FROM OTEL",
    };
    for (const char *sql : statements)
        EXPECT_EQ(run(sql).toStdString(), "") << sql;

    // The single SANTRAL row was copied to SANTARV and then deleted, leaving counts of 1 and 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SANTARV").toInt(), 1);
    // NO was not given in the copy, so SANTARV numbered its first row 1 itself.
    EXPECT_EQ(scalar("SELECT NO FROM SANTARV").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SANTRAL").toInt(), 0);
    // COUNTER was not given in the FOLYOISL insert either, and its first row got 1.
    EXPECT_EQ(scalar("SELECT COUNTER FROM FOLYOISL").toInt(), 1);
    // SIRANO was inserted as 2 and then raised by one, giving 3.
    EXPECT_EQ(scalar("SELECT SIRANO FROM SAYACLAR").toInt(), 3);
    // The only user has YGRUBU 1, which is not 0, so the copy made one USERD row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USERD").toInt(), 1);
}

TEST_F(SchemaTablesTest, HistoryViewShowsLogRowsUnderItsOwnNames)
{
    // The view shows USER as KULLANICI and TABLE as TABLOADI, and the row is found by those names.
    ASSERT_EQ(run("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK) "
                  "VALUES ('2024-03-01','10:15:00','S (pc1)','YENILE','ICHAT','101','BP : ')")
                  .toStdString(),
              "");
    QSqlQuery q(m_db);
    ASSERT_TRUE(q.exec(m_dialect.translate(
        "SELECT LOGID,TARIH,SAAT,KULLANICI,ISLEM,TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK "
        "FROM LOGLISTESI WHERE KAYITNO='101' AND [TABLOADI]='ICHAT' "
        "ORDER BY TARIH DESC,SAAT DESC")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    // LOGID is 1 for the first LOG row.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("S (pc1)"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("YENILE"));
    // Exactly one row matches.
    EXPECT_FALSE(q.next());
}

TEST_F(SchemaTablesTest, CreatingAgainLeavesTablesAndRowsAlone)
{
    ASSERT_EQ(run("INSERT INTO ICHAT (KODU,YERI) VALUES ('101','105')").toStdString(), "");
    // A second create on a schema that already holds rows still succeeds.
    const Status again = Schema::create(m_db, m_dialect);
    ASSERT_TRUE(again.ok()) << again.error().toStdString();
    EXPECT_EQ(scalar("SELECT YERI FROM ICHAT WHERE KODU='101'").toString(),
              QStringLiteral("105"));
    // Names starting with sqlite are SQLite's own tables, such as sqlite_sequence, and are left
    // out. The count equals the described tables plus views, so nothing was made twice or extra.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view') "
                     "AND name NOT LIKE 'sqlite%'")
                  .toInt(),
              Schema::tables().size() + Schema::views().size());
}

} // namespace
