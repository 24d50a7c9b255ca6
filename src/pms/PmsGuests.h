#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>

#include <optional>

class TVarneloDB;

// The stays as the hotel system tells them (PMSKONAK): kept by its check-in, check-out and
// change records and replaced whole by each resync, so the posting rule can ask who stays in
// a room without reaching the hotel system.
class PmsGuests
{
public:
    struct Guest
    {
        QString room; // ODANO
        QString stay; // KONAKNO, the hotel system's G#
        QString name; // ADI
        bool operator==(const Guest &) const = default;
    };

    explicit PmsGuests(TVarneloDB &db);

    // The first stay in the room; nullopt when the room is empty.
    Result<std::optional<Guest>> guestIn(const QString &room);
    Result<QList<Guest>> all();

    Status checkIn(const Guest &guest);
    // Without a stay number every stay in the room ends.
    Status checkOut(const QString &room, const QString &stay);
    // A room move or a new name; a stay not known yet is taken as a check-in.
    Status change(const Guest &guest, const QString &oldRoom);
    // The resync's picture replaces the table in one transaction: all of it or nothing.
    Status replace(const QList<Guest> &guests);

private:
    Status insert(const Guest &guest);

    TVarneloDB &m_db;
};
