/*
 * On Unix only, sets TZ to the system zone's name, but only when TZ is unset and that zone's file
 * holds exactly the bytes of /etc/localtime; in every other case nothing changes.
 */
#include "data/Clock.h"

#include <QFile>
#include <QTimeZone>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void nameLocalTimeZone()
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // An id containing ".." would lead the path out of the zoneinfo folder.
    if (id.isEmpty() || id.contains(".."))
        return;
    const QByteArray machine = fileBytes(QStringLiteral("/etc/localtime"));
    if (machine.isEmpty()
        || fileBytes(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(id)) != machine)
        return;
    qputenv("TZ", id);
#endif
}
