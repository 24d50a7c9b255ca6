/*
 * Polls an exchange program's call table on a timer, over a database connection named per
 * instance, and turns each unread row into a fixed-width line on the live display. start() reads
 * the period and calls connectDatabase(), which parses the connection setting, opens the database
 * and has prepareTable() check the table and its four configured columns, adding the KNO read-mark
 * column when it is missing. Each tick() reconnects while not ready; then readAndMark() selects
 * the unmarked rows and marks them inside one locked transaction, so each row is shown once, and
 * LinePass::ComPortRxFlag() follows the appended lines. setReady() keeps m_ready and m_problem,
 * which stateText() reports.
 */
#include "pipeline/TelesisSource.h"

#include "data/DatabaseChoice.h"
#include "data/HomeFolder.h"
#include "data/ParamStore.h"
#include "data/Transaction.h"
#include "data/UserInterface.h"
#include "pipeline/LinePass.h"
#include "pipeline/LiveDisplay.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Telesis");
constexpr int kDefaultPeriod = 5;
constexpr int kTracePanel = 0;
constexpr int kColumnWidth = 15;
// Bound values per UPDATE; both engines take far more, this keeps statements short.
constexpr qsizetype kKeysPerUpdate = 100;

QString notConfigured()
{
    return QStringLiteral("Lütfen Konfig Tablosundan Telesis MDB Connection Stringi "
                          "Belirleyiniz");
}

// The real spelling of a configured column, or empty when the table has no such column.
QString realColumn(const QStringList &columns, const QString &wanted)
{
    // Compares case-insensitively after trimming the wanted name, so " cport" finds "CPort". The
    // first match wins.
    for (const QString &column : columns) {
        if (column.compare(wanted.trimmed(), Qt::CaseInsensitive) == 0)
            return column;
    }
    return {};
}

} // namespace

TelesisSource::TelesisSource(ParamStore &params, UserInterface &ui, const HomeFolder &home,
                             LiveDisplay &display, LinePass &pass, Clock clock,
                             QObject *parent)
    : QObject(parent),
      m_params(params),
      m_ui(ui),
      m_home(home),
      m_display(display),
      m_pass(pass),
      m_clock(std::move(clock)),
      // Each instance has a connection of its own, so a test may hold several.
      m_db(QStringLiteral("DBTelesis_%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
    // start() replaces this interval with the configured period.
    m_timer.setInterval(10000);
    // A failed tick is only reported on the trace panel. The timer keeps running and the next tick
    // tries again.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (Result<int> shown = tick(); !shown)
            status(shown.error());
    });
}

TelesisSource::~TelesisSource() = default;

QString TelesisSource::defaultConnectionString()
{
    // This "key=value;" form is refused by parseConnectionString(), so leaving the setting at its
    // default counts as not configured.
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\VSETUP\\DB\\"
                          "VARNELO.MDB;User ID=Admin;Persist Security Info=False");
}

Result<ConnectionSettings> TelesisSource::parseConnectionString(const QString &text,
                                                                const HomeFolder &home)
{
    const QString value = text.trimmed();
    // "key=value;..." is an OLE DB connection string, which no driver here understands.
    if (value.isEmpty() || value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('=')))
        return Result<ConnectionSettings>::failure(
            QStringLiteral("Telesis bağlantısı tanımlı değil (\"MDB Connection String \" "
                           "bir SQLite dosyası ya da \"VERİTABANI SUNUCU[:PORT] KULLANICI "
                           "ŞİFRE\" olmalı)."));
    ConnectionSettings settings;
    // Splits on any run of whitespace. Exactly four words whose first is not a database file name
    // mean a PostgreSQL server: "calls dbhost reader -" gives database calls, host and port from
    // splitHostPort(), login reader and an empty password. Any other text is taken as an SQLite
    // file path resolved through the home folder.
    const QStringList words = value.split(QRegularExpression(QStringLiteral("\\s+")));
    if (words.size() == 4 && !isDatabaseFileName(words[0])) {
        settings.engine = Dialect::Engine::Postgres;
        settings.databaseName = words[0];
        splitHostPort(words[1], &settings.host, &settings.port);
        settings.login = words[2];
        settings.password = words[3] == QLatin1String("-") ? QString() : words[3];
        return settings;
    }
    settings.engine = Dialect::Engine::Sqlite;
    settings.filePath = home.filePath(value);
    return settings;
}

QString TelesisSource::displayLine(const QDateTime &now, const QVariantList &values)
{
    // One clock reading stamps the whole batch, and null values become empty columns.
    QStringList columns{now.date().toString(QStringLiteral("dd.MM.yyyy")),
                        now.time().toString(QStringLiteral("HH:mm:ss"))};
    for (const QVariant &value : values)
        columns << (value.isNull() ? QString() : value.toString().trimmed());
    QString line;
    // Each column is padded or cut to exactly 15 characters, so two stamps plus four values make
    // 90 characters, and an 18-character number keeps only its first 15.
    for (const QString &column : columns)
        line += column.leftJustified(kColumnWidth, QLatin1Char(' '), true);
    return line;
}

