#pragma once

#include "data/Result.h"
#include "data/SqlCursor.h"
#include "pipeline/LinePass.h"
#include "pipeline/LineSpool.h"
#include "pipeline/SettledCall.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class CallPath;
class TFSDM;
class TVarneloDB;

// The database work of every examined call line, done once and never lost.
//
// Why: the exchange prints each call once. A call line must not vanish because the database
// was unreachable when it arrived, nor because the program was killed between writing the
// line log and storing the call, nor be stored twice after a restart.
//
// How:
// 1. Before a line reaches the day's line log, its work (store it as a call, offer it to the
//    telephone commands) is appended to the workstation's spool file in the home folder
//    (LineSpool) under the workstation's next sequence number.
// 2. The work of one line is one database transaction (lines waiting together share one,
//    all or nothing; the parts of a line that may fail for reasons of their own, the
//    telephone command and the call, each in a savepoint): the telephone command's room state
//    or minibar charge, the SANTRAL row and its folio posting, and the claim of the line's
//    number in SATIRSIRA, the table that keeps per workstation (ISTASYON) the highest line
//    number done (SIRANO). The claim only succeeds while the stored number is below the
//    line's, so a line whose number is already there was done and is not done again.
// 3. Committed, the entry leaves the spool (its text stays in the file while a step after
//    the commit still needs it, setAfterRestart). Whether a failure is the line's or the
//    database's is decided by its kind (DbError, from the driver's codes): a lock held
//    elsewhere, a server out of reach, a full disk, a damaged file say nothing about the
//    line. Then the transaction is rolled back, the entry stays in the spool, forced to
//    disk, and this line and every later one wait there in arrival order; the status bar
//    and the port label count them, and a timer tries them again after 2 s, or after a
//    tenth to three tenths of a second when only another workstation's lock was in the way
//    (it holds the lock for one group of its own lines).
// 4. Capture never waits on the database: a line's transaction waits at most 50 ms for
//    another program's lock (SQLite's busy timeout, the server's lock_timeout), and once
//    the database was found unable to take lines the passes only keep theirs until the
//    timer's try succeeds. The port's reading and the spool go on whatever the database
//    does; the lines are stored afterwards, in order.
// 5. A line the database refuses for a reason of its own (its content, a wrong column
//    definition) goes to the rejected-lines file with the reason, under its workstation
//    and number, in the same transaction that claims its number (so it does not block the
//    lines behind it) and marks its refusal in SATIRSIRA under "<number>#<workstation>"
//    with SIRANO 0. A line is in the spool or in the rejected file, never both: a failed
//    commit takes the rejection back. Fed again (santral --headless --feed FILE), a line is
//    stored only while its mark is still 0, and the store sets it: a file fed twice, or a
//    line that was stored after all, never doubles a call.
// 6. At start the spool of the last run is read; entries at or below the stored number
//    were done before the crash and are dropped, the rest are done now, in order.
// 7. A workstation is one capture program: its name is the host name and an id kept in the
//    home folder (CaptureStation), or SANTRAL_STATION. The running program writes a token
//    of its own (SAHIP) to its SATIRSIRA row, and the time (CANLI) with every claim and
//    every half minute. A line counts as done only under this program's token: a number
//    someone else claimed is never a reason to drop a line. A program refuses to capture,
//    and says why, when another live program holds its workstation, when another program
//    claimed numbers this home handed out (a copied home folder, a cloned machine), or
//    when its workstation is taken from it while it runs; its lines stay in its spool.
// So after a kill at any moment every line in the line log is either done exactly once, or
// in the spool and done at the restart, or was one the filters keep from the database.
class LineStore : public QObject, public LineKeeper
{
    Q_OBJECT
public:
    LineStore(TFSDM &sdm, CallPath &path, QObject *parent = nullptr);
    ~LineStore() override;

    // Takes the workstation's spool and does the work an earlier run left in it. Fails when
    // the spool cannot be used: then no line is examined, as none could be kept. Fails as
    // well, with refusal() set, when another program captures under this workstation's name.
    Status start();
    bool started() const { return m_spool != nullptr; }
    // Why this program does not capture: another program holds its workstation. Empty while
    // it captures. Lines still reach the spool, and wait there.
    const QString &refusal() const { return m_refusal; }
    const QString &station() const { return m_station; }

    Status keep(const QString &line, bool store, bool phoneCommand) override;
    void process() override;

