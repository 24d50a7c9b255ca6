#include "data/ActionJournal.h"

#include "data/DateHelpers.h"
#include "data/HomeFolder.h"
#include "data/IniFile.h"
#include "data/SqlTraceMask.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const QString kSection = QStringLiteral("Liste");
constexpr int kFirstSuffix = 10;
constexpr int kLastSuffix = 98;
constexpr int kRandomTries = 32;

} // namespace

ActionJournal::ActionJournal(const HomeFolder &home, const Clock &clock)
    : m_home(home), m_clock(clock), m_random(QRandomGenerator::global()->generate())
{
}

QString ActionJournal::filePath(const QString &fileName) const
{
    return m_home.filePath(QStringLiteral("Actions/") + fileName);
}

bool ActionJournal::JournalAction(const QString &fileName, const QString &line)
{
    // Found once, not for every line of the exchange; looked for again once it is gone.
    const auto known = m_paths.constFind(fileName);
    const bool stillThere = known != m_paths.cend() && QFile::exists(*known);
    const QString path = stillThere ? *known : filePath(fileName);
    if (!stillThere)
        m_paths.insert(fileName, path);
    FileState &state = m_files[path];
    // A journal removed meanwhile (cleared by hand) is started again, with its section.
    if (state.checked && !stillThere) {
        state = FileState();
        if (m_open && m_open->fileName() == path)
            m_open.reset();
    }
    if (!state.checked && !inspect(path, state))
        return false;

    const QString stamp = DateHelpers::dateTimeText(m_clock());
    if (stamp != state.second) {
        state.second = stamp;
        state.usedThisSecond = state.earlierThisSecond.value(stamp);
    }
    const auto keyFor = [&stamp](int n) { return stamp + QStringLiteral(" (%1)").arg(n); };
    int suffix = m_random.bounded(kFirstSuffix, kLastSuffix + 1);
    for (int i = 0; i < kRandomTries && state.usedThisSecond.contains(suffix); ++i)
        suffix = m_random.bounded(kFirstSuffix, kLastSuffix + 1);
    // A busy second: take the first free number, beyond the usual range if need be.
    for (int n = kFirstSuffix; state.usedThisSecond.contains(suffix); ++n)
        suffix = n;
    state.usedThisSecond.insert(suffix);

    // Appending one whole line at a time keeps every earlier entry whatever happens to
    // this write, and costs the same on the day's thousandth line as on its first.
    QFile *file = append(path);
    if (!file)
        return false;
    QByteArray out;
    if (state.needsBreak)
        out += "\r\n"; // the previous run was stopped in the middle of a line
    if (state.needsSection)
        out += '[' + kSection.toUtf8() + "]\r\n";
    out += (keyFor(suffix) + QLatin1Char('=') + IniFile::oneLineValue(line)).toUtf8() + "\r\n";
    const bool ok = file->write(out) == out.size() && file->flush();
    if (ok)
        state.needsBreak = state.needsSection = false;
    return ok;
}

QFile *ActionJournal::append(const QString &path)
{
    // The journal written last stays open: the line log gets every line of the exchange.
    if (m_open && m_open->fileName() == path && m_open->isOpen())
        return m_open.get();
    m_home.ensureFolder(QStringLiteral("Actions"));
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_open.reset();
        return nullptr;
    }
    m_open = std::move(file);
    return m_open.get();
}

bool ActionJournal::inspect(const QString &path, FileState &state)
{
    QFile file(path);
    if (file.exists()) {
        IniFile ini(path);
        if (!ini.load())
            return false;
        const QStringList sections = ini.sections();
        // Entries go to the end of the file, so "Liste" must be its last section.
        if (!sections.isEmpty() && sections.last().compare(kSection, Qt::CaseInsensitive) != 0)
            state.needsSection = true;
        if (sections.isEmpty())
            state.needsSection = true;
        for (const QString &key : ini.keys(kSection)) {
            const qsizetype open = key.lastIndexOf(QStringLiteral(" ("));
            if (open > 0 && key.endsWith(QLatin1Char(')')))
                state.earlierThisSecond[key.left(open)].insert(
                    key.mid(open + 2, key.size() - open - 3).toInt());
        }
        if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
            file.seek(file.size() - 1);
            state.needsBreak = file.read(1) != "\n";
        }
    } else {
        state.needsSection = true;
    }
    state.checked = true;
    return true;
}

bool ActionJournal::JournalStatement(const QDate &programDate, const QString &userCode,
                                     const QString &statement)
{
    QString file = QStringLiteral("SQL") + DateHelpers::dateText(programDate);
    file.replace(QLatin1Char('/'), QLatin1Char('.'));
    return JournalAction(file, QStringLiteral(" Program : ")
                                   + QCoreApplication::applicationFilePath()
                                   + QStringLiteral(" Kullanıcı : ") + userCode
                                   + QStringLiteral(" \"") + SqlTraceMask(statement)
                                   + QLatin1Char('"'));
}
