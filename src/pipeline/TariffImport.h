#pragma once

#include "data/Result.h"
#include "pipeline/DestinationTariff.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class TVarneloDB;

// A destination list from a carrier's or a spreadsheet's CSV file, read into tariff rows:
// prefix; name; class; first seconds; first price; step seconds; step price, then optionally
// set-up, minimum, currency, band, valid from, valid to. The delimiter (";", "," or tab) and
// the decimal separator are found from the text; a first line that is not a destination is a
// header. Every refused line is listed with its number, and nothing is stored while any is.
class TariffImport
{
public:
    struct Refused
    {
        int line = 0; // from 1
        QString reason;
    };
    struct Parsed
    {
        QList<DestinationTariff::Row> rows;
        QList<Refused> refused;
        QChar delimiter;
        QChar decimalSeparator;
        bool header = false;
    };

    static Parsed parse(const QString &text);
    static QStringList classes();

    // All rows in one transaction, after removing the rows there were when `replace` is set;
    // refused when the file had a refused line. The number of rows stored.
    static Result<int> store(TVarneloDB &db, const Parsed &parsed, bool replace);
};
