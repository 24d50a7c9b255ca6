/*
 * Says which component classes the form designer offers and binds, makes fresh component names,
 * and filters and translates the property paths the inspector shows. It all reads two fixed tables
 * built once on first use: the palette list and an English-to-Turkish dictionary of property
 * names.
 */
#include "forms/DesignNames.h"

#include <QHash>

namespace DesignNames {

const QStringList &paletteClasses()
{
    static const QStringList classes { QStringLiteral("TcxLabel"), QStringLiteral("TcxDBLabel"),
        QStringLiteral("TcxDBTextEdit"), QStringLiteral("TcxDBMemo"),
        QStringLiteral("TcxDBCheckBox"), QStringLiteral("TcxDBRadioGroup"),
        QStringLiteral("TcxDBMaskEdit"), QStringLiteral("TcxDBComboBox"),
        QStringLiteral("TcxDBCurrencyEdit"), QStringLiteral("TcxDBLookupComboBox") };
    return classes;
}

bool isEditorClass(const QString &className)
{
    // TcxDBDateEdit is accepted as a stored class even though the palette does not offer it.
    return paletteClasses().contains(className) || className == QLatin1String("TcxDBDateEdit");
}

bool isBoundClass(const QString &className)
{
    // Only TcxLabel is unbound; TcxDBLabel counts as bound.
    return isEditorClass(className) && className != QLatin1String("TcxLabel");
}

QString uniqueName(const QString &className, const std::function<bool(const QString &)> &taken)
{
    // The first character is dropped whatever it is. The taken callback may run up to
    // kMaxNameNumber times before the empty result is returned.
    const QString stem = className.mid(1);
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken(name))
            return name;
    }
    return {};
}

namespace {

const QHash<QString, QString> &dictionary()
{
    // A property is shown only if every dot-separated part of its path is a key here; the values
    // are what turkishName shows.
    static const QHash<QString, QString> names {
        { QStringLiteral("Left"), QStringLiteral("Sol") },
        { QStringLiteral("Top"), QStringLiteral("Üst") },
        { QStringLiteral("Width"), QStringLiteral("Genişlik") },
        { QStringLiteral("Height"), QStringLiteral("Yükseklik") },
        { QStringLiteral("Visible"), QStringLiteral("Görünür") },
        { QStringLiteral("TabOrder"), QStringLiteral("TabSırası") },
        { QStringLiteral("DataBinding"), QStringLiteral("VeriBağı") },
        { QStringLiteral("DataSource"), QStringLiteral("VeriKaynağı") },
        { QStringLiteral("DataField"), QStringLiteral("VeriAlanı") },
        { QStringLiteral("Enabled"), QStringLiteral("Dokunurluk") },
        { QStringLiteral("Properties"), QStringLiteral("Özellikler") },
        { QStringLiteral("ReadOnly"), QStringLiteral("Değiştirilemez") },
        { QStringLiteral("ListSource"), QStringLiteral("ListeKaynağı") },
        { QStringLiteral("ListColumns"), QStringLiteral("ListeSutünları") },
        { QStringLiteral("KeyFieldNames"), QStringLiteral("AnahtarAlanlar") },
        { QStringLiteral("Items"), QStringLiteral("Elemanlar") },
        { QStringLiteral("Caption"), QStringLiteral("Başlık") },
        { QStringLiteral("EditFormat"), QStringLiteral("DüzenlemeFormatı") },
        { QStringLiteral("DisplayFormat"), QStringLiteral("GörüntülemeFormatı") },
        { QStringLiteral("ListFieldNames"), QStringLiteral("ListeAlanları") },
        { QStringLiteral("Name"), QStringLiteral("Adı") },
        { QStringLiteral("Depth"), QStringLiteral("Derinlik") },
        { QStringLiteral("Angle"), QStringLiteral("Dağılım") },
    };
    return names;
}

} // namespace

bool shownProperty(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    // "DataBinding.DataField" is shown and "DataBinding.Tag" is not. An empty path splits into one
    // empty part, which is not a key, so it is hidden too.
    for (const QString &part : parts)
        if (!dictionary().contains(part))
            return false;
    return !parts.isEmpty();
}

QString turkishName(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('.'));
    for (QString &part : parts)
        part = dictionary().value(part, part);
    return parts.join(QLatin1Char('.'));
}

} // namespace DesignNames
