#pragma once

#include <QList>
#include <QString>

// An INI-style file (sections in brackets, key=value) read and written keeping the order of
// sections and keys and their text as it is. Section and key look-ups ignore letter case,
// as the files were always read that way. Saving replaces the file in one step, so an
// interrupted write never leaves half a file.
class IniFile
{
public:
    explicit IniFile(QString path);

    // Reads the file; a missing file is an empty one. False only when it exists but
    // cannot be read.
    bool load();
    bool save() const;
    // Files that hold a password are readable by their owner only.
    void setOwnerOnly(bool on) { m_ownerOnly = on; }

    const QString &path() const { return m_path; }
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);

    QStringList sections() const;

    // A value as one line: a line break inside it would start a new, meaningless line.
    static QString oneLineValue(QString text);
    // Keys of a section in file order.
    QStringList keys(const QString &section) const;

private:
    struct Entry
    {
        QString key;
        QString value;
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;

    QString m_path;
    QList<Section> m_sections;
    bool m_ownerOnly = false;
};
