#include "pipeline/LineStore.h"

#include "data/ProgramDateSource.h"
#include "data/Schema.h"
#include "data/TFSDM.h"
#include "data/Transaction.h"
#include "pipeline/CallPath.h"
#include "pipeline/CaptureStation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

const QString LineStore::kSequenceTable = QStringLiteral("SATIRSIRA");

namespace {

constexpr int kStatusPanel = 1;
constexpr int kRetryMs = 2000;
// The most lines done in one transaction.
constexpr int kGroupLines = 200;
// Another workstation's lock is held for one group of its lines, a few milliseconds: the
// lines it kept waiting are tried again this soon, at a random point of the span so that
// stations blocked by each other do not meet again at the same moment.
constexpr int kBusyRetryMs = 100;
constexpr int kBusyRetrySpanMs = 200;
// While lines wait, their count is told at most this often (a feed brings hundreds a
// second); the first wait and the end of the wait are always told.
constexpr qint64 kAnnounceMs = 1000;
// A running program says it is alive this often; one that has not said so for three times
// as long is taken for gone (killed, or its machine lost).
constexpr int kHeartbeatMs = 30000;
constexpr qint64 kAliveSeconds = 3 * kHeartbeatMs / 1000;
// The beat, and the mark of a clean stop, wait this long at most for another program's
// lock: capture never waits on them, and a beat missed is taken at the next.
constexpr int kBeatLockWaitMs = 50;
// How long a line's transaction waits for another program's lock before the lines are left
// to the retry timer: the port is read on the same thread, and must not wait with them.
constexpr int kLineLockWaitMs = 50;

} // namespace

LineStore::LineStore(TFSDM &sdm, CallPath &path, QObject *parent)
    : QObject(parent),
      m_sdm(sdm),
      m_db(sdm.DB()),
      m_path(path),
      m_groupLines(kGroupLines)
{
    // Started again after every failed try, with the wait that try's failure asks for.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &LineStore::retry);
    m_heartbeat.setInterval(kHeartbeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &LineStore::heartbeat);
}

LineStore::~LineStore()
{
    // A program that stops cleanly no longer counts as alive, so that another home may take
    // its workstation over at once. Best effort: a database out of reach is not waited for,
    // and the mark then fades by itself.
    if (m_owner.isEmpty() || !m_refusal.isEmpty() || m_outage || !m_db.database().isOpen())
        return;
    Transaction stop(m_db, kBeatLockWaitMs);
    if (stop.begun()
        && onSequenceTable(QStringLiteral("UPDATE [%1] SET [CANLI] = 0 WHERE [ISTASYON] = ? "
                                          "AND [SAHIP] = ?"),
               {m_station, m_owner}))
        stop.commit();
}


Status LineStore::start()
{
    const QString folder = m_sdm.home().filePath(QStringLiteral("Spool"));
    const Result<QString> station = CaptureStation::name(
        folder, m_sdm.startup().hostName, qEnvironmentVariable("SANTRAL_STATION"));
    if (!station)
        return Status::failure(station.error());
    m_station = *station;
    auto spool = std::make_unique<LineSpool>(folder, m_station);
    if (Status s = spool->open(); !s)
        return s;
    if (Status s = addOwnerColumns(); !s)
        return s;
    // Without the stored number new lines could get numbers already done, and be lost.
    const Result<StationRow> row = readStation();
    if (!row)
        return Status::failure(QStringLiteral("Saklanan satır numarası okunamadı: ")
                               + row.error());
    if (const QString clash = clashAtStart(*row, *spool); !clash.isEmpty()) {
        // The spool stays taken: lines go on being kept there, and nothing is dropped.
        m_spool = std::move(spool);
        refuse(clash);
        return Status::failure(clash);
    }
    m_owner = QStringLiteral("%1 %2 %3")
                  .arg(m_sdm.startup().hostName.left(28))
                  .arg(QCoreApplication::applicationPid())
                  .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    if (Status s = spool->recordOwner(m_owner, spool->knowsOwner(row->owner) ? row->owner
                                                                           : QString());
        !s)
        return s;
    if (Status s = takeStation(*row); !s) {
        m_owner.clear();
        if (!m_refusal.isEmpty()) {
            m_spool = std::move(spool);
            return s;
        }
        return Status::failure(QStringLiteral("İstasyon veritabanına yazılamadı: ") + s.error());
    }
    QList<LineSpool::Entry> committed;
    if (m_afterRestart) {
        spool->keepDoneAbove(0); // until the step says what it is done with
        for (int i = 0; spool->at(i) && spool->at(i)->number <= row->upTo; ++i)
            committed.append(*spool->at(i));
    }
    spool->forgetStoredUpTo(row->upTo);
    m_spool = std::move(spool);
    m_heartbeat.start();
    if (m_afterRestart)
        m_afterRestart(committed, row->upTo);
    if (m_spool->waiting() > 0)
        status(QStringLiteral("Önceki çalışmadan %1 satır veritabanına yazılacak")
                   .arg(m_spool->waiting()));
    process();
    return {};
}

