/*
 * Builds and readies the demo database. fill creates an empty database and seeds the business date
 * over a separate connection. It then starts a TFSDM, and fillHotel writes the simulator's field
 * layout and the hotel parameters and inserts rooms, offices, stays, departments, a phone tariff
 * and a currency rate in one transaction. prepare does all this only when DEMO.db under the home's
 * DB folder is missing, while prepareServer fills a server database on every call. Both then write
 * this run's pseudo-terminal path as the port parameter.
 */
#include "main/DemoHome.h"
#include "data/TVarneloDB.h"

#include "data/ConsoleUserInterface.h"
#include "data/HomeFolder.h"
#include "data/NewDatabase.h"
#include "data/TFSDM.h"
#include "data/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// A failed query becomes a Status whose message ends with the SQL and keeps the error kind; on
// success the cursor is discarded.
Status exec(TVarneloDB &db, const QString &sql, const QVariantList &values = {})
{
    const Result<SqlCursor> done = db.run(sql, values);
    if (!done)
        return Status::failure(done.error() + QStringLiteral(": ") + sql, done.kind());
    return {};
}

// The simulator's own column definitions, so the two never disagree.
Result<QStringList> simulatorLayout(const QString &simulator)
{
    QProcess sim;
    sim.start(simulator, {QStringLiteral("--layout")});
    // A start failure, a timeout of the default wait or a nonzero exit code each count as failure.
    if (!sim.waitForFinished() || sim.exitCode() != 0)
        return Result<QStringList>::failure(
            QStringLiteral("%1 --layout çalıştırılamadı: %2").arg(simulator, sim.errorString()));
    // Output is taken as one NAME=VALUE per line; empty lines are dropped here, and lines without
    // "=" are skipped in fillHotel.
    return QString::fromUtf8(sim.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                 Qt::SkipEmptyParts);
}

Status fillHotel(TFSDM &sdm, const QStringList &layout)
{
    ParamStore &p = sdm.params();
    for (const QString &line : layout) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 also skips a line that starts with "="; the value keeps any later "=" characters.
        if (eq > 0)
            p.WriteParam(QStringLiteral("SANTRAL ALANLAR"), line.left(eq).trimmed(),
                         line.mid(eq + 1).trimmed());
    }
    p.WriteParam(QStringLiteral("Genel"), QStringLiteral("Telefon Departman"),
                 QStringLiteral("TEL"));
    p.WriteParam(QStringLiteral("Sistem"), QStringLiteral("Telefonla Komut Sistemini Kullan"),
                 QStringLiteral("1"));
    p.WriteParam(QStringLiteral("NetPhone"), QStringLiteral("Ulke Kodu Baslangıcı"),
                 QStringLiteral("3"));
    p.WriteParam(QStringLiteral("NetPhone"), QStringLiteral("Ulke Kodu Uzunlugu"),
                 QStringLiteral("2"));

    TVarneloDB &db = sdm.DB();
    Transaction fill(db);
    const auto run = [&db](const QString &sql, const QVariantList &values) {
        return exec(db, sql, values);
    };
    // Each later step runs only while s holds success, so the first failure skips everything after
    // it and commit is never reached.
    Status s = fill.begun() ? Status() : Status::failure(fill.error(), fill.kind());
    // Rooms x01..x20 on five floors, each with its own extension; offices 2000..2050.
    for (int floor = 1; floor <= 5 && s; ++floor)
        for (int n = 1; n <= 20 && s; ++n) {
            // floor*100+n gives 101..120 on floor one, up to 501..520 on floor five; the room
            // number serves as extension code, location and room number alike.
            const QString room = QString::number(floor * 100 + n);
            s = run(QStringLiteral("INSERT INTO ICHAT (KODU, YERI, KULLANICI) VALUES (?,?,?)"),
                    {room, room, QStringLiteral("Oda ") + room});
            if (s)
                s = run(QStringLiteral("INSERT INTO ODALAR (ODANO, DURUM) VALUES (?, ?)"),
                        {room, QStringLiteral("TEMIZ")});
        }
    // Fifty-one office extensions, 2000 through 2050 inclusive, each with an empty location and no
    // ODALAR row.
    for (int ext = 2000; ext <= 2050 && s; ++ext)
        s = run(QStringLiteral("INSERT INTO ICHAT (KODU, YERI, KULLANICI) VALUES (?, '', ?)"),
                {QString::number(ext), QStringLiteral("Ofis ") + QString::number(ext)});
    // One stay of every posting kind, with and without the "TEL" mark and a discount.
    const struct
    {
        int folio;
        const char *room;
        const char *kind;
        const char *mark;
        double discount;
        const char *guest;
    } stays[] = {
        {7001, "101", "SATIS", "", 0, "AYSE YILMAZ"},
        {7002, "102", "SATIS", "TEL", 0, "MEHMET KAYA"},
        {7003, "103", "SOLD", "", 10, "JOHN SMITH"},
        {7004, "104", "COMP", "", 0, "ANNA SCHMIDT"},
        {7005, "105", "FCOMP", "", 0, "ALI DEMIR"},
        {7006, "106", "FCOMP", "TEL", 0, "ELIF CELIK"},
        {7007, "107", "H/USE", "", 0, "GENEL MUDUR"},
        {7008, "201", "SATIS", "", 25, "MARIE DUPONT"},
        {7009, "305", "SATIS", "", 0, "IVAN PETROV"},
    };
    for (const auto &st : stays) {
        if (!s)
            break;
        // The discount goes into FOLYOIND, the posting kind into KONAKLAMA and the mark into EK3;
        // the room is then set to DOLU.
        s = run(QStringLiteral("INSERT INTO CIN (KNO, ODANO, FOLYOIND, KONAKLAMA, EK3, MADI1) "
                               "VALUES (?,?,?,?,?,?)"),
                {st.folio, QString::fromLatin1(st.room), st.discount,
                 QString::fromLatin1(st.kind), QString::fromLatin1(st.mark),
                 QString::fromLatin1(st.guest)});
        if (s)
            s = run(QStringLiteral("UPDATE ODALAR SET DURUM='DOLU' WHERE ODANO=?"),
                    {QString::fromLatin1(st.room)});
    }
    if (s)
        s = run(QStringLiteral("INSERT INTO DEPART (KODU, STDGELIRGRUBU) VALUES (?, ?)"),
                {QStringLiteral("TEL"), QStringLiteral("13")});
    if (s)
        s = run(QStringLiteral("INSERT INTO DEPART (KODU, STDGELIRGRUBU) VALUES (?, ?)"),
                {QStringLiteral("13"), QStringLiteral("13")});
    const struct
    {
        const char *country;
        const char *code;
        double price;
    } tariff[] = {{"INGILTERE", "44", 0.35}, {"ALMANYA", "49", 0.30}, {"FRANSA", "33", 0.32},
                  {"BAE", "97", 0.55}, {"RUSYA", "79", 0.45}};
    for (const auto &t : tariff)
        if (s)
            s = run(QStringLiteral("INSERT INTO TELTARIFE (ULKE, ULKEKODU, FIYAT) VALUES (?,?,?)"),
                    {QString::fromLatin1(t.country), QString::fromLatin1(t.code), t.price});
    if (s)
        s = run(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('EURO', 'AVRO')"), {});
    if (s)
        s = run(QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4) "
                               "VALUES (?, 'EURO', 35.10, 35.20, 35.30, 35.40)"),
                {sdm.clock()().date()});
    if (s)
        s = fill.commit();
    return s;
}

} // namespace

