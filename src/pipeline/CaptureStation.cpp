#include "pipeline/CaptureStation.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <unistd.h>

const QString CaptureStation::kFileName = QStringLiteral("istasyon");

namespace {

// The width of SATIRSIRA.ISTASYON.
constexpr int kLongestName = 50;

QString cantWrite(const QString &path, const QString &why)
{
    return QStringLiteral("Ev klasörüne yazılamıyor: %1 (%2)").arg(path, why);
}

} // namespace

Result<QString> CaptureStation::name(
    const QString &spoolFolder, const QString &hostName, const QString &chosen)
{
    if (!chosen.trimmed().isEmpty())
        return chosen.trimmed().left(kLongestName);
    const QString path = QDir(spoolFolder).filePath(kFileName);
    QFile kept(path);
    if (kept.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(kept.readLine()).trimmed();
        if (!name.isEmpty())
            return name.left(kLongestName);
    }
    if (!QDir().mkpath(spoolFolder))
        return Result<QString>::failure(
            cantWrite(spoolFolder, QStringLiteral("klasör yaratılamadı")));
    const QString host
        = hostName.trimmed().isEmpty() ? QStringLiteral("istasyon") : hostName.trimmed();
    QString name;
    // A home whose spool an earlier version named after the host alone keeps that name, so
    // the lines waiting there and the number stored for it stay together.
    if (QFile::exists(QDir(spoolFolder).filePath(host + QStringLiteral(".spool")))) {
        name = host.left(kLongestName);
    } else {
        const QString id = QStringLiteral("%1").arg(
            QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        name = host.left(kLongestName - 1 - id.size()) + QLatin1Char('-') + id;
    }
    // Written aside and put in place only when no other program's start put one there in
    // the meantime (QFile::rename never replaces): one home, one name.
    QTemporaryFile out(path + QStringLiteral(".XXXXXX"));
    if (!out.open() || out.write(name.toUtf8() + '\n') < 0 || !out.flush()
        || ::fsync(out.handle()) != 0)
        return Result<QString>::failure(cantWrite(path, out.errorString()));
    if (!out.rename(path)) {
        QFile other(path);
        if (other.open(QIODevice::ReadOnly)) {
            const QString theirs = QString::fromUtf8(other.readLine()).trimmed();
            if (!theirs.isEmpty())
                return theirs.left(kLongestName);
        }
        return Result<QString>::failure(cantWrite(path, out.errorString()));
    }
    out.setAutoRemove(false); // it is no temporary file any more
    return name;
}