void LineStore::keepLinesAbove(qint64 number)
{
    if (m_spool)
        m_spool->keepDoneAbove(number);
}

Status LineStore::addOwnerColumns()
{
    // A database made by an earlier version has the table without the owner's columns.
    if (Status s = m_db.open(); !s)
        return s;
    const Dialect &d = m_db.dialect();
    const TableDef *table = Schema::table(kSequenceTable);
    const QStringList have = d.columnNames(m_db.database(), kSequenceTable);
    for (const char *name : {"SAHIP", "CANLI"}) {
        if (have.contains(QLatin1String(name), Qt::CaseInsensitive))
            continue;
        const QString sql = QStringLiteral("ALTER TABLE %1 ADD %2")
                                .arg(d.quoteIdentifier(kSequenceTable),
                                     d.columnSql(*table->column(QLatin1String(name)), false));
        // Composed with the dialect already; DDL runs unprepared.
        if (const Result<SqlCursor> added = m_db.run(sql, QVariantList(), {false, true, true}); !added)
            return Status::failure(
                QStringLiteral("Alan eklenemedi (%1): %2").arg(QLatin1String(name), added.error()),
                added.kind());
    }
    return {};
}

Result<SqlCursor> LineStore::onSequenceTable(const QString &programSql, const QVariantList &binds)
{
    return m_db.run(programSql.arg(kSequenceTable), binds);
}

Result<LineStore::StationRow> LineStore::readStation()
{
    Result<SqlCursor> q = onSequenceTable(
        QStringLiteral("SELECT [SIRANO], [SAHIP], [CANLI] FROM [%1] WHERE [ISTASYON] = ?"),
        {m_station});
    if (!q)
        return Result<StationRow>::failure(q.error(), q.kind());
    StationRow row;
    if (q.value().next()) {
        row.exists = true;
        row.upTo = q->value(0).toLongLong();
        row.owner = q->value(1).toString();
        row.aliveAt = q->value(2).toLongLong();
    }
    q.value().finish();
    return row;
}

QString LineStore::clashAtStart(const StationRow &row, const LineSpool &spool) const
{
    // No owner: a row of an earlier version, written by this home. An owner this home
    // recorded: its own last run, killed or stopped, or the run before it when the last was
    // killed before the database took its token.
    if (!row.exists || row.owner.isEmpty() || spool.knowsOwner(row.owner))
        return {};
    const QString advice = QStringLiteral(
        " Her santral kendi istasyon adıyla çalışmalı: kopyalanmış bir ev klasöründe "
        "Spool/%1 dosyasını silin ya da SANTRAL_STATION ile başka bir ad verin.")
                               .arg(CaptureStation::kFileName);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (row.aliveAt > 0 && now - row.aliveAt < kAliveSeconds)
        return QStringLiteral("İstasyon %1 çalışan başka bir santralde (%2); satırlar "
                              "veritabanına yazılmıyor.")
                   .arg(m_station, row.owner)
               + advice;
    // A new home may take over a workstation name (SANTRAL_STATION on a new machine); a
    // home that handed out numbers of its own must not find them claimed by someone else.
    if (!spool.fresh() && row.upTo >= spool.firstUndone())
        return QStringLiteral("İstasyonun %1 saklanan satır numarası (%2) bu ev klasörünün "
                              "bekleyen satırlarının önünde (%3): numaraları başka bir santral "
                              "(%4) aldı; satırlar veritabanına yazılmıyor.")
                   .arg(m_station)
                   .arg(row.upTo)
                   .arg(spool.firstUndone())
                   .arg(row.owner)
               + advice;
    return {};
}

