/*
 * Reads each menu item's caption from the language's section of the file, falling back to the
 * shipped translation or the item's own caption and writing that fallback in.
 */
#include "forms/MenuTranslation.h"

#include "data/IniFile.h"
#include "data/ShippedTranslations.h"

QString MenuTranslation::key(const Item &item)
{
    // Depth 1 gives "..Menu name" and depth 2 three dots, so no key ever has a single dot.
    const QString dots = item.depth > 0 ? QString(item.depth + 1, QLatin1Char('.')) : QString();
    return dots + QStringLiteral("Menu ") + item.name;
}

QStringList MenuTranslation::translate(
    IniFile &file, const QString &language, const QList<Item> &items)
{
    const ShippedTranslations &shipped = ShippedTranslations::of(language);
    QStringList out;
    for (const Item &item : items) {
        const QString k = key(item);
        QString caption = file.value(language, k);
        if (caption.isEmpty()) {
            const QString ours = shipped.findCaption(item.caption);
            caption = ours.isEmpty() ? item.caption : ours;
            file.setValue(language, k, caption);
        }
        out << caption;
    }
    return out;
}
