/*
 * Keeps the alarm tables on one database connection: the rules (ALARMKURAL), the raised alerts
 * with their acknowledgement and action states (ALARM), and each workstation's mark of the last
 * line looked at (ALARMSIRA). ensure creates the tables and seeds the shipped rules once. rules
 * and rooms feed evaluation, and add writes a batch of alerts and the mark in one transaction.
 * waiting, actionDone and actionFailed move each alert's e-mail and command state. The screens'
 * queries all go through read, which maps the kColumns order onto StoredAlarm.
 */
#include "alerts/AlarmStore.h"

#include "data/ParamStore.h"
#include "data/SchemaUpgrade.h"
#include "data/TVarneloDB.h"
#include "data/Transaction.h"

namespace {
// Values of EPOSTADURUM and KOMUTDURUM. add writes 0 when the rule wants no such action, 1 when it
// does, and actionDone sets 2. A failed action keeps 1, so waiting returns it again.
constexpr int kWaiting = 1;
constexpr int kDone = 2;

// The order here is the order read takes its values by index, 0 to 12; a change must be matched
// there.
const QString kColumns = QStringLiteral(
    "[ALARMID], [ZAMAN], [KURAL], [ICHAT], [ODANO], [MISAFIR], [ARANANNO], [FIYAT], [SURE], "
    "[METIN], [ONCELIK], [ONAYLAYAN], [DENEME]");
} // namespace

AlarmStore::AlarmStore(TVarneloDB &db)
    : m_db(db)
{
}

QList<AlarmRule> AlarmStore::shippedRules()
{
    // Fields the lambda does not set keep AlarmRule's defaults; the rules below then set their own
    // pattern, limit, count, window or hours.
    const auto rule = [](const char *code, AlarmKind kind, const char *title, int priority) {
        AlarmRule r;
        r.code = QString::fromLatin1(code);
        r.kind = kind;
        r.title = QString::fromUtf8(title);
        r.priority = priority;
        return r;
    };
    AlarmRule acil = rule("ACIL", AlarmKind::Emergency, "Acil numara arandı", 1);
    acil.pattern = QStringLiteral("112,155,156,110,177,911");
    AlarmRule bos = rule("BOSODA", AlarmKind::EmptyRoom, "Boş odadan ücretli arama", 2);
    AlarmRule gece = rule("GECE", AlarmKind::Night, "Gece yurt dışı / özel ücretli arama", 2);
    gece.pattern = QStringLiteral("00,0900");
    gece.from = QTime(0, 0);
    gece.to = QTime(6, 0);
    AlarmRule pahali = rule("PAHALI", AlarmKind::Expensive, "Sınırın üstünde ücretli arama", 2);
    pahali.limit = 500;
    AlarmRule uzun = rule("UZUN", AlarmKind::Long, "Sınırdan uzun arama (dakika)", 3);
    uzun.limit = 60;
    AlarmRule sik = rule("SIK", AlarmKind::Frequent, "Bir iç hattan sık arama", 2);
    sik.count = 10;
    sik.windowMinutes = 15;
    AlarmRule sessiz = rule("SESSIZ", AlarmKind::Silence, "Santralden satır gelmiyor (saat)", 1);
    sessiz.limit = 4;
    sessiz.from = QTime(8, 0);
    sessiz.to = QTime(23, 0);
    // ensure inserts these seven in this order, each with no extension filter.
    return {acil, bos, gece, pahali, uzun, sik, sessiz};
}