Status LineStore::takeStation(const StationRow &row)
{
    // Compared with the owner just read: of two programs starting at once only one takes
    // the workstation.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Result<SqlCursor> q = Result<SqlCursor>::failure(QString());
    if (row.exists && row.owner.isEmpty()) {
        // An empty text would be bound as NULL, so a row without an owner is asked for so.
        q = onSequenceTable(QStringLiteral("UPDATE [%1] SET [SAHIP] = ?, [CANLI] = ? WHERE "
                                           "[ISTASYON] = ? AND ([SAHIP] IS NULL OR [SAHIP] = '')"),
            {m_owner, now, m_station});
    } else if (row.exists) {
        q = onSequenceTable(QStringLiteral("UPDATE [%1] SET [SAHIP] = ?, [CANLI] = ? WHERE "
                                           "[ISTASYON] = ? AND [SAHIP] = ?"),
            {m_owner, now, m_station, row.owner});
    } else {
        q = onSequenceTable(QStringLiteral("INSERT INTO [%1] ([ISTASYON], [SIRANO], [SAHIP], "
                                           "[CANLI]) VALUES (?, 0, ?, ?)"),
            {m_station, m_owner, now});
    }
    if (q && q->rowsAffected() == 1)
        return {};
    // Someone changed the row between the read and this write.
    const Result<StationRow> current = readStation();
    if (current && current->exists && current->owner != m_owner) {
        const QString why = QStringLiteral("İstasyon %1 aynı anda başlayan başka bir santralde "
                                           "(%2); satırlar veritabanına yazılmıyor.")
                                .arg(m_station, current->owner);
        refuse(why);
        return Status::failure(why);
    }
    return Status::failure(q ? QStringLiteral("İstasyon satırı değişmedi") : q.error());
}

void LineStore::heartbeat()
{
    // Said between lines only; a failure to reach the database is the line work's to tell.
    if (m_draining || m_owner.isEmpty() || !m_refusal.isEmpty() || m_outage)
        return;
    Transaction beat(m_db, kBeatLockWaitMs);
    if (!beat.begun())
        return; // another program holds the lock now; the next beat tries again
    const Result<SqlCursor> q = onSequenceTable(
        QStringLiteral("UPDATE [%1] SET [CANLI] = ? WHERE [ISTASYON] = ? AND [SAHIP] = ?"),
        {QDateTime::currentSecsSinceEpoch(), m_station, m_owner});
    if (!q)
        return;
    if (q->rowsAffected() == 1) {
        beat.commit();
        return;
    }
    beat.rollback();
    const Result<StationRow> row = readStation();
    if (row && row->exists && row->owner != m_owner)
        refuse(takenBy(row->owner));
}

QString LineStore::takenBy(const QString &owner) const
{
    return QStringLiteral("İstasyon %1 başka bir santral (%2) tarafından alındı; satırlar "
                          "veritabanına yazılmıyor, bekleyen satırlar dosyasında kalıyor: %3")
        .arg(m_station, owner, m_spool ? m_spool->path() : QString());
}

