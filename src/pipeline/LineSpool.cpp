/*
 * Keeps a workstation's pending call lines in an append-only spool file so their database work
 * survives a crash. open() takes a lock, reads the entries an earlier run left and reopens the
 * file for appending; append() numbers each line one above the last number handed out. done(),
 * forgetStoredUpTo() and keepDoneAbove() drop entries from the front of the pending list and cut
 * the file down to a single "#number" header once nothing waits or is kept. Refused lines go to a
 * separate rejected-lines file through reject(), which withdrawRejection() can cut back off; an
 * owner file holds two tokens, read at open and replaced whole by recordOwner().
 */
#include "pipeline/LineSpool.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

#include <unistd.h>

namespace {

const QByteArray kRejectedHeader = QByteArrayLiteral(
    "#SANTRAL reddedilen satirlar: tanimlar duzeltilince santral --headless --feed DOSYA "
    "ile yeniden verilir");

// Keeps letters, digits, '-' and '.' and turns every other character into '_', so "Ön büro/2"
// becomes "Ön_büro_2"; only an empty station name falls back to the fixed name.
QString fileNameOf(const QString &station)
{
    QString name;
    for (const QChar c : station)
        name += c.isLetterOrNumber() || c == u'-' || c == u'.' ? c : QChar(u'_');
    return name.isEmpty() ? QStringLiteral("istasyon") : name;
}

// Why nothing can be written in the folder, in the system's words: no right to, a full
// disk, a path that is not a folder.
QString unwritable(const QString &folder)
{
    // A probe that opens and writes fine shows the folder itself is writable, so the blame falls
    // on the lock file, as the last message says.
    QFile probe(QDir(folder).filePath(QStringLiteral(".yazma-denemesi")));
    QString why;
    if (!probe.open(QIODevice::WriteOnly))
        why = probe.errorString();
    else if (probe.write("1") != 1 || !probe.flush())
        why = probe.errorString();
    else
        why = QStringLiteral("kilit dosyası yazılamadı");
    probe.remove();
    return QStringLiteral("Bekleyen satırlar klasörüne yazılamıyor: %1 (%2)").arg(folder, why);
}

} // namespace

LineSpool::LineSpool(QString folder, const QString &station) : m_station(station)
{
    // The spool, rejected and owner files share one base, e.g. folder "/h" and station "A/B" give
    // "/h/A_B.spool", "/h/A_B.rejected" and "/h/A_B.owner".
    const QString base = QDir(folder).filePath(fileNameOf(station));
    m_file.setFileName(base + QStringLiteral(".spool"));
    m_rejectedPath = base + QStringLiteral(".rejected");
    m_ownerPath = base + QStringLiteral(".owner");
}

LineSpool::~LineSpool() = default;

// Each character is handled once, so a tab becomes a backslash and 't' and a backslash becomes
// two; the result holds no tab to split fields and no line break to end a record.
QString LineSpool::escape(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString LineSpool::unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash that is the last character has nothing to pair with and is kept as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        // Any character other than t, n or r after a backslash is taken literally, which is how a
        // doubled backslash turns back into one.
        out += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
    }
    return out;
}

