#pragma once

#include <QByteArray>
#include <QString>

// Text from outside the program: files a site brings from elsewhere are UTF-8 when they are
// valid UTF-8 and Windows-1254 (Turkish ANSI) otherwise.
namespace TextCodec {

bool isValidUtf8(const QByteArray &bytes);
QString decodeWindows1254(const QByteArray &bytes);
QByteArray encodeWindows1254(const QString &text);
QByteArray encodeCp857(const QString &text);
// UTF-8 when valid, else Windows-1254.
QString decodeSiteText(const QByteArray &bytes);

} // namespace TextCodec