Status DemoHome::fill(const HomeFolder &home, const ConnectionSettings &settings,
                      const QStringList &words, const QString &simulator)
{
    // Each step returns on its first failure, and anything already created is left in place.
    if (Status st = createNewDatabase(settings); !st)
        return st;
    {
        // The hotel's business date exists before the first start reads it, so the demo
        // does not open with the date-repair messages.
        TVarneloDB seed(QStringLiteral("demo_seed"));
        seed.BuildConnectionString(settings);
        if (Status st = seed.open(); !st)
            return st;
        const Result<SqlCursor> date =
            seed.run(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"),
                     {QDate::currentDate()});
        if (!date)
            return Status::failure(date.error());
    }
    ConsoleUserInterface ui;
    TFSDM sdm(home, &ui, words);
    if (Status st = sdm.start(); !st)
        return st;
    const Result<QStringList> layout = simulatorLayout(simulator);
    if (!layout)
        return Status::failure(layout.error());
    return fillHotel(sdm, *layout);
}

Result<QString> DemoHome::prepare(const HomeFolder &home, const QString &simulator,
                                  const QString &portDevice)
{
    const QString path = QDir(home.ensureFolder(QStringLiteral("DB")))
                             .filePath(QStringLiteral("DEMO.db"));
    // An existing DEMO.db is reused as it is; only a missing file is created and filled.
    if (!QFileInfo::exists(path)) {
        ConnectionSettings s;
        s.filePath = path;
        if (Status st = fill(home, s, {path}, simulator); !st)
            return Result<QString>::failure(st.error());
    }
    ConsoleUserInterface ui;
    // The database is opened again even right after fill, so the port is written on every run.
    TFSDM sdm(home, &ui, {path});
    if (Status st = sdm.start(); !st)
        return Result<QString>::failure(st.error());
    // The pseudo-terminal is new at every run.
    sdm.params().WriteParam(QStringLiteral("İletişim"), QStringLiteral("Port"), portDevice);
    // The speed is written on every run, together with the port.
    sdm.params().WriteParam(QStringLiteral("İletişim"), QStringLiteral("Hız"),
                            QStringLiteral("38400"));
    return path;
}

QStringList DemoHome::serverWords(const ConnectionSettings &server)
{
    // The last word "-" is what the usage text describes as taking the password from PGPASSWORD or
    // ~/.pgpass. Host and port are joined as "host:port", so port 5432 gives "host:5432".
    return {server.databaseName, QStringLiteral("%1:%2").arg(server.host).arg(server.port),
            server.login, QStringLiteral("-")};
}

Result<QStringList> DemoHome::prepareServer(const HomeFolder &home,
                                            const ConnectionSettings &server,
                                            const QString &simulator, const QString &portDevice)
{
    const QStringList words = serverWords(server);
    // Unlike prepare, this path runs fill on every call, starting with createNewDatabase.
    if (Status st = fill(home, server, words, simulator); !st)
        return Result<QStringList>::failure(st.error());
    ConsoleUserInterface ui;
    TFSDM sdm(home, &ui, words);
    if (Status st = sdm.start(); !st)
        return Result<QStringList>::failure(st.error());
    sdm.params().WriteParam(QStringLiteral("İletişim"), QStringLiteral("Port"), portDevice);
    return words;
}
