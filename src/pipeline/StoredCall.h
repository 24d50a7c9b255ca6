#pragma once

#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// The values of a stored `SANTRAL` row that posting it to a guest folio needs.
struct StoredCall
{
    qint64 no = 0; // NO
    QString extension; // ICHAT
    QString dialledNumber; // ARANANNO
    QString duration; // SURE
    QTime time; // SAAT
    double price = 0; // FIYAT
    bool posted = false; // AKTARILDI
    // The extension's room (ICHAT.YERI) as the store read it with the row, so that the
    // posting need not read it again: nullopt when the extension is not in ICHAT. Not
    // read when roomRead is false.
    bool roomRead = false;
    std::optional<QString> room;
    // The room's first stay read with the room (CIN: FOLYOIND, KNO, KONAKLAMA, EK3; empty
    // when no one stays), so that the posting need not read it. Not read when stayRead is
    // false.
    bool stayRead = false;
    QVariantList stay;
};