void TelesisSource::start()
{
    bool ok = false;
    // Falls back to 5 seconds for text that is not a positive integer, such as "0" or "abc".
    int seconds = m_params.ReadParam(kSection, QStringLiteral("Okuma Sıklıgı (sn)"),
                                     QString::number(kDefaultPeriod))
                      .trimmed()
                      .toInt(&ok);
    if (!ok || seconds <= 0)
        seconds = kDefaultPeriod;
    m_timer.start(seconds * 1000);
    m_display.appendNote(QStringLiteral(
        "Varnelo Telesis Programından Okuyacak... Lütfen Telesis Programını Açınız"));
    // A failure is shown but the timer stays on, so tick() tries the connection again each period.
    if (Status connected = connectDatabase(); !connected)
        m_ui.showError(notConfigured() + QLatin1Char('\n') + connected.error());
    else
        status(QStringLiteral("Telesis MDBye Baglanıldı."));
    emit stateChanged();
}

void TelesisSource::stop()
{
    m_timer.stop();
    m_db.close();
    setReady(false);
    emit stateChanged();
}

QString TelesisSource::stateText() const
{
    // Ready and running, ready but stopped, or not ready with the last problem text appended.
    if (m_ready)
        return isRunning() ? QStringLiteral("Telesis MDBye Baglanıldı.")
                           : QStringLiteral("Telesis okuması durdu.");
    return QStringLiteral("Telesis veritabanına bağlanılamadı! ") + m_problem;
}

Status TelesisSource::connectDatabase()
{
    // Closing first lets every retry start from a fresh connection, even after a half-finished
    // earlier attempt.
    m_db.close();
    const Result<ConnectionSettings> settings = parseConnectionString(
        m_params.ReadParam(kSection, QStringLiteral("MDB Connection String "),
                           defaultConnectionString()),
        m_home);
    if (!settings) {
        setReady(false, settings.error());
        return Status::failure(settings.error());
    }
    m_db.BuildConnectionString(*settings);
    Status s = m_db.open();
    if (s)
        s = prepareTable();
    // Any failure after opening closes the connection again and keeps the message in m_problem for
    // stateText().
    if (!s) {
        m_db.close();
        setReady(false, s.error());
        return s;
    }
    setReady(true);
    return {};
}

Status TelesisSource::prepareTable()
{
    QSqlDatabase db = m_db.database();
    const Dialect &dialect = m_db.dialect();
    const QString table = m_params.ReadParam(kSection, QStringLiteral("Okunacak Bilgi Tablosu"),
                                             QStringLiteral("CADATA")).trimmed();
    // An empty table name or a missing table fails before any column is read.
    if (table.isEmpty() || !dialect.tableExists(db, table))
        return Status::failure(
            QStringLiteral("Telesis veritabanında %1 tablosu yok.").arg(table));
    QStringList columns = dialect.columnNames(db, table);

    // Each setting key with the column name used when the key is unset, in the order of the
    // display columns.
    const struct
    {
        const char *key;
        const char *defaultName;
    } fields[] = {{"Ichat Field", "cport"},
                  {"Dıshat Field", "xdata"},
                  {"Sure Field", "duration"},
                  {"Kontur Field", "rpulse"}};
    QStringList quoted;
    // Every configured column must exist. The first one missing fails the whole preparation with
    // its name, and m_table and m_fields stay as they were.
    for (const auto &field : fields) {
        const QString wanted = m_params.ReadParam(kSection, QString::fromUtf8(field.key),
                                                  QString::fromUtf8(field.defaultName));
        const QString real = realColumn(columns, wanted);
        if (real.isEmpty())
            return Status::failure(
                QStringLiteral("Telesis tablosu %1 içinde %2 alanı yok.").arg(table, wanted));
        quoted << dialect.quoteIdentifier(real);
    }

    // The column itself decides: a new Telesis database lacks it whatever the flag says.
    const QString flagKey = QStringLiteral("Tabloda KNO Olusturuldu");
    const bool flagged = m_params.ReadFlag(kSection, flagKey, QStringLiteral("0"));
    QString readMark = realColumn(columns, QStringLiteral("KNO"));
    if (readMark.isEmpty()) {
        // The column is added without a default, so every existing row starts unread and is shown
        // on the next tick.
        const Result<SqlCursor> alter = m_db.run(
            QStringLiteral("ALTER TABLE %1 ADD %2 INTEGER")
                .arg(dialect.quoteIdentifier(table), dialect.quoteIdentifier(QStringLiteral("KNO"))),
            QVariantList(), {false, true, true});
        if (!alter)
            return Status::failure(QStringLiteral("Telesis tablosuna KNO eklenemedi: ")
                                   + alter.error());
        readMark = QStringLiteral("KNO");
    }
    // The flag is only recorded for the configuration; it never decides whether the column is
    // added.
    if (!flagged)
        m_params.WriteParam(kSection, flagKey, QStringLiteral("1"));

    m_table = dialect.quoteIdentifier(table);
    m_fields = quoted;
    m_readMark = dialect.quoteIdentifier(readMark);
    return {};
}

