#pragma once

#include <QString>

// The folder where the program's files live (Database.ini, Actions/, Errors/, Rpr/, Tnm/ …):
// --home, else $SANTRAL_HOME, else the executable's folder when writable, else
// ~/.local/share/santral. Names inside it are looked up without regard to letter case,
// because the same folder is spelt several ways ("Rpr", "RPR").
class HomeFolder
{
public:
    explicit HomeFolder(QString path);

    static QString resolve(const QString &commandLineHome);

    const QString &path() const { return m_path; }
    // Backslashes become slashes; each existing component is matched case-insensitively;
    // components that do not exist keep the spelling given.
    QString filePath(const QString &relative) const;
    // Creates the folder (and parents) when missing and returns its path.
    QString ensureFolder(const QString &relative) const;

    // The same look-up for any base folder.
    static QString findCaseInsensitive(const QString &base, const QString &relative);

private:
    QString m_path;
};