void LineStore::refuse(const QString &why)
{
    if (!m_refusal.isEmpty())
        return;
    m_refusal = why;
    m_retry.stop();
    m_heartbeat.stop();
    m_sdm.ReportError(why);
    status(why);
    emit refused(why);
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

void LineStore::refeed(const QList<LineSpool::Entry> &lines)
{
    for (const LineSpool::Entry &line : lines) {
        // Kept with its origin: a line whose work is done under it is not done again.
        const Result<qint64> kept =
            m_spool ? m_spool->append(true, false, line.line, line.origin)
                    : Result<qint64>::failure(QStringLiteral("Bekleyen satırlar dosyası açık değil"));
        if (!kept) {
            status(kept.error());
            return;
        }
        process();
    }
}

void LineStore::retry()
{
    m_retrying = true;
    process();
    m_retrying = false;
}

void LineStore::process()
{
    // A message box inside the work lets the retry timer in; the running round goes on
    // with whatever was added meanwhile.
    if (!m_spool || m_draining || !m_refusal.isEmpty())
        return;
    // Once the database was found unable to take lines, a pass only keeps its own: trying
    // them at every pass would hold the port's reading up each time. The timer tries them.
    if (m_outage && !m_retrying && m_retry.isActive()) {
        if (!m_spool->sync())
            status(QStringLiteral("Bekleyen satırlar diske yazılamadı: ") + m_spool->path());
        announce();
        return;
    }
    // Declared first, so it ends last: its boxes come after the commit.
    const Messages::BoxHold boxesAfterCommit(m_sdm.messages());
    m_draining = true;
    const ProgramDateSource::Hold oneDay(m_sdm.programDates());
    // Read once for the lines done together: an edited setting applies from the next round.
    if (m_spool->waiting() > 0)
        m_path.readSettings();
    while (m_spool->waiting() > 0) {
        Status why;
        const int done = doGroup(&why);
        if (done < 0 && !m_refusal.isEmpty())
            break;
        if (done < 0) {
            m_outage = true;
            m_problem = why.error();
            // Rows another workstation holds (a room's state) stop a long group more often
            // and undo more of it: the next groups are shorter until one goes through.
            if (why.kind() == ErrorKind::Busy)
                m_groupLines = std::max(1, m_groupLines / 2);
            retryAfter(why.kind());
            break;
        }
        m_groupLines = std::min(kGroupLines, m_groupLines * 2);
        m_outage = false;
        m_problem.clear();
        const qint64 upTo = m_spool->at(done - 1)->number;
        m_spool->done(done);
        emit linesDone(done);
        if (m_afterCommit)
            m_afterCommit(std::exchange(m_settled, {}), upTo);
    }
    m_draining = false;
    // A line marked as examined while its work waits must survive a lost machine too.
    if (m_spool->waiting() > 0 && !m_spool->sync())
        status(QStringLiteral("Bekleyen satırlar diske yazılamadı: ") + m_spool->path());
    announce();
}

int LineStore::doGroup(Status *why, bool careful)
{
    // The lines waiting together are done in one transaction: a burst of lines, or the
    // backlog after an outage, costs one durable commit rather than one per line. The group
    // is all or nothing, as a single line is; it is bounded so that the write lock other
    // workstations wait for is held briefly.
    // Its parts are trusted at first: a line's parts hardly ever fail, and a savepoint for
    // each costs the server two trips. When one does fail, the group is done again, each
    // part in its savepoint, so the failure undoes only its part as it always did.
    m_settled.clear();
    Transaction group(m_db, kLineLockWaitMs);
    if (group.begun() && !careful)
        group.trustParts();
    if (!group.begun()) {
        *why = Status::failure(group.error(), group.kind());
        // The next try connects afresh rather than reuse a handle that failed to begin; a
        // lock held elsewhere is no fault of the handle.
        if (group.outermost() && group.kind() != ErrorKind::Busy)
            m_db.close();
        return -1;
    }
    // On the server a telephone command locks its room's row until the commit, and other
    // workstations' groups wait for it: the group ends with the command. (A SQLite group
    // holds the whole file whatever it does.)
    const bool endAtCommand = m_db.dialect().isServer();
    qint64 claimedAt = 0;
    int done = 0;
    for (; done < m_groupLines; ++done) {
        const LineSpool::Entry *next = m_spool->at(done);
        if (!next)
            break;
        // A copy: a message box inside the work may let new lines in, which grows the spool.
        const LineSpool::Entry entry = *next;
        const Outcome outcome = doWork(entry, &claimedAt, why);
        if (outcome == Outcome::Redo) {
            group.rollback();
            return doGroup(why, true);
        }
        if (outcome == Outcome::Waiting) {
            group.rollback();
            return -1;
        }
        // A refused line is in the rejected-lines file already: its group ends with it, so
        // an outage later in the group cannot have it refused, and written, twice.
        if (outcome == Outcome::Rejected
            || (endAtCommand && entry.phoneCommand && m_path.isPhoneCommand(entry.line))) {
            ++done;
            break;
        }
    }
    if (claimedAt > 0 && done > 0 && m_spool->at(done - 1)->number > claimedAt) {
        if (Status s = claimUpTo(m_spool->at(done - 1)->number, why); !s) {
            group.rollback();
            m_spool->withdrawRejection();
            return -1;
        }
    }
    if (Status s = group.commit(); !s) {
        // The refused line stays in the spool, so it must not be in the rejected file too.
        m_spool->withdrawRejection();
        *why = s;
        return -1;
    }
    m_spool->keepRejection();
    return done;
}

QString LineStore::originKey(const LineSpool::Origin &origin)
{
    // The workstation's own row is keyed by its bare name; the number comes first so that a
    // long name loses its end, not the number.
    return QStringLiteral("%1#%2").arg(origin.number).arg(origin.station).left(50);
}

Status LineStore::claimOrigin(const LineSpool::Entry &entry, bool *first)
{
    *first = true;
    if (!entry.origin.isSet())
        return {};
    // A refusal left the origin's mark at 0; a line stored under it set the mark, and a line
    // without a mark was stored when it first came (it was refused only in a failed try).
    const Result<SqlCursor> q = onSequenceTable(
        QStringLiteral("UPDATE [%1] SET [SIRANO] = ? WHERE [ISTASYON] = ? AND [SIRANO] = 0"),
        {entry.number, originKey(entry.origin)});
    if (!q)
        return Status::of(q);
    *first = q->rowsAffected() == 1;
    return {};
}

Status LineStore::markRefused(const LineSpool::Entry &entry)
{
    if (entry.origin.isSet())
        return {}; // marked when first refused; the mark is still 0
    return Status::of(onSequenceTable(
        QStringLiteral("INSERT INTO [%1] ([ISTASYON], [SIRANO]) VALUES (?, 0)"),
        {originKey({m_station, entry.number})}));
}

bool LineStore::claim(const LineSpool::Entry &entry, bool *alreadyDone, Status *why)
{
    const Result<SqlCursor> advance = onSequenceTable(
        QStringLiteral("UPDATE [%1] SET [SIRANO] = ?, [CANLI] = ? WHERE [ISTASYON] = ? "
                       "AND [SAHIP] = ? AND ([SIRANO] < ? OR [SIRANO] IS NULL)"),
        {entry.number, QDateTime::currentSecsSinceEpoch(), m_station, m_owner, entry.number});
    if (!advance) {
        *why = Status::of(advance);
        return false;
    }
    if (advance->rowsAffected() == 1)
        return true;
    // No row moved: the row is gone, or another program holds the workstation, or this
    // program claimed the number already (its commit went through but the answer was lost).
    const Result<StationRow> row = readStation();
    if (!row) {
        *why = Status::of(row);
        return false;
    }
    if (row->exists && row->owner != m_owner) {
        *why = Status::failure(takenBy(row->owner));
        refuse(why->error());
        return false;
    }
    if (row->exists) {
        *alreadyDone = true;
        return true;
    }
    const Result<SqlCursor> create = onSequenceTable(
        QStringLiteral("INSERT INTO [%1] ([ISTASYON], [SIRANO], [SAHIP], [CANLI]) "
                       "VALUES (?, ?, ?, ?)"),
        {m_station, entry.number, m_owner, QDateTime::currentSecsSinceEpoch()});
    if (!create)
        *why = Status::of(create);
    return bool(create);
}

Status LineStore::claimUpTo(qint64 number, Status *why)
{
    // The group's first claim holds the row: nobody else moved it since.
    const Result<SqlCursor> advance = onSequenceTable(
        QStringLiteral("UPDATE [%1] SET [SIRANO] = ? WHERE [ISTASYON] = ? AND [SAHIP] = ? "
                       "AND [SIRANO] <= ?"),
        {number, m_station, m_owner, number});
    if (!advance)
        *why = Status::of(advance);
    else if (advance->rowsAffected() != 1)
        *why = Status::failure(QStringLiteral("İstasyon satırı değişmedi"));
    else
        return {};
    return *why;
}

LineStore::Outcome LineStore::doWork(const LineSpool::Entry &entry, qint64 *claimedAt,
                                     Status *why)
{
    // No savepoint of the line's own: whatever of it fails for the database's sake rolls
    // the whole group back, and the parts that may fail for their own reasons (the command,
    // the call) have theirs. On the server each savepoint is a trip of its own.
    // Once a line of the group was claimed, the later ones are claimed with the last at the
    // group's end: their numbers are higher, and the row stays locked until the commit.
    if (*claimedAt == 0) {
        bool alreadyDone = false;
        if (!claim(entry, &alreadyDone, why))
            return Outcome::Waiting; // the database cannot take lines now; they keep
        if (alreadyDone)
            return Outcome::Done; // done before a crash; the claim changed nothing
        *claimedAt = entry.number;
    }

    // Most lines are calls, not commands: they need no savepoint (a trip to the server) to
    // undo a command.
    if (entry.phoneCommand && m_path.isPhoneCommand(entry.line)) {
        m_db.takeFailure();
        Transaction part(m_db);
        // A failed statement was reported by the executor; what the command did is undone
        // and the line goes on, unless the database cannot work now: the kind its driver
        // gave says so.
        if (!part.begun() || !m_path.HandlePhoneCommand(entry.line)) {
            part.rollback();
            if (const ErrorKind kind = std::max(part.kind(), m_db.takeFailure());
                waitsForDatabase(kind)) {
                *why = Status::failure(
                    part.error().isEmpty()
                        ? QStringLiteral("Veritabanı telefon komutunu şu an yapamıyor")
                        : part.error(),
                    kind);
                return Outcome::Waiting;
            }
            if (m_db.partUndone())
                return Outcome::Redo;
        } else if (Status s = part.commit(); !s) {
            if (m_db.partUndone())
                return Outcome::Redo;
            *why = s;
            return Outcome::Waiting;
        }
    }

    QString refused;
    if (entry.store) {
        m_db.takeFailure();
        Transaction part(m_db);
        bool first = true;
        Status stored = part.begun() ? claimOrigin(entry, &first)
                                     : Status::failure(part.error(), part.kind());
        bool written = false;
        const bool examined = stored && first;
        if (examined) {
            stored = m_path.storeLine(entry.line);
            written = m_path.rowWritten();
        }
        if ((stored || written) && !m_db.partUndone()) {
            // A failed folio posting undid only itself: the call stays, unposted.
            if (Status s = part.commit(); !s) {
                if (m_db.partUndone())
                    return Outcome::Redo;
                *why = s;
                return Outcome::Waiting;
            }
            if (m_afterCommit && first && m_path.lastPriced())
                m_settled.append({*m_path.lastPriced(), m_sdm.clock()(), entry.number});
            if (!stored)
                status(stored.error());
            else if (!first)
                status(QStringLiteral("Satır daha önce yazılmış, yeniden yazılmadı: ")
                       + entry.line);
        } else {
            part.rollback();
            // A full disk, a damaged file, a lock, a lost server say nothing about the line.
            if (const ErrorKind kind = std::max(stored.kind(), m_db.takeFailure());
                waitsForDatabase(kind)) {
                *why = Status::failure(stored.error(), kind);
                return Outcome::Waiting;
            }
            // The part is not undone alone when trusted: the group is done again.
            if (m_db.partUndone())
                return Outcome::Redo;
            refused = stored.error();
            // An emergency call must alert even when its row cannot be written.
            if (m_afterCommit && examined && m_path.lastPriced()) {
                SettledCall call{*m_path.lastPriced(), m_sdm.clock()(), entry.number};
                call.priced.accepted = false;
                m_settled.append(call);
            }
        }
    }
    if (!refused.isEmpty()) {
        if (Status s = markRefused(entry); !s) {
            *why = s;
            return Outcome::Waiting;
        }
        if (Status s = m_spool->reject(entry, refused, m_sdm.clock()()); !s) {
            *why = s;
            return Outcome::Waiting;
        }
    }
    if (!refused.isEmpty()) {
        status(refused + QStringLiteral(" (satır reddedilenlere yazıldı: ")
               + m_spool->rejectedPath() + QLatin1Char(')'));
        return Outcome::Rejected;
    }
    return Outcome::Done;
}

void LineStore::retryAfter(ErrorKind kind)
{
    const int wait = kind == ErrorKind::Busy
                         ? kBusyRetryMs + int(QRandomGenerator::global()->bounded(kBusyRetrySpanMs))
                         : kRetryMs;
    m_retry.start(wait);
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
    if (!m_refusal.isEmpty())
        return; // the refusal is what the status bar says; nothing is tried again
    const int n = waiting();
    if (n > 0 && !m_retry.isActive())
        m_retry.start(kRetryMs);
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
