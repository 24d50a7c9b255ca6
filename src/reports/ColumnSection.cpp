/*
 * Reads and writes column lists as INI sections, with one key per field. Each value holds the
 * caption and the width, split at the last comma.
 */
#include "reports/ColumnSection.h"

#include "data/IniFile.h"

QList<SectionColumn> ColumnSection::read(const IniFile &ini, const QString &section)
{
    QList<SectionColumn> out;
    for (const QString &key : ini.keys(section)) {
        QString value = ini.value(section, key);
        if (value.isEmpty())
            value = QStringLiteral("Alan");
        SectionColumn c;
        c.field = key;
        // The split is at the last comma, so captions may hold commas. "Tutar, TL,40" gives
        // "Tutar, TL" and 40, and "Ad" or "Ad,x" gives caption "Ad" and width 30.
        const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
        bool ok = false;
        const int width = comma >= 0 ? value.mid(comma + 1).trimmed().toInt(&ok) : 0;
        c.caption = comma >= 0 ? value.left(comma) : value;
        c.width = ok && width > 0 ? width : 30;
        out << c;
    }
    return out;
}

void ColumnSection::put(IniFile &ini, const QString &section,
                        const QList<SectionColumn> &columns)
{
    // The section is cleared first, so columns that were removed disappear; the keys are written
    // in the list's order.
    ini.clearSection(section);
    for (const SectionColumn &c : columns)
        ini.setValue(section, c.field, c.caption + QLatin1Char(',') + QString::number(c.width));
}
