/*
 * Picks the program's home folder and maps relative names onto the spelling the disk really uses.
 * resolve() is static and gives the path the constructor then makes absolute. filePath() and
 * ensureFolder() both go through findCaseInsensitive(), which walks the name one component at a
 * time.
 */
#include "data/HomeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// A relative path is made absolute against the working folder at the time of construction, so a
// later change of working folder does not move the home.
HomeFolder::HomeFolder(QString path) : m_path(QDir(path).absolutePath()) {}

QString HomeFolder::resolve(const QString &commandLineHome)
{
    if (!commandLineHome.isEmpty())
        return QDir(commandLineHome).absolutePath();
    const QString env = qEnvironmentVariable("SANTRAL_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        // An installed program's folder is never its home, even when root could write it.
        if (QFileInfo(exeDir).isWritable() && !exeDir.startsWith("/usr"))
            return exeDir;
    }
    return QDir::homePath() + "/.local/share/santral";
}

QString HomeFolder::findCaseInsensitive(const QString &base, const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute name is only cleaned; the base is ignored and no letter case is matched.
    if (QDir::isAbsolutePath(rel))
        return QDir::cleanPath(rel);
    QString current = base;
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString next = current + QLatin1Char('/') + part;
        // Only a component missing as spelt is searched for, and the first entry that matches
        // without regard to case wins. Example: base /h, "rpr\x.txt", with the folder on disk
        // named RPR, gives /h/RPR/x.txt. With no match the spelling given is kept, and the
        // components after it then keep theirs too, since they are looked up in a folder that does
        // not exist.
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = current + QLatin1Char('/') + entry;
                    break;
                }
            }
        }
        current = next;
    }
    return QDir::cleanPath(current);
}

QString HomeFolder::filePath(const QString &relative) const
{
    return findCaseInsensitive(m_path, relative);
}

QString HomeFolder::ensureFolder(const QString &relative) const
{
    const QString path = filePath(relative);
    QDir().mkpath(path);
    return path;
}