Status AlarmStore::ensure(ParamStore &params, UserInterface *ui)
{
    SchemaUpgrade upgrade(m_db, params, ui);
    upgrade.EnsureTable(QStringLiteral("ALARMKURAL"));
    upgrade.EnsureTable(QStringLiteral("ALARM"));
    upgrade.EnsureTable(QStringLiteral("ALARMSIRA"));
    // Once the flag holds anything but "0", the rules are never inserted again, so a site's
    // deletions stand. The tables are still ensured on every call.
    if (params.ReadParam("Alarm", "Hazır Kurallar Yüklendi", "0") != QLatin1String("0"))
        return {};
    // On any failure this returns before the commit and before the flag is written, so the next
    // start tries the whole set again.
    Transaction t(m_db);
    if (!t.begun())
        return Status::failure(t.error(), t.kind());
    for (const AlarmRule &r : shippedRules()) {
        const Result<SqlCursor> q = m_db.run(
            QStringLiteral("INSERT INTO [ALARMKURAL] ([KOD], [TUR], [ACIKLAMA], [DESEN], "
                           "[SINIR], [ADET], [PENCERE], [BASSAAT], [BITSAAT], [DAHILI], "
                           "[ONCELIK], [AKTIF], [EPOSTA], [KOMUT]) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0)"),
            {r.code, alarmKindText(r.kind), r.title, r.pattern, r.limit, r.count,
             r.windowMinutes, r.from.isValid() ? QVariant(r.from) : QVariant(),
             r.to.isValid() ? QVariant(r.to) : QVariant(), QString(), r.priority});
        if (!q)
            return Status::failure(QStringLiteral("Hazır alarm kuralları yazılamadı: ")
                                       + q.error(),
                                   q.kind());
    }
    if (Status s = t.commit(); !s)
        return s;
    params.WriteParam("Alarm", "Hazır Kurallar Yüklendi", "1");
    return {};
}

Result<QList<AlarmRule>> AlarmStore::rules()
{
    Result<SqlCursor> q = m_db.run(QStringLiteral(
        "SELECT [KOD], [TUR], [ACIKLAMA], [DESEN], [SINIR], [ADET], [PENCERE], [BASSAAT], "
        "[BITSAAT], [DAHILI], [ONCELIK], [AKTIF], [EPOSTA], [KOMUT] FROM [ALARMKURAL] "
        "ORDER BY [KOD]"));
    if (!q)
        return Result<QList<AlarmRule>>::failure(q.error(), q.kind());
    QList<AlarmRule> out;
    while (q.value().next()) {
        AlarmRule r;
        r.code = q->value(0).toString().trimmed();
        r.kind = alarmKindOf(q->value(1).toString());
        r.title = q->value(2).toString();
        r.pattern = q->value(3).toString();
        r.limit = q->value(4).toDouble();
        r.count = q->value(5).toInt();
        r.windowMinutes = q->value(6).toInt();
        r.from = q->value(7).toTime();
        r.to = q->value(8).toTime();
        r.extensions = q->value(9).toString();
        // A NULL priority reads as 2, the same default StoredAlarm uses; the three flags are true
        // for any non-zero value.
        r.priority = q->value(10).isNull() ? 2 : q->value(10).toInt();
        r.active = q->value(11).toInt() != 0;
        r.mail = q->value(12).toInt() != 0;
        r.command = q->value(13).toInt() != 0;
        out.append(r);
    }
    // A cursor failure during the loop returns the error instead of the rules read so far.
    if (Status s = q->failure(); !s)
        return Result<QList<AlarmRule>>::failure(s.error(), s.kind());
    return out;
}

Result<AlarmStore::Rooms> AlarmStore::rooms()
{
    Rooms rooms;
    // The inner join leaves out extensions whose YERI is not a room in ODALAR, so such an
    // extension has no entry in roomOf. If a code appears twice, QHash::insert keeps the row read
    // last; guestIn does the same for a room listed twice in CIN.
    Result<SqlCursor> q = m_db.run(QStringLiteral(
        "SELECT [ICHAT].[KODU], [ICHAT].[YERI] FROM [ICHAT] "
        "INNER JOIN [ODALAR] ON [ODALAR].[ODANO] = [ICHAT].[YERI]"));
    if (!q)
        return Result<Rooms>::failure(q.error(), q.kind());
    while (q.value().next())
        rooms.roomOf.insert(q->value(0).toString().trimmed(), q->value(1).toString().trimmed());
    // The first cursor is finished before the second query runs on the same connection.
    q.value().finish();
    Result<SqlCursor> stays = m_db.run(QStringLiteral("SELECT [ODANO], [MADI1] FROM [CIN]"));
    if (!stays)
        return Result<Rooms>::failure(stays.error(), stays.kind());
    while (stays.value().next())
        rooms.guestIn.insert(stays->value(0).toString().trimmed(),
                             stays->value(1).toString().trimmed());
    return rooms;
}

