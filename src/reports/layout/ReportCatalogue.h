#pragma once

#include "data/Result.h"

#include <QString>
#include <QStringList>

// A table screen's folder of layouts ("RPRTSR/<form>/"): every file in it is a choice.
// Copies are numbered, deleted layouts move into "SIL/" and are never erased.
class ReportCatalogue
{
public:
    explicit ReportCatalogue(QString folder) : m_folder(std::move(folder)) { }

    const QString &folder() const { return m_folder; }
    // Created when missing.
    Status ensure() const;
    QStringList files() const;

    // "<name> Kopya <n>", n the first number from 1 not yet taken; the new name.
    Result<QString> copy(const QString &name) const;
    // Into "SIL/" as "<name> Sil-<n>", n the first free number from 1; the path it went to.
    Result<QString> remove(const QString &name) const;
    // Within the folder; an empty name, the same name or one taken changes nothing.
    Status rename(const QString &name, const QString &newName) const;

private:
    QString m_folder;
};
