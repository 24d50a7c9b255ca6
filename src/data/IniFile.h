#pragma once

#include <QList>
#include <QString>

// An INI-style file (sections in brackets, key=value) read and written keeping the order of
// sections and keys and their text as it is. Section and key look-ups ignore letter case,
// as the files were always read that way.
// - Comments, blank lines and lines it does not understand are kept where they stand, and a
//   line the program did not change is written back as it was read.
// - Each line is read as UTF-8 when it decodes as such, else as Windows-1254, so one stray
//   byte spoils only its own line. A file whose lines come in both encodings was read on a
//   guess: save() then refuses and leaves it as it is, as it does for a file that exists
//   but could not be read.
// - Saving writes UTF-8 beside the file and puts it in place in one step, so an interrupted
//   write never leaves half a file.
class IniFile
{
public:
    explicit IniFile(QString path);

    // Reads the file; a missing file is an empty one. False only when it exists but
    // cannot be read.
    bool load();
    bool save() const;
    // False when the last load() met a file it could not read or could only guess at;
    // problem() then says which, in the program's words.
    bool readCleanly() const { return m_problem.isEmpty(); }
    const QString &problem() const { return m_problem; }
    // Files that hold a password are readable by their owner only.
    void setOwnerOnly(bool on) { m_ownerOnly = on; }

    const QString &path() const { return m_path; }
    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key,
                  const QString &defaultValue = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);
    // Drops the keys of a section that is about to be written anew, keeping its place and
    // its other lines.
    void clearSection(const QString &section);

    QStringList sections() const;

    // A value as one line: a line break inside it would start a new, meaningless line.
    static QString oneLineValue(QString text);
    // Keys of a section in file order.
    QStringList keys(const QString &section) const;

private:
    // One line of a section: a key=value entry, or (key empty) any other line kept as it is.
    struct Line
    {
        QString key;
        QString value;
        // The line as read; empty once the program has set the value.
        QString text;
        bool isEntry() const { return !key.isEmpty(); }
    };
    struct Section
    {
        QString name;
        QString header; // as read; empty for a section the program made
        QList<Line> lines;
        Line *find(const QString &key);
        const Line *find(const QString &key) const;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    Section &sectionFor(const QString &name);

    QString m_path;
    QList<Line> m_leading; // lines before the first section
    QList<Section> m_sections;
    QString m_problem;
    bool m_ownerOnly = false;
};
