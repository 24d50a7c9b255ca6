/*
 * Turns the "Satır Sonu" setting into the bytes that end a line and the event character the port
 * waits for.
 */
#include "pipeline/LineEndChoice.h"

#include "data/ParamStore.h"

// The three names map to fixed pairs, and CRLF waits for LF, its last byte. Any other value must
// be a decimal code: "3" gives the single byte 3 as both the line end and the event character.
Result<LineEndChoice> LineEndChoice::fromSetting(const QString &value)
{
    if (value == QLatin1String("CR"))
        return LineEndChoice{QByteArrayLiteral("\r"), 13};
    if (value == QLatin1String("LF"))
        return LineEndChoice{QByteArrayLiteral("\n"), 10};
    if (value == QLatin1String("CRLF"))
        return LineEndChoice{QByteArrayLiteral("\r\n"), 10};

    bool ok = false;
    const int code = value.trimmed().toInt(&ok);
    // The port delivers bytes, so a code beyond one byte could never match.
    if (!ok || code < 0 || code > 255)
        return Result<LineEndChoice>::failure(
            QStringLiteral("Satır Sonu \"%1\" anlaşılamadı: CR, LF, CRLF ya da 0 ile 255 "
                           "arasında bir karakter kodu olmalı.")
                .arg(value));
    const char c = static_cast<char>(code);
    return LineEndChoice{QByteArray(1, c), c};
}

Result<LineEndChoice> LineEndChoice::read(ParamStore &params)
{
    return fromSetting(params.ReadParam(QStringLiteral("Genel"), QStringLiteral("Satır Sonu"),
                                        QStringLiteral("CR")));
}
