#include "pipeline/LineStore.h"

#include "data/ProgramDateSource.h"
#include "data/TFSDM.h"
#include "data/Transaction.h"
#include "pipeline/CallStore.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/PhoneCommands.h"

#include <QSqlError>
#include <QSqlQuery>

const QString LineStore::kSequenceTable = QStringLiteral("SATIRSIRA");

namespace {

constexpr int kStatusPanel = 1;
constexpr int kRetryMs = 2000;
// While lines wait, their count is told at most this often (a feed brings hundreds a
// second); the first wait and the end of the wait are always told.
constexpr qint64 kAnnounceMs = 1000;

QString queryError(const QSqlQuery &q)
{
    const QString text = q.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("Bilinmeyen veritabanı hatası") : text;
}

} // namespace

LineStore::LineStore(TFSDM &sdm, FieldExtractor &fields, CallStore &store,
                     PhoneCommands &commands, QObject *parent)
    : QObject(parent),
      m_sdm(sdm),
      m_db(sdm.DB()),
      m_fields(fields),
      m_store(store),
      m_commands(commands)
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &LineStore::process);
}

LineStore::~LineStore() = default;

Status LineStore::start()
{
    m_station = m_sdm.stationName;
    auto spool = std::make_unique<LineSpool>(
        m_sdm.home().ensureFolder(QStringLiteral("Spool")), m_station);
    if (Status s = spool->open(); !s)
        return s;
    // Without the stored number new lines could get numbers already done, and be lost.
    const Result<qint64> upTo = storedUpTo();
    if (!upTo)
        return Status::failure(QStringLiteral("Saklanan satır numarası okunamadı: ")
                               + upTo.error());
    spool->forgetStoredUpTo(*upTo);
    m_spool = std::move(spool);
    if (m_spool->waiting() > 0)
        status(QStringLiteral("Önceki çalışmadan %1 satır veritabanına yazılacak")
                   .arg(m_spool->waiting()));
    process();
    return {};
}

Result<qint64> LineStore::storedUpTo()
{
    if (Status s = m_db.open(); !s)
        return Result<qint64>::failure(s.error());
    const QString sql = m_db.dialect().translate(
        QStringLiteral("SELECT [SIRANO] FROM [%1] WHERE [ISTASYON] = ?").arg(kSequenceTable));
    m_db.willExecute(sql);
    QSqlQuery q(m_db.database());
    q.prepare(sql);
    q.addBindValue(m_station);
    if (!q.exec())
        return Result<qint64>::failure(queryError(q));
    return q.next() ? q.value(0).toLongLong() : 0;
}

Status LineStore::keep(const QString &line, bool store, bool phoneCommand)
{
    if (!m_spool)
        return Status::failure(QStringLiteral("Bekleyen satırlar dosyası açık değil"));
    const Result<qint64> number = m_spool->append(store, phoneCommand, line);
    if (!number)
        return Status::failure(number.error());
    return {};
}

void LineStore::refeed(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (Status s = keep(line, true, false); !s) {
            status(s.error());
            return;
        }
        process();
    }
}

void LineStore::process()
{
    // A message box inside the work lets the retry timer in; the running round goes on
    // with whatever was added meanwhile.
    if (!m_spool || m_draining)
        return;
    // Declared first, so it ends last: its boxes come after the commit.
    const Messages::BoxHold boxesAfterCommit(m_sdm.messages());
    m_draining = true;
    const ProgramDateSource::Hold oneDay(m_sdm.programDates());
    while (m_spool->waiting() > 0) {
        QString why;
        const int done = doGroup(&why);
        if (done < 0) {
            m_outage = true;
            m_problem = why;
            break;
        }
        m_outage = false;
        m_problem.clear();
        m_spool->done(done);
        emit linesDone(done);
    }
    m_draining = false;
    // A line marked as examined while its work waits must survive a lost machine too.
    if (m_spool->waiting() > 0 && !m_spool->sync())
        status(QStringLiteral("Bekleyen satırlar diske yazılamadı: ") + m_spool->path());
    announce();
}

int LineStore::doGroup(QString *why)
{
    // The lines waiting together are done in one transaction, each line in a savepoint of
    // its own: a burst of lines, or the backlog after an outage, costs one durable commit
    // rather than one per line. The group is all or nothing, as a single line is; it is
    // bounded so that the write lock other workstations wait for is held briefly.
    constexpr int kGroupLines = 200;
    Transaction group(m_db);
    if (!group.begun()) {
        *why = group.error();
        // The next try connects afresh rather than reuse a handle that failed to begin.
        if (group.outermost())
            m_db.close();
        return -1;
    }
    int done = 0;
    for (; done < kGroupLines; ++done) {
        const LineSpool::Entry *next = m_spool->at(done);
        if (!next)
            break;
        // A copy: a message box inside the work may let new lines in, which grows the spool.
        const LineSpool::Entry entry = *next;
        const Outcome outcome = doWork(entry, why);
        if (outcome == Outcome::Waiting) {
            group.rollback();
            return -1;
        }
        // A refused line is in the rejected-lines file already: its group ends with it, so
        // an outage later in the group cannot have it refused, and written, twice.
        if (outcome == Outcome::Rejected) {
            ++done;
            break;
        }
    }
    if (Status s = group.commit(); !s) {
        *why = s.error();
        return -1;
    }
    return done;
}

