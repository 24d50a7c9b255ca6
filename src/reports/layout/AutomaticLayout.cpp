/*
 * Builds a banded report layout from a text template's lines and a dataset. parse finds the title
 * and reads the last detail line's bracketed placeholders into columns: caption, width, alignment,
 * number format, total flag and field, plus any group field. scale turns character widths into
 * layout units and decides on landscape. build starts from a base or the built-in layout and
 * restores the bands it needs. It sets up the group band and the title texts, then places each
 * named column left to right as a header caption, a data value and, for totals, footer sums.
 */
#include "reports/layout/AutomaticLayout.h"

#include "reports/ReportDefinition.h"
#include "reports/layout/LayoutFiles.h"

#include <QDateTime>

#include <cmath>

namespace {

bool isDetailLine(const QString &line)
{
    // Both braces anywhere in the line are enough here; parseDetail looks for the closing one
    // after the opening one.
    return line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'));
}

bool namesAnalysis(const QString &line)
{
    const QString upper = ReportDefinition::upperAsciiLetters(line);
    // Both spaced and unspaced spellings are checked against the upper-cased line.
    for (const char *w : { "A N A L İ Z İ", "ANALİZİ", "A N A L Y ", "ANALY" })
        if (upper.contains(QString::fromUtf8(w)))
            return true;
    return false;
}

// The field a placeholder names, modifiers and markers dropped.
QString fieldName(QString p, const QStringList &datasetFields)
{
    // A digit from 1 to 9 after "~" or "|" is a decimal count and goes first, so "[~2TUTAR ]"
    // becomes "[~TUTAR ]", and after the marker removal below, "TUTAR".
    for (qsizetype i = 0; i + 1 < p.size(); ++i)
        if ((p[i] == QLatin1Char('~') || p[i] == QLatin1Char('|')) && p[i + 1].isDigit()
            && p[i + 1] != QLatin1Char('0'))
            p.remove(i + 1, 1);
    while (p.startsWith(QLatin1Char('_')))
        p.remove(0, 1);
    // Underscores in second place are removed repeatedly: "A__B" becomes "A_B", then "AB".
    while (p.size() > 1 && p[1] == QLatin1Char('_'))
        p.remove(1, 1);
    p.remove(QLatin1Char('$'));
    p.remove(QChar(0x20AC));
    // Each ":" is removed together with the character after it.
    for (qsizetype i = p.indexOf(QLatin1Char(':')); i >= 0; i = p.indexOf(QLatin1Char(':')))
        p.remove(i, 2);
    for (const char c : { '>', '~', '|', '^', '+', ' ', '[', ']' })
        p.remove(QLatin1Char(c));
    // ".NN" picks the dataset field at that position, from up to two digits. A bad or out-of-range
    // position gives an empty name, and build then skips the column.
    if (p.startsWith(QLatin1Char('.'))) {
        bool ok = false;
        const int position = p.mid(1, 2).toInt(&ok);
        return ok && position >= 0 && position < datasetFields.size() ? datasetFields[position]
                                                                       : QString();
    }
    return p;
}

void parseDetail(QString detail, QString heading, const QStringList &datasetFields,
    AutomaticLayout::Columns &out)
{
    const qsizetype open = detail.indexOf(QLatin1Char('{'));
    const qsizetype close = detail.indexOf(QLatin1Char('}'), open);
    if (open < 0 || close < 0)
        return;
    // Only the first braced span is used, and the heading is cut to the same span and padded, so
    // character positions match between the two.
    detail = detail.mid(open, close - open + 1);
    heading = heading.mid(open, close - open + 1).leftJustified(detail.size(), QLatin1Char(' '));
    // Columns are cleared for every detail line, so the last detail line before the stop marker
    // wins.
    out.columns.clear();
    qsizetype from = 0;
    while (true) {
        const qsizetype start = detail.indexOf(QLatin1Char('['), from);
        if (start < 0)
            break;
        const qsizetype end = detail.indexOf(QLatin1Char(']'), start + 1);
        if (end < 0)
            break;
        const QString placeholder = detail.mid(start, end - start + 1);
        const int width = int(placeholder.size());
        AutomaticLayout::AlanR column;
        // The caption runs from the start of the heading word under the placeholder's first
        // character, back to the nearest space, up to the closing bracket.
        qsizetype captionStart = start;
        while (captionStart > 0 && heading[captionStart - 1] != QLatin1Char(' '))
            --captionStart;
        column.caption = heading.mid(captionStart, end - captionStart + 1).trimmed();
        const QChar modifier = placeholder.size() > 1 ? placeholder[1] : QChar();
        const QChar next = placeholder.size() > 2 ? placeholder[2] : QChar();
        // "$", "+", ">", "|", "~" and the euro sign right-align. Example: "[|3MIKTAR]" is
        // right-aligned with format "###,###.###" and no total, as only "$", "+" and "~" make
        // totals.
        column.right = QStringLiteral("$+>|~").contains(modifier) || modifier == QChar(0x20AC);
        if (QStringLiteral("+>|~").contains(modifier))
            column.displayFormat = QStringLiteral("###,###");
        if (modifier == QLatin1Char('~') || modifier == QLatin1Char('|')) {
            column.displayFormat = next == QLatin1Char('1') ? QStringLiteral("###,###.#")
                : next == QLatin1Char('3')                  ? QStringLiteral("###,###.###")
                : next == QLatin1Char('4')                  ? QStringLiteral("###,###.####")
                                                            : QStringLiteral("###,###.##");
        }
        if (modifier == QLatin1Char('$') || modifier == QChar(0x20AC))
            column.displayFormat = QStringLiteral("###,###.##");
        column.total = QStringLiteral("$+~").contains(modifier);
        column.width = width;
        column.field = fieldName(placeholder, datasetFields);
        if (modifier == QLatin1Char('^'))
            out.groupField = column.field;
        // The name in the placeholder's place keeps the columns of the next one where they
        // were, and stops its caption from reaching into this one.
        const QString filler = column.field.leftJustified(width, QLatin1Char(' '), true);
        detail.replace(start, width, filler);
        heading.replace(start, width, filler);
        from = end + 1;
        // Placeholders past MaxColumns are still scanned and blanked, but not kept.
        if (out.columns.size() < AutomaticLayout::MaxColumns)
            out.columns << column;
    }
}

LayoutObject textObject(ReportLayout &layout, QRectF geometry, const QString &text)
{
    LayoutObject o;
    o.name = layout.freeName(QStringLiteral("Memo"));
    o.geometry = geometry;
    o.text = text;
    o.fontSize = 8;
    o.wordWrap = false;
    return o;
}

// The band of the built-in layout put back where a restyled base dropped it, before the
// first band that prints after it.
LayoutBand &ensureBand(ReportLayout &layout, const QString &name)
{
    if (LayoutBand *b = layout.findBand(name))
        return *b;
    const ReportLayout builtIn = LayoutFiles::builtIn();
    LayoutBand band = *builtIn.findBand(name);
    QList<LayoutBand> &bands = layout.pages.first().bands;
    qsizetype at = 0;
    // The band goes after every band whose kind is not later than its own, so among equal kinds it
    // comes last.
    while (at < bands.size() && int(bands[at].kind) <= int(band.kind))
        ++at;
    // Only the band's own settings come from the built-in layout; its objects are left behind.
    band.objects.clear();
    bands.insert(at, band);
    return bands[at];
}

bool isTimeName(const QString &name)
{
    // Case-sensitive: "GIRIS_SAAT" is a time name, while "IslemDateTime" is not, since it also
    // holds "Date".
    const bool time = name.contains(QLatin1String("TIME")) || name.contains(QLatin1String("Time"))
        || name.contains(QLatin1String("SAAT"));
    const bool date = name.contains(QLatin1String("Date"))
        || name.contains(QLatin1String("Tarih")) || name.contains(QString::fromUtf8("Tarıh"));
    return time && !date;
}

// The format of a date-time column without a time name, by what its values hold: a day, a
// time of day (a duration such as SURE), or both.
QString dateTimeFormat(const LayoutDataset &data, int field)
{
    // Only the first non-null value decides. A QTime gives a time format, and a QDateTime away
    // from midnight gives date with hours and minutes. Anything else, or no value at all, gives
    // date only.
    for (int r = 0; r < data.count(); ++r) {
        const QVariant v = data.value(r, field);
        if (v.isNull())
            continue;
        if (v.typeId() == QMetaType::QTime)
            return QStringLiteral("hh:nn:ss");
        if (v.typeId() == QMetaType::QDateTime && v.toDateTime().time() != QTime(0, 0))
            return QStringLiteral("dd.mm.yyyy hh:nn");
        break;
    }
    return QStringLiteral("dd.mm.yyyy");
}

} // namespace

