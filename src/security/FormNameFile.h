#pragma once

#include <QString>
#include <QStringList>

class HomeFolder;

// "Users.Cfg" in the home folder: every screen caption whose rights were looked up while
// form names are being recorded, one a line, no duplicates. The group screen adds rights
// rows for all of them.
class FormNameFile
{
public:
    explicit FormNameFile(const HomeFolder &home);

    QString path() const;
    bool exists() const;
    QStringList captions() const;
    // Creates the file when missing; a caption already listed is not added again.
    bool record(const QString &caption) const;

private:
    const HomeFolder &m_home;
};
