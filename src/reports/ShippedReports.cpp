/*
 * Lists the definitions bundled in the ":/Rpr" resource folder, sorted by name. It copies each one
 * that is missing into the home folder's Rpr and makes the copy writable by its owner.
 */
#include "reports/ShippedReports.h"

#include "data/HomeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kFolder = QStringLiteral(":/Rpr");
}

QStringList ShippedReports::names()
{
    return QDir(kFolder).entryList(QDir::Files, QDir::Name);
}

QStringList ShippedReports::installMissing(const HomeFolder &home)
{
    QStringList copied;
    const QString folder = home.ensureFolder(QStringLiteral("Rpr"));
    for (const QString &name : names()) {
        // A file already there, edited or not, is never overwritten.
        if (QFileInfo::exists(home.filePath(QStringLiteral("Rpr/") + name)))
            continue;
        const QString target = folder + QLatin1Char('/') + name;
        if (!QFile::copy(kFolder + QLatin1Char('/') + name, target))
            continue;
        // Resource files are read-only; the site edits its copy on the definition page.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        copied << name;
    }
    return copied;
}
