/*
 * Reads a grid screen's layout list from its ini file, seeding a default entry and the print
 * setting the first time the list is read. usesFrf reads that same print setting but never writes
 * it.
 */
#include "reports/layout/RecordLayouts.h"

#include "data/HomeFolder.h"
#include "data/IniFile.h"

namespace {
const QString kSection = QStringLiteral("Raporlar");
const QString kPrint = QString::fromUtf8("Yazdır");
const QString kFrf = QString::fromUtf8("FRF Dizaynı Kullan");
} // namespace

// Only the first eight characters of the screen name go into the file name, so screens that share
// them share one file.
RecordLayouts::RecordLayouts(const HomeFolder &home, const QString &screenName)
    : m_path(home.filePath(QStringLiteral("Tnm/") + screenName.left(8) + QStringLiteral(".tnm"))),
      m_screen(screenName)
{
    home.ensureFolder(QStringLiteral("Tnm"));
}

Result<QList<QPair<QString, QString>>> RecordLayouts::list() const
{
    using R = Result<QList<QPair<QString, QString>>>;
    IniFile ini(m_path);
    if (!ini.load())
        return R::failure(m_path + QString::fromUtf8(" okunamadı"));
    bool changed = false;
    // An empty section gets the screen's own entry, so the list is never empty once saved.
    if (ini.keys(kSection).isEmpty()) {
        ini.setValue(kSection, m_screen + QStringLiteral(" Formu"), m_screen);
        changed = true;
    }
    if (!ini.contains(kPrint, kFrf)) {
        ini.setValue(kPrint, kFrf, QStringLiteral("1"));
        changed = true;
    }
    // The file is written back only when something was seeded. A failed save fails the whole call,
    // even though the values are already in memory.
    if (changed && !ini.save())
        return R::failure(m_path + QString::fromUtf8(" yazılamadı"));
    QList<QPair<QString, QString>> out;
    for (const QString &title : ini.keys(kSection))
        out.append({ title, ini.value(kSection, title) });
    return out;
}

bool RecordLayouts::usesFrf() const
{
    IniFile ini(m_path);
    // A failed load is not checked: a missing file or key falls back to "1", so the answer is then
    // true.
    ini.load();
    return ini.value(kPrint, kFrf, QStringLiteral("1")) == QLatin1String("1");
}