Status AlarmStore::add(const QList<RaisedAlarm> &alarms, const QString &station,
                       qint64 linesUpTo, int lockWaitMs)
{
    // With no alerts and no mark there is nothing to write, so no transaction is opened. No alerts
    // with a mark of 0 or more still stores the mark.
    if (alarms.isEmpty() && linesUpTo < 0)
        return {};
    Transaction t(m_db, lockWaitMs);
    if (!t.begun())
        return Status::failure(t.error(), t.kind());
    for (const RaisedAlarm &a : alarms) {
        const CallFacts &c = a.call;
        // Text is cut to fixed lengths, and the extension, dialled number and duration are trimmed
        // first. For example, a 25-character number is stored as its first 20 characters. DENEME
        // starts at 0, and ISTASYON records the raising workstation, which is the one whose
        // waiting query finds the alert.
        const Result<SqlCursor> q = m_db.run(
            QStringLiteral("INSERT INTO [ALARM] ([ZAMAN], [KURAL], [ICHAT], [ODANO], [MISAFIR], "
                           "[ARANANNO], [FIYAT], [SURE], [METIN], [ONCELIK], [ISTASYON], "
                           "[EPOSTADURUM], [KOMUTDURUM], [DENEME]) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {c.at, a.rule.left(10), c.extension.trimmed().left(10), c.room.left(10),
             c.guest.left(30), c.dialledNumber.trimmed().left(20), c.price,
             c.duration.trimmed().left(8), a.text.left(200), a.priority, station.left(50),
             a.mail ? kWaiting : 0, a.command ? kWaiting : 0});
        if (!q)
            return Status::failure(QStringLiteral("Alarm yazılamadı: ") + q.error(), q.kind());
    }
    if (linesUpTo >= 0) {
        // Update first and insert only when no row matched. On a station's first write the update
        // affects 0 rows and the insert creates its row. Both run inside the same transaction as
        // the alerts, so the mark is stored only together with them.
        Result<SqlCursor> q = m_db.run(
            QStringLiteral("UPDATE [ALARMSIRA] SET [SIRANO] = ? WHERE [ISTASYON] = ?"),
            {linesUpTo, station.left(50)});
        if (q && q->rowsAffected() == 0)
            q = m_db.run(QStringLiteral("INSERT INTO [ALARMSIRA] ([ISTASYON], [SIRANO]) "
                                        "VALUES (?, ?)"),
                         {station.left(50), linesUpTo});
        if (!q)
            return Status::failure(QStringLiteral("Alarm yazılamadı: ") + q.error(), q.kind());
    }
    // A failed commit carries the same prefix as a failed insert, so callers see one message form.
    if (Status s = t.commit(); !s)
        return Status::failure(QStringLiteral("Alarm yazılamadı: ") + s.error(), s.kind());
    return {};
}

Result<std::optional<qint64>> AlarmStore::linesUpTo(const QString &station)
{
    using Mark = std::optional<qint64>;
    Result<SqlCursor> q = m_db.run(
        QStringLiteral("SELECT [SIRANO] FROM [ALARMSIRA] WHERE [ISTASYON] = ?"),
        {station.left(50)});
    if (!q)
        return Result<Mark>::failure(q.error(), q.kind());
    // No row gives an empty optional, which tells "never stored" apart from a stored 0.
    if (!q.value().next())
        return Mark();
    return Mark(q->value(0).toLongLong());
}

Result<int> AlarmStore::unacknowledgedCount()
{
    Result<SqlCursor> q
        = m_db.run(QStringLiteral("SELECT COUNT(*) FROM [ALARM] WHERE [ONAYLAYAN] IS NULL"));
    if (!q)
        return Result<int>::failure(q.error(), q.kind());
    // COUNT(*) always yields a row; the fallback to 0 covers a cursor that returns none.
    return q.value().next() ? q->value(0).toInt() : 0;
}