AutomaticLayout::Columns AutomaticLayout::parse(
    const QStringList &lines, const QStringList &datasetFields)
{
    Columns out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const bool detail = isDetailLine(line);
        // A report-naming line sets the title only when it is not a detail line; an analysis line
        // sets it in any case, and a later match replaces an earlier one.
        if (!detail && ReportDefinition::namesReport(line))
            out.title = line;
        if (namesAnalysis(line))
            out.title = line;
        out.title = out.title.trimmed();
        if (detail)
            parseDetail(line, i >= 3 ? lines[i - 2] : QString(), datasetFields, out);
        // The marker line is itself processed before the scan stops.
        if (line.contains(QStringLiteral(">>>>>>>>>")))
            break;
    }
    return out;
}

double AutomaticLayout::scale(const Columns &columns, bool *landscape)
{
    int sum = 0;
    for (const AlanR &c : columns.columns)
        if (!c.field.isEmpty())
            sum += c.width;
    // Every parsed column counts toward the 3-unit gaps, named or not.
    const int last = int(columns.columns.size()) - 1;
    *landscape = sum >= 140;
    if (sum == 0)
        return 0;
    // Example: named columns of 10, 20 and 30 characters sum to 60, which is portrait, so (718 -
    // 6) / 60 gives about 11.87 units per character. No named columns return 0 and leave landscape
    // false.
    return ((*landscape ? 1060.0 : 718.0) - 3.0 * last) / sum;
}

