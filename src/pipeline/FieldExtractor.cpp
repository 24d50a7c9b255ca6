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

// Columns count from 1 and both ends are inclusive. The length is taken from the columns
// as defined; only the position is raised to column 1, so a start below 1 widens nothing.
QString cutColumns(const QString &line, qint64 start, qint64 end)
{
    if (start == 0 || end == 0)
        return {};
    const qint64 count = end - start + 1;
    const qint64 from = std::max<qint64>(start, 1) - 1;
    if (count <= 0 || from >= line.size())
        return {};
    QString piece = line.mid(from, std::min<qint64>(count, line.size() - from));
    // Exchanges pad numbers with blanks inside their columns ("0 12 34"); tabs, dots and
    // colons belong to the value and stay.
    piece.remove(QChar(13));
    piece.remove(QChar(32));
    return piece;
}

} // namespace

FieldExtractor::FieldExtractor(ParamStore *params, LiveDisplay *display)
    : m_params(params)
    , m_display(display)
{
    Q_ASSERT(params);
    Q_ASSERT(display);
}

void FieldExtractor::loadStartupValues()
{
    const QString columnModeKey = QStringLiteral("Alan Belirlerken Bas-Bitis Kolon No Kullan");
    m_columnMode = m_params->ReadParam(kFieldSection, columnModeKey, QStringLiteral("1"))
                   == QLatin1String("1");
    m_specialExtensions = m_params->ReadParam(QStringLiteral("Ozel Hatlar"),
                                              QStringLiteral("Ozel Ic Hatlar"),
                                              QStringLiteral("-"));
}

int FieldExtractor::columnNumber(const QString &key)
{
    // Read at every cut, so an edited definition applies from the next line on.
    bool ok = false;
    const int column = m_params->ReadParam(kFieldSection, key, kUndefined).trimmed().toInt(&ok);
    return ok ? column : 0;
}

QString FieldExtractor::ExtractField(const QString &name)
{
    const int start = columnNumber(name + kStartSuffix);
    const int end = columnNumber(name + kEndSuffix);
    return cutColumns(m_currentLine, start, end);
}

bool FieldExtractor::isSpecialExtension(const QString &extension) const
{
    // A plain substring test: "20" is special when the list holds "201".
    return !extension.isEmpty() && m_specialExtensions.contains(extension);
}

CallLayout FieldExtractor::chooseLayout()
{
    if (!isSpecialExtension(ExtractField(QStringLiteral("ICHAT")))
        && !isSpecialExtension(ExtractField(QStringLiteral("ICHAT2"))))
        return CallLayout::Main;

    m_display->appendNote(kSeparator);
    m_display->appendNote(QStringLiteral("Özel hat kullanıldı  : ")
                          + ExtractField(QStringLiteral("ICHAT2"))
                          + QStringLiteral(" 2.Sıralama Devrede"));
    m_display->appendNote(kSeparator);
    return CallLayout::SecondLayout;
}

FieldSet FieldExtractor::fieldNames(CallLayout layout) const
{
    if (layout == CallLayout::SecondLayout) {
        return {QStringLiteral("ICHAT2"), QStringLiteral("ARANANNO2"), QStringLiteral("SURE2"),
                QStringLiteral("KONTUR2"), QStringLiteral("NOTE")};
    }
    return {m_columnMode ? QStringLiteral("ICHAT") : QString(), QStringLiteral("ARANANNO"),
            QStringLiteral("SURE"), QStringLiteral("KONTUR"), QStringLiteral("NOTE")};
}

FieldSet FieldExtractor::extractFields(CallLayout layout)
{
    const FieldSet names = fieldNames(layout);
    const auto cut = [this](const QString &name) {
        return name.isEmpty() ? QString() : ExtractField(name);
    };
    return {cut(names.extension), cut(names.dialledNumber), cut(names.duration),
            cut(names.pulses), cut(names.note)};
}

const QString &FieldExtractor::computeNetPhoneTrunk(CallLayout layout)
{
    // NETPHONEHAT is cut even when the note replaces it, so its definition rows exist for
    // the administrator to fill in.
    m_netPhoneTrunk = ExtractField(QStringLiteral("NETPHONEHAT"));
    if (m_columnMode || layout == CallLayout::SecondLayout)
        m_netPhoneTrunk = ExtractField(QStringLiteral("NOTE"));
    return m_netPhoneTrunk;
}

void FieldExtractor::EchoFieldDefinitions(int digitRows)
{
    // The stored texts as they are, not converted: a mistyped definition shows as typed.
    const auto range = [this](const QString &name) {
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
    for (int digit = 1; digit <= 9; ++digit)
        tens += QString(9, QLatin1Char(' ')) + QString::number(digit);
    m_display->append(tens);

    const QString digits = kMarker + QStringLiteral("1234567890").repeated(10);
    for (int row = 0; row < digitRows; ++row)
        m_display->append(digits);
}