Result<QList<StoredAlarm>> AlarmStore::read(const QString &where, const QVariantList &binds,
                                            const QString &order, int top)
{
    // TOP is added only when top is positive. The where and order arguments are spliced in as SQL
    // text, while every value goes through binds.
    const QString first = top > 0 ? QStringLiteral("TOP %1 ").arg(top) : QString();
    Result<SqlCursor> q = m_db.run(QStringLiteral("SELECT %1%2 FROM [ALARM] WHERE %3 ORDER BY %4")
                                       .arg(first, kColumns, where, order),
                                   binds);
    if (!q)
        return Result<QList<StoredAlarm>>::failure(q.error(), q.kind());
    QList<StoredAlarm> out;
    while (q.value().next()) {
        StoredAlarm a;
        a.id = q->value(0).toLongLong();
        a.at = q->value(1).toDateTime();
        a.rule = q->value(2).toString().trimmed();
        a.extension = q->value(3).toString().trimmed();
        a.room = q->value(4).toString().trimmed();
        a.guest = q->value(5).toString().trimmed();
        a.dialledNumber = q->value(6).toString().trimmed();
        a.price = q->value(7).toDouble();
        a.duration = q->value(8).toString().trimmed();
        a.text = q->value(9).toString();
        a.priority = q->value(10).toInt();
        a.acknowledgedBy = q->value(11).toString();
        a.tries = q->value(12).toInt();
        out.append(a);
    }
    if (Status s = q->failure(); !s)
        return Result<QList<StoredAlarm>>::failure(s.error(), s.kind());
    return out;
}

Result<QList<StoredAlarm>> AlarmStore::latest(int count)
{
    // Every unacknowledged alert is returned, and only the acknowledged ones are limited to count.
    // With 5 waiting and count 20, up to 25 alerts come back.
    Result<QList<StoredAlarm>> waiting
        = read(QStringLiteral("[ONAYLAYAN] IS NULL"), {}, QStringLiteral("[ALARMID] DESC"));
    if (!waiting)
        return waiting;
    const Result<QList<StoredAlarm>> seen
        = read(QStringLiteral("[ONAYLAYAN] IS NOT NULL"), {}, QStringLiteral("[ALARMID] DESC"),
               count);
    if (!seen)
        return seen;
    return waiting.value() + *seen;
}

Result<QList<StoredAlarm>> AlarmStore::unacknowledged(int upToPriority)
{
    // 1 is the highest priority, so upToPriority 2 returns priorities 1 and 2, in ascending
    // ALARMID order.
    return read(QStringLiteral("[ONAYLAYAN] IS NULL AND [ONCELIK] <= ?"), {upToPriority});
}

Result<bool> AlarmStore::acknowledge(qint64 id, const QString &user, const QDateTime &when)
{
    // Only the first acknowledgement stands; the others find it taken.
    const Result<SqlCursor> q = m_db.run(
        QStringLiteral("UPDATE [ALARM] SET [ONAYLAYAN] = ?, [ONAYZAMANI] = ? "
                       "WHERE [ALARMID] = ? AND [ONAYLAYAN] IS NULL"),
        QVariantList{user.left(30), when, id});
    if (!q)
        return Result<bool>::failure(q.error(), q.kind());
    // The IS NULL condition lets only the first acknowledgement change the row; a later one
    // affects 0 rows and returns false.
    return q->rowsAffected() == 1;
}

QString AlarmStore::stateColumn(Action action)
{
    return action == Action::Mail ? QStringLiteral("EPOSTADURUM") : QStringLiteral("KOMUTDURUM");
}

Result<QList<StoredAlarm>> AlarmStore::waiting(Action action, const QString &station)
{
    // The column name comes from stateColumn, which yields only one of two fixed names; the state
    // and station are bound.
    return read(QStringLiteral("[%1] = ? AND [ISTASYON] = ?").arg(stateColumn(action)),
                QVariantList{kWaiting, station.left(50)});
}

Status AlarmStore::actionDone(Action action, qint64 id)
{
    // Setting 2 takes the alert out of later waiting results for this action only; the other
    // action's state is untouched.
    return Status::of(m_db.run(
        QStringLiteral("UPDATE [ALARM] SET [%1] = ? WHERE [ALARMID] = ?").arg(stateColumn(action)),
        QVariantList{kDone, id}));
}

Status AlarmStore::actionFailed(Action action, qint64 id, const QString &why)
{
    // Both actions share one failure count (DENEME) and one last error (SONHATA), so action is
    // unused. The state stays 1, so the alert is tried again.
    Q_UNUSED(action);
    return Status::of(m_db.run(QStringLiteral("UPDATE [ALARM] SET [DENEME] = [DENEME] + 1, "
                                              "[SONHATA] = ? WHERE [ALARMID] = ?"),
                               QVariantList{why.left(200), id}));
}