ReportLayout AutomaticLayout::build(const ReportLayout &base, const Columns &columns,
    const LayoutDataset &data, const Texts &texts)
{
    ReportLayout layout = base.pages.isEmpty() ? LayoutFiles::builtIn() : base;
    for (const char *name : { "ReportTitle1", "Header1", "MasterData1", "Footer1" })
        ensureBand(layout, QString::fromLatin1(name));
    const QString group = columns.groupField;
    if (!group.isEmpty()) {
        ensureBand(layout, QStringLiteral("GroupHeader1"));
        ensureBand(layout, QStringLiteral("GroupFooter1"));
        // The group header breaks on the group field's value; a GMemo missing from the base is
        // copied in from the built-in layout before its text is set.
        layout.findBand(QStringLiteral("GroupHeader1"))->condition = QStringLiteral("frDB.\"%1\"").arg(group);
        LayoutObject *gmemo = layout.findObject(QStringLiteral("GMemo"));
        if (!gmemo) {
            LayoutObject o = *LayoutFiles::builtIn().findObject(QStringLiteral("GMemo"));
            layout.findBand(QStringLiteral("GroupHeader1"))->objects << o;
            gmemo = layout.findObject(QStringLiteral("GMemo"));
        }
        gmemo->text = QStringLiteral("[frDB.\"%1\"]").arg(group);
    } else {
        // Without a group field both group bands go, even if the base had them.
        layout.removeBand(QStringLiteral("GroupHeader1"));
        layout.removeBand(QStringLiteral("GroupFooter1"));
    }

    bool landscape = false;
    const double unitsPerChar = scale(columns, &landscape);
    LayoutPage *page = layout.findPage(QStringLiteral("Page1"));
    if (!page)
        page = &layout.pages.first();
    // Landscape is only switched on here, so a landscape base stays landscape.
    if (landscape)
        page->landscape = true;

    if (LayoutObject *memo = layout.findObject(QStringLiteral("Memo1")))
        memo->text = columns.title;
    if (LayoutObject *user = layout.findObject(QStringLiteral("Yetkili")))
        user->text = QStringLiteral("Yetkili:") + texts.userCode;
    // An empty conditions text leaves the base's text as it was.
    if (LayoutObject *conditions = layout.findObject(QStringLiteral("Kosullar")))
        if (!texts.conditions.isEmpty())
            conditions->text = texts.conditions;
    // Unvan1 is added to the title band only when missing, but its text is always set.
    if (!layout.findObject(QStringLiteral("Unvan1"))) {
        LayoutObject o;
        o.name = QStringLiteral("Unvan1");
        o.geometry = QRectF(0, 0, 400, 32);
        o.fontSize = 8;
        o.wordWrap = false;
        layout.findBand(QStringLiteral("ReportTitle1"))->objects << o;
    }
    layout.findObject(QStringLiteral("Unvan1"))->text
        = QStringLiteral("Varnelo \n") + texts.organisation;

    double x = 0;
    // Columns without a field take no space. Each placed column moves x by its rounded width plus
    // a 3-unit gap; at 11.87 units per character a 10-character column is 119 wide.
    for (const AlanR &c : columns.columns) {
        if (c.field.isEmpty())
            continue;
        const double w = std::round(c.width * unitsPerChar);
        const LayoutAlign align = c.right ? LayoutAlign::Right : LayoutAlign::Left;

        LayoutObject caption = textObject(layout, QRectF(x, 1, w, 16), c.caption);
        caption.fillColor = QStringLiteral("#800000");
        caption.color = QStringLiteral("#ffffff");
        layout.findBand(QStringLiteral("Header1"))->objects << caption;

        const int field = data.indexOf(c.field);
        // A numeric display needs a float field and a placeholder format. The format keeps two
        // decimals when the placeholder's format has a ".", and none otherwise.
        const bool isFloat = field >= 0 && data.type(field) == LayoutDataset::FieldType::Float;
        const bool numeric = isFloat && !c.displayFormat.isEmpty();
        const QString numberFormat = c.displayFormat.contains(QLatin1Char('.'))
            ? QStringLiteral("%2.2f")
            : QStringLiteral("%2.0f");

        LayoutObject value = textObject(layout, QRectF(x, 2, w, 15),
            c.field == QLatin1String("#") ? QStringLiteral("[LINE#]")
                                          : QStringLiteral("[frDB.\"%1\"]").arg(c.field));
        value.align = align;
        // A date-time field takes the date-time display ahead of any number format, with hours and
        // minutes for time names.
        if (field >= 0 && data.type(field) == LayoutDataset::FieldType::DateTime) {
            value.displayKind = DisplayKind::DateTime;
            value.displayFormat = isTimeName(c.field) ? QStringLiteral("HH:MM")
                                                      : dateTimeFormat(data, field);
        } else if (numeric) {
            value.displayKind = DisplayKind::Numeric;
            value.displayFormat = numberFormat;
        }
        layout.findBand(QStringLiteral("MasterData1"))->objects << value;

        // A total sums the field over MasterData1 in the footer. With a group, a renamed copy goes
        // in the group footer, always with two decimals when numeric.
        if (c.total) {
            const QString sum = QStringLiteral("[SUM(<frDB.\"%1\">,MasterData1)]").arg(c.field);
            LayoutObject total = textObject(layout, QRectF(x, 2, w, 16), sum);
            total.align = align;
            if (numeric) {
                total.displayKind = DisplayKind::Numeric;
                total.displayFormat = numberFormat;
            }
            layout.findBand(QStringLiteral("Footer1"))->objects << total;
            if (!group.isEmpty()) {
                LayoutObject groupTotal = total;
                groupTotal.name = layout.freeName(QStringLiteral("Memo"));
                if (numeric)
                    groupTotal.displayFormat = QStringLiteral("%2.2f");
                layout.findBand(QStringLiteral("GroupFooter1"))->objects << groupTotal;
            }
        }
        x += w + 3;
    }
    return layout;
}
