#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QString>

class ParamStore;

// The line end the exchange sends ("Genel" / "Satır Sonu") and the event character that
// goes with it; the line pass turns every `LineEnd` of a chunk into CR.
struct LineEndChoice
{
    QByteArray lineEnd = QByteArrayLiteral("\r");
    char eventChar = 13;

    // "CR", "LF", "CRLF" or the decimal code of one character (0 to 255).
    static Result<LineEndChoice> fromSetting(const QString &value);
    // The setting as the parameters hold it ("CR" when none is written).
    static Result<LineEndChoice> read(ParamStore &params);

    friend bool operator==(const LineEndChoice &, const LineEndChoice &) = default;
};
