/*
 * Reads the hotel link settings from the "PMS" parameter section, with defaults for missing keys.
 * It splits the address into host and port, and bounds the two timings from below.
 */
#include "pms/PmsSettings.h"

#include "data/ParamStore.h"

PmsSettings PmsSettings::read(ParamStore &params)
{
    const QString section = QStringLiteral("PMS");
    PmsSettings s;
    s.active = params.ReadFlag(section, QStringLiteral("Bağlantı Aktif"), QStringLiteral("0"));
    const QString address = params.ReadParam(section, QStringLiteral("Adres"), QString()).trimmed();
    // The last colon is used, so only the text after it is read as the port. For example,
    // "server:4000" gives host "server" and port 4000. A leading colon, a missing port or a port
    // outside 1..65535 leaves the host empty and the port 0, which addressProblem reports.
    const int colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const uint port = address.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port < 65536) {
            s.host = address.left(colon);
            s.port = quint16(port);
        }
    }
    // The reconnect delay is at least one second, and the feed wait is never negative; 0 is
    // allowed.
    s.reconnectSeconds = qMax(1, params.ReadInt(section, QStringLiteral("Yeniden Bağlanma (sn)"), 10));
    s.feedWaitSeconds = qMax(0, params.ReadInt(section, QStringLiteral("Bekleme (sn)"), 60));
    return s;
}

QString PmsSettings::addressProblem() const
{
    if (host.isEmpty() || port == 0)
        return QStringLiteral("PMS adresi (PMS / Adres) sunucu:port biçiminde değil");
    return QString();
}
