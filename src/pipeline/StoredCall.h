#pragma once

#include <QString>
#include <QTime>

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
};
