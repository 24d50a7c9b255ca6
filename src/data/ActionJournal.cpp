#include "data/ActionJournal.h"

#include "data/DateHelpers.h"
#include "data/HomeFolder.h"
#include "data/IniFile.h"

#include <QCoreApplication>

namespace {
const QString kSection = QStringLiteral("Liste");
constexpr int kFirstSuffix = 10;
constexpr int kLastSuffix = 98;
constexpr int kRandomTries = 32;

// A line break inside a value would start a new, meaningless line of the file.
QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}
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
    m_home.ensureFolder(QStringLiteral("Actions"));
    IniFile ini(filePath(fileName));
    // Saving what we could not read would drop the earlier entries.
    if (!ini.load())
        return false;
    const QString stamp = DateHelpers::dateTimeText(m_clock());
    const auto keyFor = [&stamp](int n) { return stamp + QStringLiteral(" (%1)").arg(n); };

    QString key = keyFor(m_random.bounded(kFirstSuffix, kLastSuffix + 1));
    for (int i = 0; i < kRandomTries && ini.contains(kSection, key); ++i)
        key = keyFor(m_random.bounded(kFirstSuffix, kLastSuffix + 1));
    // A busy second: take the first free number, beyond the usual range if need be.
    for (int n = kFirstSuffix; ini.contains(kSection, key); ++n)
        key = keyFor(n);
    ini.setValue(kSection, key, oneLine(line));
    return ini.save();
}

bool ActionJournal::JournalStatement(const QDate &programDate, const QString &userCode,
                                     const QString &statement)
{
    QString file = QStringLiteral("SQL") + DateHelpers::dateText(programDate);
    file.replace(QLatin1Char('/'), QLatin1Char('.'));
    return JournalAction(file, QStringLiteral(" Program : ")
                                   + QCoreApplication::applicationFilePath()
                                   + QStringLiteral(" Kullanıcı : ") + userCode
                                   + QStringLiteral(" \"") + statement + QLatin1Char('"'));
}