Status LineSpool::open()
{
    // A second call on an open spool does nothing, so the lock is not taken again.
    if (isOpen())
        return {};
    const QString folder = QFileInfo(m_file.fileName()).absolutePath();
    if (!QDir().mkpath(folder))
        return Status::failure(unwritable(folder));
    m_lock = std::make_unique<QLockFile>(m_file.fileName() + QStringLiteral(".lock"));
    // A lock left by a killed run is taken over at once; a live one means two programs
    // with the same workstation name on this home, which would store each other's lines.
    m_lock->setStaleLockTime(0);
    // tryLock(0) does not wait; when it fails, one takeover of a lock that names no one is tried
    // before giving up.
    if (!m_lock->tryLock(0) && !takeOverHalfMadeLock()) {
        // Any error other than LockFailedError means the lock file could not be made at all, so
        // the writability probe explains why.
        if (m_lock->error() != QLockFile::LockFailedError)
            return Status::failure(unwritable(folder));
        return Status::failure(
            QStringLiteral("Bekleyen satırlar dosyası başka bir santral tarafından kullanılıyor: ")
            + m_file.fileName());
    }
    // Read before the append open below, which would create the file.
    m_fresh = !QFile::exists(m_file.fileName());
    if (Status s = readExisting(); !s)
        return s;
    QFile owner(m_ownerPath);
    // First line: the last run's token; second: the token the database held then. A missing file
    // leaves both empty.
    if (owner.open(QIODevice::ReadOnly)) {
        m_lastOwner = QString::fromUtf8(owner.readLine()).trimmed();
        m_ownerInDatabase = QString::fromUtf8(owner.readLine()).trimmed();
    }
    // Unbuffered, so each write in append() goes to the operating system at once instead of
    // waiting in QFile's buffer.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return Status::failure(QStringLiteral("Bekleyen satırlar dosyası açılamadı: %1 (%2)")
                                   .arg(m_file.fileName(), m_file.errorString()));
    return {};
}

bool LineSpool::takeOverHalfMadeLock()
{
    // A run killed between making its lock and writing itself into it leaves a lock that
    // names no one, which no age makes stale. Removing it succeeds only when no live program
    // holds it open, so a program that is still writing its name keeps its lock.
    qint64 pid = 0;
    QString host, program;
    // A lock whose info can be read is left alone; only one that names no one is removed here.
    if (m_lock->error() != QLockFile::LockFailedError || m_lock->getLockInfo(&pid, &host, &program))
        return false;
    return m_lock->removeStaleLockFile() && m_lock->tryLock(0);
}

bool LineSpool::knowsOwner(const QString &owner) const
{
    // An empty token is never known, though both stored tokens are empty when no owner file was
    // read.
    return !owner.isEmpty() && (owner == m_lastOwner || owner == m_ownerInDatabase);
}

Status LineSpool::recordOwner(const QString &owner, const QString &inDatabase)
{
    // Written whole or not at all, and on the disk before any number is claimed under it.
    QSaveFile out(m_ownerPath);
    // The same two lines, in the order open() reads them back.
    const QByteArray text = owner.toUtf8() + '\n' + inDatabase.toUtf8() + '\n';
    if (!out.open(QIODevice::WriteOnly) || out.write(text) < 0 || !out.commit())
        return Status::failure(QStringLiteral("Bekleyen satırlar klasörüne yazılamıyor: %1 (%2)")
                                   .arg(m_ownerPath, out.errorString()));
    // Memory changes only after the commit, so a failed write leaves the earlier tokens in force.
    m_lastOwner = owner;
    m_ownerInDatabase = inDatabase;
    return {};
}

