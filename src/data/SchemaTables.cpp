#include "data/Schema.h"

// Every table the program keeps, and the hotel system's tables that it reads and writes.
// Column order matters: the dataset layer takes the first column as the record number of
// history rows and numbers a plain integer first column ending in "ID" from SAYACLAR, so
// every table keeps its columns in the order the system knows them.
namespace Schema {

namespace {

// SANTRAL and its archive SANTARV share every column; each numbers its own rows, so the
// archive never receives NO. COUNTER is copied by archiving when the site says so.
TableDef callTable(const QString &name)
{
    return {name,
            {Col::date("TARIH"), Col::time("SAAT"), Col::text("ICHAT", 10),
             Col::text("ARANANNO", 20), Col::text("SURE", 8), Col::integer("KONTUR"),
             Col::real("FIYAT"), Col::text("NOTE", 80), Col::flag("AKTARILDI"),
             Col::text("KCN", 1), Col::identity("NO"), Col::integer("COUNTER"),
             Col::text("SINIF", 15), Col::real("MALIYET")},
            "NO",
            {{"IX_" + name + "_TARIH", {"TARIH", "SAAT"}, false},
             // The key closes the indexes the lists search by: a list's page of keys is
             // then read from the index alone, and only the page's own rows from the table.
             {"IX_" + name + "_ICHAT_NO", {"ICHAT", "TARIH", "NO"}, false, false,
              "IX_" + name + "_ICHAT"},
             // A dialled number is searched for by its start.
             {"IX_" + name + "_ARANANNO_NO", {"ARANANNO", "NO"}, false, true,
              "IX_" + name + "_ARANANNO"}}};
}

QList<TableDef> pipelineTables()
{
    return {
        callTable("SANTRAL"),
        callTable("SANTARV"),
        // Per workstation, the highest call-line number whose work is in the database,
        // written in the same transaction as that work, the run that holds the workstation
        // and when that run last said it was alive (see LineStore).
        {"SATIRSIRA",
         {Col::text("ISTASYON", 50), Col::bigint("SIRANO"), Col::text("SAHIP", 50),
          Col::bigint("CANLI")},
         "ISTASYON",
         {}},
        {"ICHAT",
         {Col::text("KODU", 10), Col::text("YERI", 30), Col::text("KULLANICI", 30),
          Col::text("NOTE", 50), Col::text("GRUBU", 20), Col::real("CARPAN")},
         "KODU",
         {}},
        {"EXTRATEL",
         {Col::text("TELNO", 20), Col::real("CARPAN")},
         {},
         {{"IX_EXTRATEL_TELNO", {"TELNO"}, false}}},
        {"TELTARIFE",
         {Col::identity("TARIFEID"), Col::text("ULKE", 50), Col::text("ULKEKODU", 10),
          Col::real("FIYAT")},
         "TARIFEID",
         {{"IX_TELTARIFE_ULKEKODU", {"ULKEKODU"}, false}}},
        // COUNTER is handed out as the highest plus one when a row is started, which is
        // empty on a new book, so it cannot be the key.
        {"REHBER",
         {Col::text("ADISOYADI", 25), Col::integer("COUNTER"), Col::text("CINSIYETI", 1),
          Col::text("DYERI", 15), Col::date("DTARIHI"), Col::text("BABAADI", 15),
          Col::text("GRUBU", 10), Col::text("YAZISMA", 2), Col::text("NOT", 15),
          Col::text("FIRMA", 15), Col::text("GOREVI", 15), Col::text("ISADRES", 55),
          Col::text("ISADRES2", 40), Col::text("ISPKODU", 7), Col::text("ISADRES3", 20),
          Col::text("VD", 25), Col::text("VDNO", 15), Col::text("EMAIL", 50),
          Col::text("ISTEL", 14), Col::text("ISTEL2", 14), Col::text("ISTEL3", 14),
          Col::text("ISFAXNO", 14), Col::text("CEPTEL", 14), Col::text("EVADRES", 40),
          Col::text("EVADRES2", 40), Col::text("EVPKODU", 7), Col::text("EVADRES3", 20),
          Col::text("EVTEL", 14), Col::text("EVFAX", 14), Col::text("ARACTEL", 14)},
         {},
         {{"IX_REHBER_ISTEL", {"ISTEL"}, false}}},
        {"MANUAL",
         {Col::identity("KONUID"), Col::text("KONUNO", 15), Col::text("KONU", 255),
          Col::real("SAYFANO"), Col::memo("METIN"), Col::blob("RESIM")},
         "KONUID",
         {}},
    };
}

// The destination tariff of exchanges that send no pulses: prices by dialled prefix, the
// time bands that multiply them, the holidays and the hotel's mark-ups. SANTRAL.SINIF and
// MALIYET keep the class and carrier price of the calls it priced.
QList<TableDef> tariffTables()
{
    return {
        {"HEDEFTARIFE",
         {Col::identity("HEDEFTARIFEID"), Col::text("ONEK", 20), Col::text("ADI", 50),
          Col::text("SINIF", 15), Col::text("BANT", 10), Col::integer("ILKSURE"),
          Col::real("ILKUCRET"), Col::integer("ADIMSURE"), Col::real("ADIMUCRET"),
          Col::real("ACILIS"), Col::real("ENAZ"), Col::text("DOVIZKODU", 5),
          Col::date("GECERLIBAS"), Col::date("GECERLIBIT")},
         "HEDEFTARIFEID",
         {{"IX_HEDEFTARIFE_ONEK", {"ONEK"}, false}}},
        {"TARIFEBANT",
         {Col::identity("TARIFEBANTID"), Col::text("BANT", 10), Col::text("GUNTURU", 10),
          Col::time("BASSAAT"), Col::time("BITSAAT"), Col::real("CARPAN")},
         "TARIFEBANTID",
         {}},
        {"TATIL",
         {Col::identity("TATILID"), Col::date("TARIH"), Col::text("ADI", 50)},
         "TATILID",
         {}},
        {"TARIFEKAR",
         {Col::identity("TARIFEKARID"), Col::text("SINIF", 15), Col::text("GRUBU", 20),
          Col::real("YUZDE"), Col::real("SABIT")},
         "TARIFEKARID",
         {}},
    };
}

QList<TableDef> systemTables()
{
    return {
        {"CONFIG",
         {Col::identity("CONFIGID"), Col::text("PROGNAME", 50), Col::text("SECTIONSTR", 200),
          Col::text("KEYNAME", 200), Col::text("VALUESTR", 200)},
         "CONFIGID",
         {{"IX_CONFIG_KEY", {"PROGNAME", "SECTIONSTR", "KEYNAME"}, false}}},
        // KODU comes first because it is the record number of the user's history rows;
        // USERID was added to older databases at the end.
        {"USER",
         {Col::text("KODU", 15), Col::text("ADI", 50), Col::text("GOREVI", 30),
          Col::text("DEPT", 20), Col::text("SIFRESI", 255) /* room for a salted hash */, Col::integer("YETKISI"),
          Col::text("DIL", 15), Col::text("GRUBU", 15), Col::text("SKODU", 255),
          Col::integer("SUBEID"), Col::flag("YGRUBU"), Col::flag("ONBURO"),
          Col::flag("STOK"), Col::flag("SANTRAL"), Col::flag("POS"), Col::flag("MUHASEBE"),
          Col::flag("PERSONEL"), Col::flag("RAPORLAR"), Col::flag("SATINALMA"),
          Col::integer("DEPOID"), Col::identity("USERID")},
         "USERID",
         {{"IX_USER_KODU", {"KODU"}, true}}},
        {"ERISIM",
         {Col::identity("ERISIMID"), Col::integer("USERID"), Col::integer("SUBEID"),
          Col::date("TARIH"), Col::time("SAAT"), Col::text("STATU", 1)},
         "ERISIMID",
         {{"IX_ERISIM_USERID", {"USERID"}, false}}},
        {"USERD",
         {Col::identity("USERDID"), Col::text("KODU", 15), Col::text("FGRUBU", 50),
          Col::text("FORM", 100), Col::flag("LISTE"), Col::flag("EKLE"), Col::flag("YENILE"),
          Col::flag("SIL"), Col::flag("SEC"), Col::flag("COGALT"), Col::flag("YAZDIR"),
          Col::flag("DETAY"), Col::flag("RAPOR")},
         "USERDID",
         {{"IX_USERD_KODU", {"KODU", "FORM"}, false}}},
        // SAAT is the writer's local time text, not a time column.
        {"LOG",
         {Col::identity("LOGID"), Col::date("TARIH"), Col::text("SAAT", 11),
          Col::text("USER", 15), Col::text("ISLEM", 25), Col::text("TABLE", 15),
          Col::text("KAYITNO", 25), Col::text("DEGISIKLIK", 100), Col::memo("ICERIK1")},
         "LOGID",
         {{"IX_LOG_KAYITNO", {"KAYITNO", "TABLE"}, false}}},
        // SUBEID is numbered from SAYACLAR, not by the database.
        {"SUBELER",
         {Col::integer("SUBEID"), Col::text("SUBEKODU", 10), Col::text("SUBEADI", 50),
          Col::text("TEL", 20), Col::text("FAX", 20), Col::text("ADRES1", 100),
          Col::text("ADRES2", 100), Col::text("YETKILI", 50), Col::text("YAZUNVANI", 50),
          Col::text("GENELMUDUR", 50), Col::text("MUHASEBE", 50), Col::text("SATINALMA", 50),
          Col::text("ONBURO", 50), Col::text("COST", 50), Col::text("PERSONEL", 50),
          Col::text("ORTAK", 50), Col::blob("LOGO"), Col::text("VD", 30),
          Col::text("VDNO", 15)},
         "SUBEID",
         {}},
        {"SAYACLAR", {Col::text("TABLENAME", 50), Col::integer("SIRANO")}, "TABLENAME", {}},
        {"DOVIZ",
         {Col::text("KODU", 5), Col::text("ADI", 25), Col::text("TCMBKODU", 5)},
         "KODU",
         {}},
        {"DOVIZISL",
         {Col::identity("DOVIZISLID"), Col::date("TARIH"), Col::text("KODU", 5),
          Col::real("KUR1"), Col::real("KUR2"), Col::real("KUR3"), Col::real("KUR4")},
         "DOVIZISLID",
         {{"IX_DOVIZISL_KODU", {"KODU", "TARIH"}, false}}},
        {"MESAJ",
         {Col::identity("ID"), Col::dateTime("TARIH"), Col::text("GONDEREN", 15),
          Col::text("ALAN", 15), Col::memo("MESAJ"), Col::flag("OKUNDU")},
         "ID",
         {{"IX_MESAJ_ALAN", {"ALAN", "OKUNDU"}, false}}},
        // The widths of the company creation script; the upgrade's narrower widths only
        // apply to columns that are missing, which here none are.
        {"OTEL",
         {Col::text("OTEL", 50), Col::integer("ODASAYI"), Col::integer("KISISAYI"),
          Col::text("UNVAN", 250), Col::text("ADRES", 250), Col::text("VD", 30),
          Col::text("VDNO", 15), Col::text("YETKILI", 20), Col::text("TEL", 20),
          Col::text("FAX", 50), Col::text("CEP", 20), Col::text("OTELADI", 50)},
         "OTEL",
         {}},
    };
}

QList<TableDef> formTables()
{
    return {
        {"FORMLAR",
         {Col::text("FORMADI", 50), Col::text("CAPTION", 50), Col::integer("WSTATE"),
          Col::integer("MAXKAYIT"), Col::text("LBASLIK", 50), Col::text("KBASLIK", 50),
          Col::text("DBASLIK", 50), Col::integer("WIDTH"), Col::integer("HEIGHT"),
          Col::flag("LGIRIS"), Col::flag("DGIRIS"), Col::text("TARIHALANI", 15),
          Col::text("TABALAN", 15), Col::integer("TABGENISLIK"), Col::text("TABSQL", 100),
          Col::text("ETIKETLER", 255), Col::text("TABS", 150), Col::text("ETABLENAME", 50),
          Col::text("EFILTER", 150), Col::text("ECOLUMNS", 100), Col::text("EORDER", 15),
          Col::text("ZORUNLUALAN", 100), Col::memo("RDBDDIZAYN"), Col::memo("DBDDIZAYN"),
          Col::flag("ETIKETPASIF")},
         "FORMADI",
         {}},
        // FORMDETAYID is numbered from SAYACLAR, not by the database.
        {"FORMDETAY",
         {Col::integer("FORMDETAYID"), {"FORMADI", ColumnType::Text, 50, true},
          Col::text("SAHIBI", 50), Col::text("TABLOADI", 50), Col::text("ALANADI", 50),
          Col::text("ALANTIPI", 25), Col::integer("ALANUZUNLUK"),
          Col::text("ALANETIKETI", 100), Col::integer("ETIKETUZAKLIGI"), Col::integer("UST"),
          Col::integer("SOL"), Col::integer("YUKSEKLIK"), Col::integer("GENISLIK"),
          Col::flag("GORUNUR"), Col::integer("SIRALAMA"), Col::text("LTABLOSQL", 255),
          Col::text("LLISTEALANI", 50), Col::text("LKEYALANI", 50),
          Col::text("SECIMLISTESI", 255), Col::text("OBJEADI", 100),
          Col::text("CLASSNAME", 100), Col::text("PARENT", 100),
          Col::text("LVERIKAYNAGI", 100)},
         "FORMDETAYID",
         {{"IX_FORMDETAY_FORMADI", {"FORMADI", "OBJEADI"}, false}}},
        // Rows are added with a bare three-value INSERT, so the table has exactly these
        // columns and no key. Messages are looked up by their whole text, which may be
        // longer than any fixed width would allow.
        {"LANG",
         {Col::text("LANG", 30), Col::memo("SENTENCE"), Col::memo("TRANSLATION")},
         {},
         {}},
        {"LANGCAPT",
         {Col::identity("LANGID"), Col::text("FORMNAME", 255), Col::text("COMPNAME", 50),
          Col::text("CAPTION", 50), Col::text("LANG1", 50), Col::text("LANG2", 50),
          Col::text("LANG3", 50), Col::text("LANG4", 50), Col::text("LANG5", 50)},
         "LANGID",
         {{"IX_LANGCAPT_FORMNAME", {"FORMNAME"}, false}}},
    };
}

// The hotel front office's tables, as far as the program reads and writes them; the hotel
// system keeps more columns of its own. PTARIH holds a single row, the business day.
QList<TableDef> hotelTables()
{
    return {
        {"CIN",
         {Col::integer("KNO"), Col::text("ODANO", 10), Col::real("FOLYOIND"),
          Col::text("KONAKLAMA", 10), Col::text("EK3", 10), Col::text("MADI1", 30),
          Col::text("MADI2", 30), Col::text("MADI3", 30), Col::text("MADI4", 30),
          Col::text("MADI5", 30)},
         "KNO",
         {{"IX_CIN_ODANO", {"ODANO"}, false}}},
        {"ODALAR", {Col::text("ODANO", 10), Col::text("DURUM", 10)}, "ODANO", {}},
        {"DEPART", {Col::text("KODU", 5), Col::text("STDGELIRGRUBU", 5)}, "KODU", {}},
        {"FOLYOISL",
         {Col::real("FOLYONO"), Col::text("KISINO", 1), Col::date("TARIH"), Col::time("SAAT"),
          Col::text("DEPT", 5), Col::text("ENO", 15), Col::text("NOTE", 30),
          Col::real("YIYECEK"), Col::real("ICECEK"), Col::real("BORC"),
          Col::text("YETKILI", 5), Col::real("ADISYON"), Col::text("DOVIZKODU", 5),
          Col::real("DOVIZTUTAR"), Col::text("IADE", 1), Col::real("RECID"),
          Col::dateTime("TTARIH"), Col::identity("COUNTER"), Col::text("GELIRGRUBU", 5),
          Col::integer("ILKKNO")},
         "COUNTER",
         {{"IX_FOLYOISL_FOLYONO", {"FOLYONO"}, false}}},
        {"PTARIH", {Col::date("TARIH")}, {}, {}},
    };
}

// The hotel system link: its picture of the stays, and every record to send, kept in the
// transaction that made it until the hotel system has answered it. PMSSAYAC hands out the
// posting numbers, each once in the database's life.
QList<TableDef> pmsTables()
{
    return {
        {"PMSKONAK",
         {Col::text("ODANO", 10), Col::text("KONAKNO", 20), Col::text("ADI", 50)},
         {},
         {{"IX_PMSKONAK_ODANO", {"ODANO"}, false}}},
        {"PMSKUYRUK",
         {Col::bigint("PNO"), Col::text("TUR", 2), Col::text("ODANO", 10),
          Col::text("KAYIT", 250), Col::text("DURUM", 10), Col::integer("DENEME"),
          Col::text("CEVAP", 10), Col::bigint("SANTRALNO"), Col::dateTime("YAZILDI"),
          Col::dateTime("GONDERILDI"), Col::dateTime("CEVAPLANDI")},
         "PNO",
         {{"IX_PMSKUYRUK_DURUM", {"DURUM"}, false}}},
        {"PMSSAYAC", {Col::text("AD", 10), Col::bigint("SONNO")}, "AD", {}},
    };
}

// The alarm rules and the alerts they raised; the action columns say what is still to be
// done for an alert (0 nothing, 1 waiting, 2 done), so that a failed action is tried again.
QList<TableDef> alarmTables()
{
    return {
        {"ALARMKURAL",
         {Col::text("KOD", 10), Col::text("TUR", 10), Col::text("ACIKLAMA", 50),
          Col::text("DESEN", 100), Col::real("SINIR"), Col::integer("ADET"),
          Col::integer("PENCERE"), Col::time("BASSAAT"), Col::time("BITSAAT"),
          Col::text("DAHILI", 100), Col::integer("ONCELIK"), Col::flag("AKTIF"),
          Col::flag("EPOSTA"), Col::flag("KOMUT")},
         "KOD",
         {}},
        {"ALARM",
         {Col::identity("ALARMID"), Col::dateTime("ZAMAN"), Col::text("KURAL", 10),
          Col::text("ICHAT", 10), Col::text("ODANO", 10), Col::text("MISAFIR", 30),
          Col::text("ARANANNO", 20), Col::real("FIYAT"), Col::text("SURE", 8),
          Col::text("METIN", 200), Col::integer("ONCELIK"), Col::text("ISTASYON", 50),
          Col::text("ONAYLAYAN", 30), Col::dateTime("ONAYZAMANI"), Col::integer("EPOSTADURUM"),
          Col::integer("KOMUTDURUM"), Col::integer("DENEME"), Col::text("SONHATA", 200)},
         "ALARMID",
         {{"IX_ALARM_ZAMAN", {"ZAMAN"}, false},
          {"IX_ALARM_ONAYLAYAN", {"ONAYLAYAN", "ONCELIK"}, false}}},
        // Per workstation, the number of its last call line whose alerts are stored, written
        // with them: the lines after it are looked at again when a run died before.
        {"ALARMSIRA", {Col::text("ISTASYON", 50), Col::bigint("SIRANO")}, "ISTASYON", {}},
    };
}

} // namespace

const QList<TableDef> &tables()
{
    static const QList<TableDef> all = [] {
        QList<TableDef> out = systemTables();
        out += pipelineTables();
        out += tariffTables();
        out += formTables();
        out += hotelTables();
        out += alarmTables();
        out += pmsTables();
        return out;
    }();
    return all;
}

const QList<ViewDef> &views()
{
    static const QList<ViewDef> all = {
        {"LOGLISTESI",
         "SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,"
         "KAYITNO,DEGISIKLIK FROM [LOG]"},
    };
    return all;
}

} // namespace Schema
