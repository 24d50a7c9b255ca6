/*
 * Implements the look-ups and edits on a layout tree. Every search walks pages, then bands, then
 * objects in order and matches names without regard to case, so the first match in that order
 * wins. Band kinds map to and from their names through one table. The const look-ups reuse the
 * non-const ones, and freeName relies on findBand and findObject to pick an unused name.
 */
#include "reports/layout/ReportLayout.h"

namespace {

struct KindName
{
    BandKind kind;
    const char *name;
};

// Both directions search this table, so a kind without an entry gets an empty name and cannot be
// read back.
const KindName kKindNames[] = {
    { BandKind::ReportTitle, "ReportTitle" },
    { BandKind::PageHeader, "PageHeader" },
    { BandKind::Header, "Header" },
    { BandKind::GroupHeader, "GroupHeader" },
    { BandKind::MasterData, "MasterData" },
    { BandKind::DetailData, "DetailData" },
    { BandKind::GroupFooter, "GroupFooter" },
    { BandKind::Footer, "Footer" },
    { BandKind::PageFooter, "PageFooter" },
};

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString bandKindName(BandKind kind)
{
    for (const KindName &k : kKindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

bool bandKindFromName(const QString &name, BandKind *kind)
{
    // This match is case-sensitive, unlike the name look-ups below. When false is returned, *kind
    // is left untouched.
    for (const KindName &k : kKindNames)
        if (name == QLatin1String(k.name)) {
            *kind = k.kind;
            return true;
        }
    return false;
}

double LayoutPage::contentWidth() const
{
    // Converts millimetres to report units: a portrait A4 with 10 mm margins gives (210 − 20) × 96
    // / 25.4 ≈ 718.1.
    return (width() - leftMargin - rightMargin) * ReportLayout::UnitsPerMm;
}

double LayoutPage::contentHeight() const
{
    // Portrait A4 with 10 mm margins: (297 − 20) × 96 / 25.4 ≈ 1046.9 units.
    return (height() - topMargin - bottomMargin) * ReportLayout::UnitsPerMm;
}

const QStringList &ReportLayout::datasetNames()
{
    static const QStringList names = { QStringLiteral("frDB"), QStringLiteral("frDB2"),
        QStringLiteral("frDB3"), QStringLiteral("frDB4"), QStringLiteral("frDB5"),
        QStringLiteral("frDB6") };
    return names;
}

bool ReportLayout::hasVariable(const QString &name) const
{
    for (const auto &v : variables)
        if (sameName(v.first, name))
            return true;
    return false;
}

QString ReportLayout::variable(const QString &name) const
{
    for (const auto &v : variables)
        if (sameName(v.first, name))
            return v.second;
    return {};
}

// An existing name keeps its place and its original case and only takes the new value. Only an
// unknown name is appended, so the variables keep their order.
void ReportLayout::setVariable(const QString &name, const QString &value)
{
    for (auto &v : variables)
        if (sameName(v.first, name)) {
            v.second = value;
            return;
        }
    variables.append({ name, value });
}

LayoutObject *ReportLayout::findObject(const QString &name)
{
    for (LayoutPage &p : pages)
        for (LayoutBand &b : p.bands)
            for (LayoutObject &o : b.objects)
                if (sameName(o.name, name))
                    return &o;
    return nullptr;
}

const LayoutObject *ReportLayout::findObject(const QString &name) const
{
    // The cast only reaches the non-const search, which changes nothing, and the result goes back
    // as a pointer to const.
    return const_cast<ReportLayout *>(this)->findObject(name);
}

LayoutBand *ReportLayout::findBand(const QString &name)
{
    for (LayoutPage &p : pages)
        for (LayoutBand &b : p.bands)
            if (sameName(b.name, name))
                return &b;
    return nullptr;
}

const LayoutBand *ReportLayout::findBand(const QString &name) const
{
    return const_cast<ReportLayout *>(this)->findBand(name);
}

LayoutPage *ReportLayout::findPage(const QString &name)
{
    for (LayoutPage &p : pages)
        if (sameName(p.name, name))
            return &p;
    return nullptr;
}

// Returns the band of the first object matching in page, band, object order.
LayoutBand *ReportLayout::bandOf(const QString &objectName)
{
    for (LayoutPage &p : pages)
        for (LayoutBand &b : p.bands)
            for (const LayoutObject &o : b.objects)
                if (sameName(o.name, objectName))
                    return &b;
    return nullptr;
}

const LayoutBand *ReportLayout::bandOf(const QString &objectName) const
{
    return const_cast<ReportLayout *>(this)->bandOf(objectName);
}

// Only the first band with that name is removed. Returning right after removeAt keeps the index
// loop from running on the shrunk list.
bool ReportLayout::removeBand(const QString &name)
{
    for (LayoutPage &p : pages)
        for (qsizetype i = 0; i < p.bands.size(); ++i)
            if (sameName(p.bands[i].name, name)) {
                p.bands.removeAt(i);
                return true;
            }
    return false;
}

// As with bands, only the first matching object goes, and the loop stops at once.
bool ReportLayout::removeObject(const QString &name)
{
    for (LayoutPage &p : pages)
        for (LayoutBand &b : p.bands)
            for (qsizetype i = 0; i < b.objects.size(); ++i)
                if (sameName(b.objects[i].name, name)) {
                    b.objects.removeAt(i);
                    return true;
                }
    return false;
}

QString ReportLayout::freeName(const QString &prefix) const
{
    // Counts up from 1: with Memo1 and Memo2 taken, freeName("Memo") gives "Memo3". Page names are
    // not checked.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!findBand(name) && !findObject(name))
            return name;
    }
}
