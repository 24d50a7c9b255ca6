/*
 * Turns a call, a minibar sale or a room status into a hotel system record and adds it to the
 * outbox. Calls and minibar sales are queued only when PmsGuests shows a stay in the room, while
 * room status records are always queued. Amounts go out as integers in hundredths of the price.
 */
#include "pms/PmsPostings.h"

#include "data/TVarneloDB.h"

#include <cmath>

PmsPostings::PmsPostings(TVarneloDB &db, PmsOutbox &outbox, PmsGuests &guests)
    : m_db(db),
      m_outbox(outbox),
      m_guests(guests)
{
}

qint64 PmsPostings::kurus(double amount)
{
    // Rounds to the nearest hundredth: 12.5 becomes 1250.
    return qint64(std::llround(amount * 100.0));
}

QString PmsPostings::durationText(const QString &duration)
{
    QString digits;
    for (const QChar c : duration)
        if (c.isDigit())
            digits += c;
    // Keeps the last six digits, padded with zeros on the left: "1:02:03" becomes "010203", and
    // "12:34:56:7" becomes "234567".
    return digits.right(6).rightJustified(6, QLatin1Char('0'));
}

Result<bool> PmsPostings::postCall(const StoredCall &call, const QString &room)
{
    const Result<std::optional<PmsGuests::Guest>> guest = m_guests.guestIn(room);
    if (!guest)
        return Result<bool>::failure(guest.error(), guest.kind());
    // False means nothing was posted and no error occurred, because the room has no stay.
    if (!guest->has_value())
        return false;
    // Claimed as the folio posting claims it: a call posted meanwhile is left alone.
    const Result<SqlCursor> claim = m_db.run(QStringLiteral("UPDATE SANTRAL SET AKTARILDI=1 "
                                                            "WHERE NO=? AND (AKTARILDI=0 OR "
                                                            "AKTARILDI IS NULL)"),
        QVariantList{call.no});
    if (!claim)
        return Result<bool>::failure(claim.error(), claim.kind());
    // A call already marked in AKTARILDI is not queued a second time.
    if (claim->rowsAffected() != 1)
        return false;
    PmsRecord r(QStringLiteral("PS"));
    r.add(QStringLiteral("RN"), room)
        .add(QStringLiteral("PT"), QStringLiteral("C"))
        .add(QStringLiteral("TA"), QString::number(kurus(call.price)))
        .add(QStringLiteral("DD"), call.dialledNumber)
        .add(QStringLiteral("DU"), durationText(call.duration));
    const Result<qint64> no = m_outbox.add(r, room, call.no);
    if (!no)
        return Result<bool>::failure(no.error(), no.kind());
    return true;
}

Status PmsPostings::postMinibar(const QString &room, const QString &product, double amount)
{
    const Result<std::optional<PmsGuests::Guest>> guest = m_guests.guestIn(room);
    if (!guest)
        return Status::of(guest);
    // An empty room is a success with nothing queued.
    if (!guest->has_value())
        return {};
    PmsRecord r(QStringLiteral("PS"));
    r.add(QStringLiteral("RN"), room)
        .add(QStringLiteral("PT"), QStringLiteral("M"))
        .add(QStringLiteral("TA"), QString::number(kurus(amount)))
        .add(QStringLiteral("DD"), product)
        .add(QStringLiteral("DU"), QStringLiteral("000000"));
    return Status::of(m_outbox.add(r, room));
}

Status PmsPostings::roomStatus(const QString &room, RoomStatus status)
{
    PmsRecord r(QStringLiteral("RE"));
    r.add(QStringLiteral("RN"), room).add(QStringLiteral("RS"), QString::number(int(status)));
    // The status goes out as its numeric enum value.
    return Status::of(m_outbox.add(r, room));
}
