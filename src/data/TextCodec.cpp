/*
 * Converts bytes from outside the program to and from text: UTF-8 detection, Windows-1254 and code
 * page 857. Latin-1 is the fallback whenever Qt offers no codec for those code pages.
 */
#include "data/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextCodec {

bool isValidUtf8(const QByteArray &bytes)
{
    // Stateless, so no partial sequence is carried between calls. Any invalid byte sequence sets
    // the error flag that is returned.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString decodeWindows1254(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1254");
    // Without a Windows-1254 codec each byte maps to the same-numbered Latin-1 character.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encodeWindows1254(const QString &text)
{
    QStringEncoder encoder("windows-1254");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

QByteArray encodeCp857(const QString &text)
{
    QStringEncoder encoder("IBM857");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

QString decodeSiteText(const QByteArray &bytes)
{
    QByteArray body = bytes;
    // The UTF-8 byte order mark is removed so that it does not become a leading U+FEFF in the
    // text.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return isValidUtf8(body) ? QString::fromUtf8(body) : decodeWindows1254(body);
}

} // namespace TextCodec
