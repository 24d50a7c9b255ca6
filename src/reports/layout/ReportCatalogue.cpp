/*
 * Manages one folder of layout files with plain file operations: listing, numbered copies, moving
 * into a "SIL" subfolder in place of deleting, and renaming in place. Each method builds its paths
 * from the folder and a bare file name and returns a message naming the file when an operation
 * fails.
 */
#include "reports/layout/ReportCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Status ReportCatalogue::ensure() const
{
    if (!QDir().mkpath(m_folder))
        return Status::failure(m_folder + QString::fromUtf8(" klasörü oluşturulamadı"));
    return {};
}

QStringList ReportCatalogue::files() const
{
    // Only plain files count, sorted by name without regard to case, so the "SIL" subfolder never
    // shows up as a choice.
    return QDir(m_folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

Result<QString> ReportCatalogue::copy(const QString &name) const
{
    const QString source = m_folder + QLatin1Char('/') + name;
    // Tries n = 1, 2, … until a name is free. With "A.rpr Kopya 1" present, the copy becomes
    // "A.rpr Kopya 2"; the suffix goes after any extension.
    for (int n = 1;; ++n) {
        const QString target = name + QStringLiteral(" Kopya ") + QString::number(n);
        const QString path = m_folder + QLatin1Char('/') + target;
        if (QFileInfo::exists(path))
            continue;
        // A failed copy, such as one from a missing source, ends the call instead of trying the
        // next number.
        if (!QFile::copy(source, path))
            return Result<QString>::failure(source + QString::fromUtf8(" kopyalanamadı"));
        return target;
    }
}

Result<QString> ReportCatalogue::remove(const QString &name) const
{
    const QString bin = m_folder + QStringLiteral("/SIL");
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(bin))
        return Result<QString>::failure(bin + QString::fromUtf8(" klasörü oluşturulamadı"));
    const QString source = m_folder + QLatin1Char('/') + name;
    // Numbering works as in copy, so a second "A.rpr" removed goes to "SIL/A.rpr Sil-2" and never
    // overwrites the first.
    for (int n = 1;; ++n) {
        const QString path = bin + QLatin1Char('/') + name + QStringLiteral(" Sil-") + QString::number(n);
        if (QFileInfo::exists(path))
            continue;
        if (!QFile::rename(source, path))
            return Result<QString>::failure(source + QString::fromUtf8(" silinemedi"));
        return path;
    }
}

Status ReportCatalogue::rename(const QString &name, const QString &newName) const
{
    const QString target = newName.trimmed();
    // The new name stays inside the folder.
    if (target.isEmpty() || target == name || target.contains(QLatin1Char('/'))
        || target.contains(QLatin1Char('\\')) || target == QLatin1String("..")
        || target == QLatin1String("."))
        return {};
    const QString path = m_folder + QLatin1Char('/') + target;
    if (QFileInfo::exists(path))
        return Status::failure(path + QString::fromUtf8(" zaten var"));
    if (!QFile::rename(m_folder + QLatin1Char('/') + name, path))
        return Status::failure(name + QString::fromUtf8(" adı değiştirilemedi"));
    return {};
}
