/*
 * Keeps every outgoing hotel system record in PMSKUYRUK and moves it through the DURUM column. add
 * claims a number from the PMSSAYAC counter row and inserts the row as waiting, and sent counts
 * tries. answered, delivered, resend and cancel each run one conditional update through setState,
 * naming the states the row may start from. A row found in any other state is left unchanged.
 * Reads go through entries, which maps kColumns to Entry in the same order, and every stored time
 * is cut to whole seconds.
 */
#include "pms/PmsOutbox.h"

#include "data/SchemaUpgrade.h"
#include "data/TVarneloDB.h"

const QString PmsOutbox::kWaiting = QStringLiteral("BEKLIYOR");
const QString PmsOutbox::kDone = QStringLiteral("TAMAM");
const QString PmsOutbox::kRefused = QStringLiteral("RED");
const QString PmsOutbox::kCancelled = QStringLiteral("IPTAL");

namespace {

const QString kCounter = QStringLiteral("P#");
const QString kColumns
    = QStringLiteral("PNO,TUR,ODANO,KAYIT,DURUM,DENEME,CEVAP,SANTRALNO,YAZILDI,GONDERILDI,"
                     "CEVAPLANDI");

// Drops the milliseconds: 12:34:56.789 becomes 12:34:56.
QDateTime seconds(const QDateTime &at)
{
    QDateTime out = at;
    out.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
    return out;
}

// Column indexes follow the order of kColumns, so changing one means changing the other.
Result<QList<PmsOutbox::Entry>> entries(Result<SqlCursor> rows)
{
    if (!rows)
        return Result<QList<PmsOutbox::Entry>>::failure(rows.error(), rows.kind());
    QList<PmsOutbox::Entry> out;
    SqlCursor &c = rows.value();
    while (c.next()) {
        PmsOutbox::Entry e;
        e.no = c.value(0).toLongLong();
        e.type = c.value(1).toString();
        e.room = c.value(2).toString();
        e.record = c.value(3).toString();
        e.state = c.value(4).toString();
        e.tries = c.value(5).toInt();
        e.answer = c.value(6).toString();
        e.callNo = c.value(7).toLongLong();
        e.written = c.value(8).toDateTime();
        e.sent = c.value(9).toDateTime();
        e.answered = c.value(10).toDateTime();
        out.append(e);
    }
    // A cursor error met while stepping fails the whole list instead of returning the rows read so
    // far.
    if (Status s = c.failure(); !s)
        return Result<QList<PmsOutbox::Entry>>::failure(s.error(), s.kind());
    return out;
}

} // namespace

PmsOutbox::PmsOutbox(TVarneloDB &db, Clock clock)
    : m_db(db),
      m_clock(std::move(clock))
{
}

Status PmsOutbox::prepare(TVarneloDB &db, ParamStore &params, UserInterface *ui)
{
    SchemaUpgrade upgrade(db, params, ui);
    for (const char *table : {"PMSKONAK", "PMSKUYRUK", "PMSSAYAC"})
        upgrade.EnsureTable(QString::fromLatin1(table));
    // The counter's row exists before any line needs it, so two workstations starting
    // their first posting at once do not both try to make it.
    Result<SqlCursor> has
        = db.run(QStringLiteral("SELECT COUNT(*) FROM PMSSAYAC WHERE AD=?"), {kCounter});
    if (!has)
        return Status::failure(
            QStringLiteral("PMS kuyruğu hazırlanamadı: ") + has.error(), has.kind());
    has.value().next();
    if (has->value(0).toInt() > 0)
        return {};
    // Another program may have made it just now; then its row serves.
    Result<SqlCursor> made = db.run(
        QStringLiteral("INSERT INTO PMSSAYAC (AD,SONNO) VALUES (?,0)"), {kCounter});
    // The insert's own result does not decide the outcome, since it can fail because another
    // program just made the row; the recount does.
    Result<SqlCursor> again
        = db.run(QStringLiteral("SELECT COUNT(*) FROM PMSSAYAC WHERE AD=?"), {kCounter});
    if (again && again.value().next() && again->value(0).toInt() > 0)
        return {};
    // The error reported is the insert's if the insert failed, otherwise the recount's.
    return Status::failure(QStringLiteral("PMS kuyruğu hazırlanamadı: ")
            + (made ? again.error() : made.error()),
        made ? again.kind() : made.kind());
}

Result<qint64> PmsOutbox::claimNumber()
{
    // Raising before reading means the value read is this transaction's own raise: with SONNO at
    // 41, this returns 42.
    Result<SqlCursor> raised = m_db.run(
        QStringLiteral("UPDATE PMSSAYAC SET SONNO=SONNO+1 WHERE AD=?"), {kCounter});
    if (!raised)
        return Result<qint64>::failure(raised.error(), raised.kind());
    // No row changed means the counter row is missing, which is reported with ErrorKind::Schema.
    if (raised->rowsAffected() != 1)
        return Result<qint64>::failure(
            QStringLiteral("PMS kayıt sayacı (PMSSAYAC) bulunamadı"), ErrorKind::Schema);
    Result<SqlCursor> read
        = m_db.run(QStringLiteral("SELECT SONNO FROM PMSSAYAC WHERE AD=?"), {kCounter});
    if (!read)
        return Result<qint64>::failure(read.error(), read.kind());
    if (!read.value().next())
        return Result<qint64>::failure(
            QStringLiteral("PMS kayıt sayacı (PMSSAYAC) bulunamadı"), ErrorKind::Schema);
    const qint64 no = read->value(0).toLongLong();
    read.value().finish();
    return no;
}

