/*
 * Cuts call fields out of a fixed-width exchange line, using column ranges from the "SANTRAL
 * ALANLAR" parameters. loadStartupValues reads the column mode and the special extension list into
 * members, and readColumns copies them, together with every field's start and end columns, into
 * one FieldColumns. parse then uses that FieldColumns to pick the layout from the extension
 * columns, cut that layout's items, and derive the pulse text and the NetPhone trunk. ExtractField
 * reads the parameters again on each call, and EchoFieldDefinitions writes the stored ranges and
 * column rulers into the live display.
 */
#include "pipeline/FieldExtractor.h"

#include "data/ParamStore.h"
#include "pipeline/LiveDisplay.h"

#include <algorithm>

namespace {

const QString kFieldSection = QStringLiteral("SANTRAL ALANLAR");
const QString kStartSuffix = QStringLiteral(" Bas Kolon No");
const QString kEndSuffix = QStringLiteral(" Bitis Kolon No");
const QString kUndefined = QStringLiteral("0");
const QString kMarker = QStringLiteral(">>>");
const QString kSeparator = QStringLiteral("=================================");
const QString kPulseStartKey = QStringLiteral("KONTUR Bas Kolon No");

// Columns count from 1 and both ends are inclusive. The length is taken from the columns
// as defined; only the position is raised to column 1, so a start below 1 widens nothing.
QString cutColumns(const QString &line, qint64 start, qint64 end)
{
    // 0 means undefined: it is the parameters' default, and columnNumber also returns it for text
    // that is not a number.
    if (start == 0 || end == 0)
        return {};
    // Example: start 5 and end 8 give count 4 and from 4, so mid(4, 4) takes columns 5 to 8.
    const qint64 count = end - start + 1;
    const qint64 from = std::max<qint64>(start, 1) - 1;
    if (count <= 0 || from >= line.size())
        return {};
    // A line ending inside the range gives what is there: for "ABC", columns 2 to 10 give "BC".
    QString piece = line.mid(from, std::min<qint64>(count, line.size() - from));
    // Exchanges pad numbers with blanks inside their columns ("0 12 34"); tabs, dots and
    // colons belong to the value and stay.
    piece.remove(QChar(13));
    // The removals come after the cut, so the columns still count the blanks.
    piece.remove(QChar(32));
    return piece;
}

} // namespace

FieldExtractor::FieldExtractor(ParamStore *params, LiveDisplay *display)
    : m_params(params)
    , m_display(display)
{
    // The display may be null, and EchoFieldDefinitions then writes nothing; the parameter store
    // is used without a check.
    Q_ASSERT(params);
}

void FieldExtractor::loadStartupValues()
{
    const QString columnModeKey = QStringLiteral("Alan Belirlerken Bas-Bitis Kolon No Kullan");
    // Only the exact text "1" turns column mode on, and "1" is also what is used when the
    // parameter is missing.
    m_columnMode = m_params->ReadParam(kFieldSection, columnModeKey, QStringLiteral("1"))
                   == QLatin1String("1");
    m_specialExtensions = m_params->ReadParam(QStringLiteral("Ozel Hatlar"),
                                              QStringLiteral("Ozel Ic Hatlar"),
                                              QStringLiteral("-"));
}

int FieldExtractor::columnNumber(const QString &key)
{
    bool ok = false;
    // The text is trimmed, and an unreadable number gives 0, the same as an undefined column.
    const int column = m_params->ReadParam(kFieldSection, key, kUndefined).trimmed().toInt(&ok);
    return ok ? column : 0;
}

FieldColumns FieldExtractor::readColumns()
{
    FieldColumns columns;
    // Ten fields, each read as two parameters, so each call to readColumns makes twenty reads plus
    // the pulse start.
    for (const char *name : {"ICHAT", "ARANANNO", "SURE", "KONTUR", "NOTE", "ICHAT2",
                             "ARANANNO2", "SURE2", "KONTUR2", "NETPHONEHAT"}) {
        const QString field = QString::fromLatin1(name);
        columns.ranges.insert(field, {columnNumber(field + kStartSuffix),
                                      columnNumber(field + kEndSuffix)});
    }
    columns.columnMode = m_columnMode;
    columns.specialExtensions = m_specialExtensions;
    // Kept as the stored text, not converted to a number.
    columns.pulseStartText = m_params->ReadParam(kFieldSection, kPulseStartKey, kUndefined);
    return columns;
}

QString FieldExtractor::cut(const QString &line, FieldColumns::Range range)
{
    return cutColumns(line, range.start, range.end);
}

QString FieldExtractor::ExtractField(const QString &line, const QString &name)
{
    // Reads both columns from the parameters on every call, so a changed definition applies at
    // once, unlike the FieldColumns snapshot.
    return cutColumns(line, columnNumber(name + kStartSuffix), columnNumber(name + kEndSuffix));
}