Status LineSpool::readExisting()
{
    QFile in(m_file.fileName());
    if (!in.exists())
        return {};
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("Bekleyen satırlar dosyası okunamadı: %1 (%2)")
                                   .arg(in.fileName(), in.errorString()));
    const QByteArray all = in.readAll();
    qsizetype start = 0;
    // Records are read up to each line break; start always ends just past the last complete
    // record.
    while (start < all.size()) {
        const qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            break; // an unfinished write: never acknowledged, so never marked
        const QString text = QString::fromUtf8(all.mid(start, end - start));
        start = end + 1;
        if (text.startsWith(QLatin1Char('#'))) {
            // A header "#120" lifts the last number to at least 120, so an emptied file still
            // hands out 121 next.
            m_lastNumber = std::max(m_lastNumber, text.mid(1).trimmed().toLongLong());
            continue;
        }
        const QStringList parts = text.split(QLatin1Char('\t'));
        bool ok = false;
        Entry e;
        e.number = parts.value(0).toLongLong(&ok);
        // A record with a non-numeric number or a field count other than 3 or 5 is skipped, yet
        // still counts as complete.
        if (!ok || (parts.size() != 3 && parts.size() != 5))
            continue;
        // The flags field "SP" sets both flags, "S" or "P" just one.
        e.store = parts.at(1).contains(QLatin1Char('S'));
        e.phoneCommand = parts.at(1).contains(QLatin1Char('P'));
        e.line = unescape(parts.at(2));
        if (parts.size() == 5)
            e.origin = {unescape(parts.at(3)), parts.at(4).toLongLong()};
        m_lastNumber = std::max(m_lastNumber, e.number);
        m_pending.append(e);
    }
    in.close();
    // New entries must not be glued to the torn end of an unfinished one.
    if (start < all.size() && !QFile::resize(m_file.fileName(), start))
        return Status::failure(QStringLiteral("Bekleyen satırlar dosyası onarılamadı: ")
                               + m_file.fileName());
    return {};
}

void LineSpool::forgetStoredUpTo(qint64 storedUpTo)
{
    // Pending entries are in number order, so pending 5, 6, 7 with storedUpTo 6 leaves only 7.
    while (!m_pending.isEmpty() && m_pending.first().number <= storedUpTo)
        m_pending.removeFirst();
    // Raising the last number makes the next append hand out at least storedUpTo + 1.
    m_lastNumber = std::max(m_lastNumber, storedUpTo);
    // The keep mark starts at the largest qint64, so until keepDoneAbove is called, emptying
    // depends on the pending list alone.
    if (m_pending.isEmpty() && m_lastNumber <= m_keepDoneAbove && m_file.isOpen()
        && m_file.size() > 0)
        empty();
}

void LineSpool::empty()
{
    // The numbers of done entries are in the database; only the last one handed out must
    // survive the emptied file.
    m_file.resize(0);
    writeAll('#' + QByteArray::number(m_lastNumber) + '\n');
}

bool LineSpool::writeAll(const QByteArray &bytes)
{
    // A short write counts as a failure.
    return m_file.write(bytes) == bytes.size();
}

Result<qint64> LineSpool::append(bool store, bool phoneCommand, const QString &line)
{
    return append(store, phoneCommand, line, Origin());
}

Result<qint64> LineSpool::append(bool store, bool phoneCommand, const QString &line,
                                 const Origin &origin)
{
    if (!m_file.isOpen())
        return Result<qint64>::failure(QStringLiteral("Bekleyen satırlar dosyası açık değil"));
    Entry e;
    e.number = m_lastNumber + 1;
    e.store = store;
    e.phoneCommand = phoneCommand;
    e.line = line;
    e.origin = origin;
    // Number 8, both flags and the line "a<TAB>b" give "8<TAB>SP<TAB>a\tb" and a line break, with
    // \t written as two characters.
    QByteArray record = QByteArray::number(e.number) + '\t';
    if (store)
        record += 'S';
    if (phoneCommand)
        record += 'P';
    record += '\t' + escape(line).toUtf8();
    if (origin.isSet())
        record += '\t' + escape(origin.station).toUtf8() + '\t' + QByteArray::number(origin.number);
    record += '\n';
    // One write of the whole record: a killed process leaves it whole or not at all.
    if (!writeAll(record))
        return Result<qint64>::failure(QStringLiteral("Bekleyen satırlar dosyasına yazılamadı: %1")
                                           .arg(m_file.errorString()));
    // Number and pending list move on only after the write succeeded, so a failed append claims no
    // number.
    m_lastNumber = e.number;
    m_pending.append(e);
    return e.number;
}

bool LineSpool::sync()
{
    // False when the file is closed or fdatasync fails.
    return m_file.isOpen() && ::fdatasync(m_file.handle()) == 0;
}