Result<qint64> PmsOutbox::add(PmsRecord record, const QString &room, qint64 callNo)
{
    const Result<qint64> no = claimNumber();
    if (!no)
        return no;
    // Only postings carry their number as a P# field, and PmsLink::answer matches answers by that
    // field.
    if (record.type == QLatin1String("PS"))
        record.add(QStringLiteral("P#"), QString::number(*no));
    // One truncated time serves both as the record's stamp and as YAZILDI.
    const QDateTime now = seconds(m_clock());
    record.stamp(now);
    // The room is cut to 10 characters, a call number of 0 is stored as NULL, and tries start at 0
    // with an empty answer.
    const Result<SqlCursor> kept = m_db.run(
        QStringLiteral("INSERT INTO PMSKUYRUK (PNO,TUR,ODANO,KAYIT,DURUM,DENEME,CEVAP,SANTRALNO,"
                       "YAZILDI) VALUES (?,?,?,?,?,0,'',?,?)"),
        QVariantList{*no, record.type, room.left(10), record.text(), kWaiting,
            callNo ? QVariant(callNo) : QVariant(QMetaType(QMetaType::LongLong)), now});
    if (!kept)
        return Result<qint64>::failure(kept.error(), kept.kind());
    return no;
}

Result<QList<PmsOutbox::Entry>> PmsOutbox::waiting(int limit, qint64 after)
{
    // The limit is at least 1, so a zero or negative limit still fetches one row; rows come in the
    // order their numbers were claimed.
    return entries(m_db.run(QStringLiteral("SELECT TOP %1 %2 FROM PMSKUYRUK WHERE DURUM=? AND "
                                           "PNO>? ORDER BY PNO")
                                .arg(qMax(1, limit))
                                .arg(kColumns),
        QVariantList{kWaiting, after}));
}

Result<int> PmsOutbox::waitingCount()
{
    Result<SqlCursor> rows
        = m_db.run(QStringLiteral("SELECT COUNT(*) FROM PMSKUYRUK WHERE DURUM=?"), {kWaiting});
    if (!rows)
        return Result<int>::failure(rows.error(), rows.kind());
    rows.value().next();
    const int n = rows->value(0).toInt();
    rows.value().finish();
    return n;
}

Result<QList<PmsOutbox::Entry>> PmsOutbox::open()
{
    return entries(m_db.run(
        QStringLiteral("SELECT %1 FROM PMSKUYRUK WHERE DURUM IN (?,?) ORDER BY PNO").arg(kColumns),
        {kWaiting, kRefused}));
}

Result<std::optional<PmsOutbox::Entry>> PmsOutbox::entry(qint64 no)
{
    const Result<QList<Entry>> rows = entries(
        m_db.run(QStringLiteral("SELECT %1 FROM PMSKUYRUK WHERE PNO=?").arg(kColumns), QVariantList{no}));
    if (!rows)
        return Result<std::optional<Entry>>::failure(rows.error(), rows.kind());
    // An unknown number is a success with no entry.
    if (rows->isEmpty())
        return std::optional<Entry>();
    return std::optional<Entry>(rows->first());
}

Status PmsOutbox::sent(qint64 no)
{
    // Only a waiting row counts a try; a row answered or cancelled meanwhile keeps its count.
    return Status::of(m_db.run(QStringLiteral("UPDATE PMSKUYRUK SET DENEME=DENEME+1, "
                                              "GONDERILDI=? WHERE PNO=? AND DURUM=?"),
        QVariantList{seconds(m_clock()), no, kWaiting}));
}

Status PmsOutbox::setState(qint64 no, const QString &state, const QStringList &from,
    const QString &answer, bool stampAnswer)
{
    // Example: TAMAM from {BEKLIYOR, IPTAL} with the answer stamped gives SET DURUM=?, CEVAP=?,
    // CEVAPLANDI=? WHERE PNO=? AND DURUM IN (?,?), with the binds in that order.
    QString sql = QStringLiteral("UPDATE PMSKUYRUK SET DURUM=?");
    QVariantList binds{state};
    if (stampAnswer) {
        sql += QStringLiteral(", CEVAP=?, CEVAPLANDI=?");
        binds << answer.left(10) << seconds(m_clock());
    }
    sql += QStringLiteral(" WHERE PNO=? AND DURUM IN (");
    binds << no;
    for (int i = 0; i < from.size(); ++i) {
        sql += i ? QStringLiteral(",?") : QStringLiteral("?");
        binds << from.at(i);
    }
    sql += QLatin1Char(')');
    return Status::of(m_db.run(sql, binds));
}

bool PmsOutbox::isRefusal(const QString &answer)
{
    return answer == QLatin1String("NG") || answer == QLatin1String("CO")
        || answer == QLatin1String("UR");
}

Status PmsOutbox::answered(qint64 no, const QString &answer)
{
    // A done or refused row is left as it is.
    if (answer == QLatin1String("OK"))
        return setState(no, kDone, {kWaiting, kCancelled}, answer, true);
    if (isRefusal(answer))
        return setState(no, kRefused, {kWaiting}, answer, true);
    // Any other answer, such as RY, is a success that changes nothing.
    return {};
}

Status PmsOutbox::delivered(qint64 no)
{
    // Stamps CEVAPLANDI with an empty CEVAP, recording when the record went out.
    return setState(no, kDone, {kWaiting}, QString(), true);
}

Status PmsOutbox::resend(qint64 no)
{
    // The row keeps its PNO, and with it the P# already in its text.
    return setState(no, kWaiting, {kRefused});
}

Status PmsOutbox::cancel(qint64 no)
{
    return setState(no, kCancelled, {kWaiting, kRefused});
}