CallLayout FieldExtractor::chooseLayout(const QString &line, const FieldColumns &columns)
{
    // A plain substring test: "20" is special when the list holds "201".
    const auto special = [&](const char *field) {
        // The extension is the cut piece, so its blanks are already gone before the list is
        // searched.
        const QString extension = cut(line, columns.range(QString::fromLatin1(field)));
        return !extension.isEmpty() && columns.specialExtensions.contains(extension);
    };
    // A special extension in either column switches the whole line to the second layout.
    return special("ICHAT") || special("ICHAT2") ? CallLayout::SecondLayout : CallLayout::Main;
}

FieldSet FieldExtractor::fieldNames(CallLayout layout, bool columnMode)
{
    if (layout == CallLayout::SecondLayout) {
        return {QStringLiteral("ICHAT2"), QStringLiteral("ARANANNO2"), QStringLiteral("SURE2"),
                QStringLiteral("KONTUR2"), QStringLiteral("NOTE")};
    }
    // Without column mode the main layout has no extension name, so extractFields leaves the
    // extension empty; the second layout always cuts ICHAT2.
    return {columnMode ? QStringLiteral("ICHAT") : QString(), QStringLiteral("ARANANNO"),
            QStringLiteral("SURE"), QStringLiteral("KONTUR"), QStringLiteral("NOTE")};
}

FieldSet FieldExtractor::extractFields(const QString &line, CallLayout layout,
                                       const FieldColumns &columns)
{
    const FieldSet names = fieldNames(layout, columns.columnMode);
    const auto item = [&](const QString &name) {
        return name.isEmpty() ? QString() : cut(line, columns.range(name));
    };
    return {item(names.extension), item(names.dialledNumber), item(names.duration),
            item(names.pulses), item(names.note)};
}

QString FieldExtractor::netPhoneTrunk(const QString &line, CallLayout layout,
                                      const FieldColumns &columns)
{
    // The NETPHONEHAT column is used only for the main layout without column mode; otherwise the
    // trunk is the NOTE column.
    const QString field = columns.columnMode || layout == CallLayout::SecondLayout
                              ? QStringLiteral("NOTE")
                              : QStringLiteral("NETPHONEHAT");
    return cut(line, columns.range(field));
}

ParsedCall FieldExtractor::parse(const QString &line, const FieldColumns &columns)
{
    ParsedCall call;
    call.line = line;
    call.layout = chooseLayout(line, columns);
    call.items = extractFields(line, call.layout, columns);
    const QString &pulses = call.items.pulses;
    // Example: a pulse text of "12.50" gives "12".
    call.pulseText = pulses.left(pulses.indexOf(QLatin1Char('.'))); // no dot: the whole text
    call.netPhoneTrunk = netPhoneTrunk(line, call.layout, columns);
    if (call.layout == CallLayout::SecondLayout) {
        // These three lines frame the note about the special extension that was used.
        call.notes = {kSeparator,
                      QStringLiteral("Özel hat kullanıldı  : ")
                          + cut(line, columns.range(QStringLiteral("ICHAT2")))
                          + QStringLiteral(" 2.Sıralama Devrede"),
                      kSeparator};
    }
    return call;
}

void FieldExtractor::EchoFieldDefinitions(int digitRows)
{
    if (!m_display)
        return;
    // The stored texts as they are, not converted: a mistyped definition shows as typed.
    const auto range = [this](const QString &name) {
        // Example: a start of "5" and an end of "8" show as "5-8".
        return m_params->ReadParam(kFieldSection, name + kStartSuffix, kUndefined)
               + QLatin1Char('-')
               + m_params->ReadParam(kFieldSection, name + kEndSuffix, kUndefined);
    };
    QString summary = kMarker + QStringLiteral(" TANIMLI ARALIKLAR");
    summary += QStringLiteral("   ICHAT :") + range(QStringLiteral("ICHAT"));
    summary += QStringLiteral("   ARANANNO :") + range(QStringLiteral("ARANANNO"));
    summary += QStringLiteral("   KONTUR :") + range(QStringLiteral("KONTUR"));
    summary += QStringLiteral("   NOTE :") + range(QStringLiteral("NOTE"));
    summary += QStringLiteral("   SURE :") + range(QStringLiteral("SURE"));
    m_display->append(summary);

    // Behind the ">>>" of processed lines, the rulers stand exactly above their columns.
    QString tens = kMarker;
    // Each digit follows nine blanks, so digit d stands over column 10×d once the marker is
    // counted out.
    for (int digit = 1; digit <= 9; ++digit)
        tens += QString(9, QLatin1Char(' ')) + QString::number(digit);
    m_display->append(tens);

    // A hundred columns of ones digits; a digitRows of 0 or less writes none.
    const QString digits = kMarker + QStringLiteral("1234567890").repeated(10);
    for (int row = 0; row < digitRows; ++row)
        m_display->append(digits);
}