bool LineStore::lost(const QString &error)
{
    return TVarneloDB::isOutage(error) || !m_db.answers();
}

bool LineStore::claim(const LineSpool::Entry &entry, bool *alreadyDone, QString *why)
{
    const Dialect &d = m_db.dialect();
    const auto run = [&](const QString &programSql, const QVariantList &binds,
                         std::shared_ptr<QSqlQuery> &q) {
        const QString sql = d.translate(programSql.arg(kSequenceTable));
        m_db.willExecute(sql);
        bool prepared;
        q = m_db.prepared(sql, &prepared);
        for (const QVariant &v : binds)
            q->addBindValue(v);
        if (prepared && q->exec())
            return true;
        *why = queryError(*q);
        return false;
    };
    std::shared_ptr<QSqlQuery> advance;
    if (!run(QStringLiteral("UPDATE [%1] SET [SIRANO] = ? WHERE [ISTASYON] = ? "
                            "AND ([SIRANO] < ? OR [SIRANO] IS NULL)"),
             {entry.number, m_station, entry.number}, advance))
        return false;
    if (advance->numRowsAffected() == 1)
        return true;
    // No row moved: either this workstation has none yet, or its stored number is at or
    // above this line's (numbers start at 1, so a stored 0 would have moved).
    const Result<qint64> upTo = storedUpTo();
    if (!upTo) {
        *why = upTo.error();
        return false;
    }
    if (*upTo > 0) {
        *alreadyDone = true;
        return true;
    }
    std::shared_ptr<QSqlQuery> create;
    return run(QStringLiteral("INSERT INTO [%1] ([ISTASYON], [SIRANO]) VALUES (?, ?)"),
               {m_station, entry.number}, create);
}

LineStore::Outcome LineStore::doWork(const LineSpool::Entry &entry, QString *why)
{
    Transaction line(m_db);
    if (!line.begun()) {
        *why = line.error();
        return Outcome::Waiting;
    }
    bool alreadyDone = false;
    if (!claim(entry, &alreadyDone, why))
        return Outcome::Waiting; // the database cannot take lines now; they keep
    if (alreadyDone)
        return Outcome::Done; // done before a crash; rolled back here as there is nothing to do

    if (entry.phoneCommand) {
        Transaction part(m_db);
        m_fields.setCurrentLine(entry.line);
        // A failed statement was reported by the executor; what the command did is undone
        // and the line goes on, unless the database itself went away.
        if (!part.begun() || !m_commands.HandlePhoneCommand()) {
            part.rollback();
            if (lost(part.error())) {
                *why = part.error().isEmpty() ? QStringLiteral("Veritabanı bağlantısı koptu")
                                              : part.error();
                return Outcome::Waiting;
            }
        } else if (Status s = part.commit(); !s) {
            *why = s.error();
            return Outcome::Waiting;
        }
    }

    QString refused;
    if (entry.store) {
        Transaction part(m_db);
        m_fields.setCurrentLine(entry.line);
        const Status stored = part.begun() ? m_store.StoreCall() : Status::failure(part.error());
        if (stored || m_store.rowWritten()) {
            // A failed folio posting undid only itself: the call stays, unposted.
            if (Status s = part.commit(); !s) {
                *why = s.error();
                return Outcome::Waiting;
            }
            if (!stored)
                status(stored.error());
        } else {
            part.rollback();
            if (lost(stored.error())) {
                *why = stored.error();
                return Outcome::Waiting;
            }
            refused = stored.error();
        }
    }
    if (!refused.isEmpty()) {
        if (Status s = m_spool->reject(entry, refused, m_sdm.clock()()); !s) {
            *why = s.error();
            return Outcome::Waiting;
        }
    }
    if (Status s = line.commit(); !s) {
        *why = s.error();
        return Outcome::Waiting;
    }
    if (!refused.isEmpty()) {
        status(refused + QStringLiteral(" (satır reddedilenlere yazıldı: ")
               + m_spool->rejectedPath() + QLatin1Char(')'));
        return Outcome::Rejected;
    }
    return Outcome::Done;
}

QString LineStore::waitingText() const
{
    const int n = waiting();
    if (n == 0)
        return {};
    return QStringLiteral("%1 çağrı veritabanını bekliyor").arg(n);
}

void LineStore::announce()
{
    const int n = waiting();
    if (n > 0 && !m_retry.isActive())
        m_retry.start();
    else if (n == 0)
        m_retry.stop();
    if (n == m_announced)
        return;
    const bool edge = n == 0 || m_announced == 0;
    if (!edge && m_lastAnnounce.isValid() && m_lastAnnounce.elapsed() < kAnnounceMs)
        return;
    m_announced = n;
    m_lastAnnounce.start();
    if (n > 0)
        status(waitingText()
               + (m_problem.isEmpty() ? QString() : QStringLiteral(" (") + m_problem.simplified()
                                                        + QLatin1Char(')')));
    else
        status(QStringLiteral("Bekleyen çağrıların hepsi veritabanına yazıldı"));
    emit waitingChanged(n);
}

void LineStore::status(const QString &text)
{
    m_sdm.messages().StatusMessage(text, kStatusPanel);
}