    // Lines of a rejected-lines file, stored again as calls (their telephone commands were
    // done when they first came).
    // A line whose work was done under its origin since it was refused is not done again.
    void refeed(const QList<LineSpool::Entry> &lines);
    // What the retry timer runs: tries the waiting lines even while the database was found
    // unable to take them (a pass then only keeps its lines).
    void retry();

    int waiting() const { return m_spool ? m_spool->waiting() : 0; }
    // The database was out of reach at the latest try.
    bool outage() const { return m_outage; }
    // For the port label: how many calls wait for the database; empty when none does.
    QString waitingText() const;
    const LineSpool *spool() const { return m_spool.get(); }

    // Handed the calls of each committed group and the number of its last line, after the
    // commit: steps that must not slow or undo a line's work (alerts) start there. A line
    // the database refused comes as a call pricing did not accept.
    using AfterCommit = std::function<void(const QList<SettledCall> &calls, qint64 upTo)>;
    void setAfterCommit(AfterCommit step) { m_afterCommit = std::move(step); }
    // For a step after the commit that must not miss a line when the program dies before
    // it is done with it: the committed lines stay in the spool until keepLinesAbove lets
    // them go, and at start the step is handed those an earlier run left there, with the
    // number stored last.
    using AfterRestart = std::function<void(const QList<LineSpool::Entry> &lines, qint64 upTo)>;
    void setAfterRestart(AfterRestart step) { m_afterRestart = std::move(step); }
    void keepLinesAbove(qint64 number);

    // The table of stored line numbers and its columns.
    static const QString kSequenceTable;

signals:
    void waitingChanged(int count);
    // Another program captures under this workstation's name; nothing is stored any more.
    void refused(const QString &why);
    // `count` more lines are done, their work committed.
    void linesDone(int count);

private:
    // Redo: a part of the line could not stand in a group of trusted parts; the group is
    // done again with a savepoint for each part.
    enum class Outcome { Done, Rejected, Waiting, Redo };
    // The lines of one transaction; -1 when the database cannot take them now.
    int doGroup(Status *why, bool careful = false);
    // claimedAt: the number of the group's claimed line, 0 until one was.
    Outcome doWork(const LineSpool::Entry &entry, qint64 *claimedAt, Status *why);
    // The line numbers a group did after its first, claimed at its end in one statement.
    Status claimUpTo(qint64 number, Status *why);
    // The workstation's SATIRSIRA row.
    struct StationRow
    {
        bool exists = false;
        qint64 upTo = 0;
        QString owner;
        qint64 aliveAt = 0; // seconds since the epoch; 0 after a clean stop
    };
    // One statement on the sequence table, named %1 in programSql; kept prepared.
    Result<SqlCursor> onSequenceTable(const QString &programSql, const QVariantList &binds);
    Result<StationRow> readStation();
    Status addOwnerColumns();
    QString clashAtStart(const StationRow &row, const LineSpool &spool) const;
    Status takeStation(const StationRow &row);
    void heartbeat();
    // Why lines are no longer stored once `owner` took the workstation.
    QString takenBy(const QString &owner) const;
    void refuse(const QString &why);
    bool claim(const LineSpool::Entry &entry, bool *alreadyDone, Status *why);
    // Where the refusal of a line is marked in the table of stored numbers.
    static QString originKey(const LineSpool::Origin &origin);
    // A line fed again is done only while its refusal's mark is there and unset (first).
    Status claimOrigin(const LineSpool::Entry &entry, bool *first);
    Status markRefused(const LineSpool::Entry &entry);
    // Starts the retry timer for lines the database could not take, soon after a lock held
    // elsewhere (kind Busy), else after the usual wait.
    void retryAfter(ErrorKind kind);
    void announce();
    void status(const QString &text);

    TFSDM &m_sdm;
    TVarneloDB &m_db;
    CallPath &m_path;
    std::unique_ptr<LineSpool> m_spool;
    QString m_station;
    // This run's token in SATIRSIRA.SAHIP.
    QString m_owner;
    QString m_refusal;
    QTimer m_retry;
    QTimer m_heartbeat;
    QElapsedTimer m_lastAnnounce;
    QString m_problem;
    bool m_draining = false;
    bool m_retrying = false;
    bool m_outage = false;
    int m_announced = 0;
    // The most lines of the next group: shorter after a lock held elsewhere stopped one.
    int m_groupLines;
    AfterCommit m_afterCommit;
    AfterRestart m_afterRestart;
    QList<SettledCall> m_settled; // of the group being done
};