void LineSpool::done(int count)
{
    if (count <= 0 || m_pending.isEmpty())
        return;
    // count is capped at the pending size, so too large a count clears every waiting entry.
    m_pending.remove(0, std::min<qsizetype>(count, m_pending.size()));
    if (m_pending.isEmpty() && m_lastNumber <= m_keepDoneAbove)
        empty();
}

void LineSpool::keepDoneAbove(qint64 number)
{
    // Only raising the mark can empty the file here; lowering it just keeps more done entries.
    const bool released = number > m_keepDoneAbove;
    m_keepDoneAbove = number;
    if (released && m_pending.isEmpty() && m_lastNumber <= number && m_file.isOpen())
        empty();
}

Status LineSpool::reject(const Entry &entry, const QString &reason, const QDateTime &when)
{
    // Cleared first so a failed reject leaves nothing for withdrawRejection to cut.
    m_rejectionStart = -1;
    // A new line's origin is this workstation and its spool number, so a line fed again and
    // refused again matches its first record.
    const Origin origin = entry.origin.isSet() ? entry.origin : Origin{m_station, entry.number};
    QFile out(m_rejectedPath);
    // Killed between this write and its commit, the line was tried again at the restart.
    if (out.open(QIODevice::ReadOnly)) {
        for (const Entry &kept : rejectedLines(out.readAll()))
            if (kept.origin.number == origin.number && kept.origin.station == origin.station)
                return {};
        out.close();
    }
    // The header goes only at the start of a new or empty file.
    const bool fresh = !out.exists() || out.size() == 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return Status::failure(QStringLiteral("Reddedilen satırlar dosyasına yazılamadı: %1 (%2)")
                                   .arg(m_rejectedPath, out.errorString()));
    // The size before the record is remembered so withdrawRejection can cut the record back off.
    const qint64 start = out.size();
    QByteArray record;
    if (fresh)
        record += kRejectedHeader + '\n';
    // Tabs in the reason become spaces, and simplified() folds line breaks and runs of blanks,
    // keeping the reason one field.
    QString why = reason;
    why.replace(QLatin1Char('\t'), QLatin1Char(' '));
    record += (when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t')
               + escape(why.simplified()) + QLatin1Char('\t') + escape(entry.line)
               + QLatin1Char('\t') + escape(origin.station) + QLatin1Char('\t')
               + QString::number(origin.number))
                  .toUtf8()
              + '\n';
    // Success means the record reached the disk; a failure cuts the file back to its earlier size.
    if (out.write(record) != record.size() || !out.flush() || ::fdatasync(out.handle()) != 0) {
        const QString error = out.errorString();
        out.close();
        QFile::resize(m_rejectedPath, start); // no torn record for a feed to misread
        return Status::failure(QStringLiteral("Reddedilen satırlar dosyasına yazılamadı: %1 (%2)")
                                   .arg(m_rejectedPath, error));
    }
    m_rejectionStart = start;
    return {};
}

void LineSpool::withdrawRejection()
{
    // Nothing happens after keepRejection or a failed reject, both of which reset the start to -1.
    if (m_rejectionStart >= 0)
        QFile::resize(m_rejectedPath, m_rejectionStart);
    m_rejectionStart = -1;
}

QByteArray LineSpool::rejectedHeader()
{
    return kRejectedHeader;
}

QList<LineSpool::Entry> LineSpool::rejectedLines(const QByteArray &text)
{
    QList<Entry> lines;
    // The header and blank lines are skipped; time and reason are ignored and each line is set to
    // be stored, and three-field lines of earlier versions get no origin.
    for (const QByteArray &raw : text.split('\n')) {
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        if (parts.size() != 3 && parts.size() != 5)
            continue;
        Entry e;
        e.store = true;
        e.line = unescape(parts.at(2));
        if (parts.size() == 5)
            e.origin = {unescape(parts.at(3)), parts.at(4).toLongLong()};
        lines << e;
    }
    return lines;
}
