#pragma once

#include <QString>

// Printer control codes in layout lines: "<027015>" stands for the characters 27 and 15.
// The bracketed text is blanked and the characters are inserted where the "<" was, so the
// printed columns after it keep their place.
namespace PrinterCodes {

struct Converted
{
    QString line;
    bool malformed = false; // digits that do not come in groups of three codes up to 255
};

Converted convert(const QString &line);

} // namespace PrinterCodes
