#pragma once

#include "data/Result.h"
#include "pipeline/StoredCall.h"
#include "pms/PmsGuests.h"
#include "pms/PmsOutbox.h"

class TVarneloDB;

// What the call path hands the hotel system instead of writing the hotel tables, while the
// link is on: a room call's posting, a minibar charge, a room's status. Each becomes a record
// of the outbox inside the line's transaction; the stays are the hotel system's (PMSKONAK).
class PmsPostings
{
public:
    // Room status codes of the protocol.
    enum class RoomStatus { Dirty = 1, Clean = 2, OutOfOrder = 3, OutOfService = 4 };

    PmsPostings(TVarneloDB &db, PmsOutbox &outbox, PmsGuests &guests);

    // The posting of a stored call from the room: nothing when nobody stays there. The call
    // is marked posted (AKTARILDI) with the record, so it is posted once, here or by hand.
    // True when the record was made.
    Result<bool> postCall(const StoredCall &call, const QString &room);
    // A minibar charge of `amount` for the product dialled; nothing for an empty room.
    Status postMinibar(const QString &room, const QString &product, double amount);
    Status roomStatus(const QString &room, RoomStatus status);

    // Amounts go as whole kuruş; halves round away from zero, as the hotel system's
    // own cash rounding does.
    static qint64 kurus(double amount);
    // A call's duration as HHMMSS, from the stored text ("00:01:05", "105", ...).
    static QString durationText(const QString &duration);

    PmsOutbox &outbox() { return m_outbox; }
    PmsGuests &guests() { return m_guests; }

private:
    TVarneloDB &m_db;
    PmsOutbox &m_outbox;
    PmsGuests &m_guests;
};