Result<int> TelesisSource::tick()
{
    // Each tick while not ready is a reconnect attempt, so a database that comes back is picked up
    // without a restart.
    if (!m_ready) {
        if (Status s = connectDatabase(); !s)
            return Result<int>::failure(s.error());
    }
    const Result<QList<ReadRow>> rows = readAndMark();
    if (!rows) {
        // A lost server shows here first; the next tick connects afresh.
        m_db.close();
        setReady(false, rows.error());
        return Result<int>::failure(rows.error());
    }
    // With nothing new, the display and the line pass are left untouched.
    if (rows->isEmpty())
        return 0;
    const QDateTime now = m_clock();
    for (const ReadRow &row : *rows)
        m_display.append(displayLine(now, row.values));
    // Called once per batch, after all of its lines are appended.
    m_pass.ComPortRxFlag();
    return int(rows->size());
}

auto TelesisSource::readAndMark() -> Result<QList<ReadRow>>
{
    using Rows = Result<QList<ReadRow>>;
    const Dialect &dialect = m_db.dialect();
    const auto failed = [](const QString &why) {
        return Rows::failure(QStringLiteral("Telesis okunamadı: ") + why);
    };
    // No key of the Telesis table is known, so the engine's own row address serves: it
    // stays put while the row is locked. The lock also keeps a second reader (another
    // workstation) from showing the same rows.
    const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 IS NULL ORDER BY %5")
                               .arg(dialect.rowAddressValue(), m_fields.join(QStringLiteral(", ")),
                                    m_table, m_readMark, dialect.rowAddress())
                           + dialect.lockRowsClause();

    // Not undone by hand: the transaction rolls back when it goes uncommitted.
    Transaction read(m_db);
    if (!read.begun())
        return failed(read.error());

    QList<ReadRow> rows;
    {
        Result<SqlCursor> q = m_db.run(select, QVariantList(), {false, true, true});
        if (!q)
            return failed(q.error());
        // Column 0 is the row address kept as the key. Columns 1 to N follow the order of
        // m_fields, so the values line up with displayLine()'s columns.
        while (q.value().next()) {
            ReadRow row;
            row.key = q->value(0);
            for (int i = 1; i <= m_fields.size(); ++i)
                row.values << q->value(i);
            rows << row;
        }
        if (Status s = q->failure(); !s)
            return failed(s.error());
    }
    QSqlDatabase db = m_db.database();
    // The hook runs while the read rows are still locked and before marking. Rows it inserts are
    // not in this batch, so they stay unmarked and come with the next tick.
    if (m_afterRead)
        m_afterRead(db);
    // Marking shares the read's transaction: if marking or the commit fails, the marks are rolled
    // back, nothing is displayed, and the same rows are read again next time.
    if (Status marked = markRows(db, rows); !marked)
        return failed(marked.error());
    if (Status committed = read.commit(); !committed)
        return failed(committed.error());
    return rows;
}

Status TelesisSource::markRows(QSqlDatabase &, const QList<ReadRow> &rows)
{
    const Dialect &dialect = m_db.dialect();
    // Marks in batches of at most 100 addresses, so 250 rows give updates of 100, 100 and 50. An
    // empty list runs no update.
    for (qsizetype first = 0; first < rows.size(); first += kKeysPerUpdate) {
        const qsizetype count = std::min(kKeysPerUpdate, rows.size() - first);
        QStringList marks;
        QVariantList keys;
        for (qsizetype i = first; i < first + count; ++i) {
            marks << dialect.rowAddressParameter();
            keys << rows.at(i).key;
        }
        // Sets the mark to 0, so any non-null KNO means read. There is one address parameter per
        // key.
        const QString sql = QStringLiteral("UPDATE %1 SET %2=0 WHERE %3 IN (%4)")
                                .arg(m_table, m_readMark, dialect.rowAddress(),
                                     marks.join(QStringLiteral(", ")));
        if (const Result<SqlCursor> update = m_db.run(sql, keys, {false, false, true}); !update)
            return Status::of(update);
    }
    return {};
}

void TelesisSource::setReady(bool ready, const QString &problem)
{
    // Signals only when either field changes, so repeated failures with the same message stay
    // quiet.
    const bool changed = ready != m_ready || problem != m_problem;
    m_ready = ready;
    m_problem = problem;
    if (changed)
        emit stateChanged();
}

void TelesisSource::status(const QString &text)
{
    m_ui.statusMessage(kTracePanel, text);
}
