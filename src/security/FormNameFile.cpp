/*
 * Reads and rewrites a caption list file in the home folder. captions reads UTF-8 lines and drops
 * empty ones. record adds a caption that is not yet listed and replaces the whole file through
 * QSaveFile.
 */
#include "security/FormNameFile.h"

#include "data/HomeFolder.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

FormNameFile::FormNameFile(const HomeFolder &home) : m_home(home)
{
}

QString FormNameFile::path() const
{
    return m_home.filePath(QStringLiteral("Users.Cfg"));
}

bool FormNameFile::exists() const
{
    return QFile::exists(path());
}

QStringList FormNameFile::captions() const
{
    QFile file(path());
    // A missing or unreadable file gives an empty list, the same as an empty file; that is why
    // record also calls exists.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList out;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

bool FormNameFile::record(const QString &caption) const
{
    QStringList all = captions();
    // Nothing is written when the file exists and the caption is empty or already listed. An empty
    // caption with no file creates an empty file. The comparison is case-sensitive, so "X Menu"
    // and "X MENU" are both kept.
    if (exists() && (caption.isEmpty() || all.contains(caption)))
        return true;
    if (!caption.isEmpty())
        all << caption;
    // Written whole and swapped in, so a failed write never leaves half a list.
    QSaveFile file(path());
    // Returns false when the file cannot be opened for writing, or, through commit, when the swap
    // fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString &line : all)
        out << line << '\n';
    out.flush();
    return file.commit();
}
