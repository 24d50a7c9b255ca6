/*
 * Reads an INI file into lines before the first section and a list of sections, each holding Line
 * records that keep their raw text. Edits change those records in place and clear the text of any
 * entry they touch. save() then writes the unchanged lines verbatim and rebuilds the touched ones
 * as key=value. load() records in m_problem any file it could not read, or read on a guess, and
 * save() refuses while that text is set.
 */
#include "data/IniFile.h"

#include "data/OutputFile.h"
#include "data/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::load()
{
    // Every load starts from nothing, so a failed read leaves an empty file in memory with the
    // problem set.
    m_leading.clear();
    m_sections.clear();
    m_problem.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("%1 okunamadı: %2").arg(m_path, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_problem = QStringLiteral("%1 okunamadı: %2").arg(m_path, file.errorString());
        m_sections.clear();
        return false;
    }
    // A UTF-8 byte-order mark is dropped, and save() never writes one back.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    bool someUtf8 = false;   // a line with letters beyond ASCII that decoded as UTF-8
    bool someGuessed = false; // a line that did not
    Section *current = nullptr;
    QList<QByteArray> rawLines = bytes.split('\n');
    // The text after the last line break is not a line of its own.
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast();
    for (QByteArray raw : rawLines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        QString line;
        if (TextCodec::isValidUtf8(raw)) {
            line = QString::fromUtf8(raw);
            // Only a line with multi-byte characters changes length when decoded, so pure ASCII
            // lines count as neither kind. A file with only ASCII and Windows-1254 lines therefore
            // loads without a problem and is rewritten as UTF-8 on save.
            someUtf8 = someUtf8 || line.size() != raw.size();
        } else {
            line = TextCodec::decodeWindows1254(raw);
            someGuessed = true;
        }
        QList<Line> &lines = current ? current->lines : m_leading;
        const QString trimmed = line.trimmed();
        // The name is what lies between the brackets, untrimmed: "[ A ]" gives " A ".
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString name = trimmed.mid(1, trimmed.size() - 2);
            // A section given twice is one section: its later keys join the first.
            current = findSection(name);
            if (!current) {
                m_sections.append({name, line, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        // Lines before any section, comments, lines without '=' and lines such as "=x" with an
        // empty key are kept as text only, so value() never finds them.
        if (!current || key.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) {
            lines.append({{}, {}, line});
            continue;
        }
        // The later duplicate line is dropped. The first one keeps its key spelling and is
        // rewritten as key=value on save.
        if (Line *seen = current->find(key)) {
            // The last of duplicate keys wins, as a later write would.
            seen->value = line.mid(eq + 1);
            seen->text.clear();
            continue;
        }
        // The value is everything after the first '=' and is not trimmed: "a = b=c" gives key "a"
        // and value " b=c".
        lines.append({key, line.mid(eq + 1), line});
    }
    // This only marks the file as unfit for saving; load still succeeds.
    if (someUtf8 && someGuessed)
        m_problem = QStringLiteral("%1 dosyasının bazı satırları UTF-8 değil, Windows-1254 "
                                   "sayılarak okundu; dosya bu yüzden yeniden yazılmıyor.")
                        .arg(m_path);
    return true;
}

bool IniFile::save() const
{
    // What could only be guessed at would be written back garbled, and what could not be
    // read at all would be lost.
    if (!readCleanly())
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    OutputFile file(m_path);
    file.setOwnerOnly(m_ownerOnly);
    if (!file.open())
        return false;
    QByteArray out;
    // Starts true so that a new section at the very top of an otherwise empty file gets no blank
    // line before it.
    bool blankBefore = true;
    auto put = [&](const QString &line) {
        out += line.toUtf8() + "\r\n";
        blankBefore = line.trimmed().isEmpty();
    };
    auto putLines = [&](const QList<Line> &lines) {
        for (const Line &l : lines)
            put(l.text.isEmpty() && l.isEntry() ? l.key + QLatin1Char('=') + l.value : l.text);
    };
    putLines(m_leading);
    for (const Section &s : m_sections) {
        if (s.header.isEmpty()) {
            // A section the program adds stands apart from the one before it.
            if (!blankBefore)
                put({});
            put(QLatin1Char('[') + s.name + QLatin1Char(']'));
        } else {
            put(s.header);
        }
        putLines(s.lines);
    }
    file.device()->write(out);
    // commit() flushes and syncs the part file, then renames it over the target. If anything fails
    // the old file stays in place.
    return file.commit().ok();
}

IniFile::Line *IniFile::Section::find(const QString &key)
{
    // A linear search that returns the first match. Because load() merges duplicates and
    // setValue() searches before inserting, each key appears once per section.
    for (Line &l : lines)
        if (l.isEntry() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

const IniFile::Line *IniFile::Section::find(const QString &key) const
{
    for (const Line &l : lines)
        if (l.isEntry() && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

IniFile::Section &IniFile::sectionFor(const QString &name)
{
    if (Section *s = findSection(name))
        return *s;
    // A blank line closes a section the program makes, as the files have always been laid out.
    m_sections.append({name, {}, {Line{}}});
    return m_sections.last();
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && s->find(key);
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    if (const Section *s = findSection(section))
        if (const Line *l = s->find(key))
            return l->value;
    return defaultValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionFor(section);
    if (Line *l = s.find(key)) {
        // Setting the value it already has keeps the line's original text, so it is written back
        // unchanged.
        if (l->value != value) {
            l->value = value;
            l->text.clear();
        }
        return;
    }
    // A new key follows the section's last one. In a section without keys it goes ahead of
    // the blank line that opens the comments at its end, which speak of the next section.
    qsizetype at = s.lines.size();
    qsizetype tail = s.lines.size();
    while (tail > 0 && !s.lines[tail - 1].isEntry()
           && (s.lines[tail - 1].text.trimmed().isEmpty()
               || s.lines[tail - 1].text.trimmed().startsWith(QLatin1Char(';'))))
        --tail;
    for (qsizetype i = tail; i < s.lines.size(); ++i) {
        if (s.lines[i].text.trimmed().isEmpty()) {
            at = i;
            break;
        }
    }
    for (qsizetype i = s.lines.size(); i > 0; --i) {
        if (s.lines[i - 1].isEntry()) {
            at = i;
            break;
        }
    }
    // The empty text makes save() write it as key=value.
    s.lines.insert(at, {key, value, {}});
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section)) {
        for (qsizetype i = 0; i < s->lines.size(); ++i) {
            if (s->lines[i].isEntry() && s->lines[i].key.compare(key, Qt::CaseInsensitive) == 0) {
                // Only the entry line goes; any comment above it stays.
                s->lines.removeAt(i);
                return true;
            }
        }
    }
    return false;
}

void IniFile::removeSection(const QString &section)
{
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            // The header and all its lines go, comments included. Only the first section with that
            // name is removed, and load() never makes two.
            m_sections.removeAt(i);
            return;
        }
    }
}

void IniFile::clearSection(const QString &section)
{
    if (Section *s = findSection(section))
        s->lines.removeIf([](const Line &l) { return l.isEntry(); });
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Line &l : s->lines)
            if (l.isEntry())
                out << l.key;
    return out;
}

QString IniFile::oneLineValue(QString text)
{
    // CRLF is replaced first so the pair becomes one space, not two: "a\r\nb" gives "a b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}
