/*
 * Builds, prints and parses the records of the hotel interface, and cuts an incoming byte stream
 * into them. Values lose the separator and framing bytes when they are added, so text() yields
 * exactly one field per separator. PmsRecordReader keeps the unfinished record and the count of
 * dropped bytes between calls of feed. A record that is split across reads is therefore completed
 * by a later call.
 */
#include "pms/PmsRecord.h"

namespace {

// The unwanted bytes are removed, not escaped: a value "A|B" goes out as "AB".
QString clean(const QString &value)
{
    QString out = value;
    out.remove(QLatin1Char('|'));
    out.remove(QLatin1Char(PmsRecord::kStx));
    out.remove(QLatin1Char(PmsRecord::kEtx));
    return out;
}

bool isTypeLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

PmsRecord &PmsRecord::add(const QString &id, const QString &value)
{
    fields.append({id, clean(value)});
    return *this;
}

PmsRecord &PmsRecord::stamp(const QDateTime &at)
{
    // The stamp adds two fields in this order, DA and then TI, after any fields that are already
    // there.
    add(QStringLiteral("DA"), at.date().toString(QStringLiteral("yyMMdd")));
    return add(QStringLiteral("TI"), at.time().toString(QStringLiteral("HHmmss")));
}

QString PmsRecord::value(const QString &id) const
{
    // When an id repeats, the first occurrence wins.
    for (const auto &[fieldId, fieldValue] : fields)
        if (fieldId == id)
            return fieldValue;
    return QString();
}

bool PmsRecord::has(const QString &id) const
{
    for (const auto &field : fields)
        if (field.first == id)
            return true;
    return false;
}

QString PmsRecord::text() const
{
    // Every field, the last one included, is followed by a separator, so a record with no fields
    // prints as "TY|".
    QString out = type + QLatin1Char('|');
    for (const auto &[id, value] : fields)
        out += id + value + QLatin1Char('|');
    return out;
}

QByteArray PmsRecord::frame() const
{
    return kStx + text().toUtf8() + kEtx;
}

std::optional<PmsRecord> PmsRecord::parse(const QString &text)
{
    // The type letters must be uppercase ASCII letters or digits. A text of exactly two such
    // characters is a record with no fields.
    if (text.size() < 2 || !isTypeLetter(text.at(0)) || !isTypeLetter(text.at(1)))
        return std::nullopt;
    if (text.size() > 2 && text.at(2) != QLatin1Char('|'))
        return std::nullopt;
    PmsRecord record(text.left(2));
    // On a two-character text, mid(3) is empty and splits into one empty piece. The trailing
    // separator also leaves an empty last piece, and the size check drops both.
    const QStringList pieces = text.mid(3).split(QLatin1Char('|'));
    for (const QString &piece : pieces)
        if (piece.size() >= 2)
            record.fields.append({piece.left(2), piece.mid(2)});
    return record;
}

QList<PmsRecord> PmsRecordReader::feed(const QByteArray &bytes)
{
    QList<PmsRecord> out;
    for (const char b : bytes) {
        if (b == PmsRecord::kStx) {
            // An STX inside a record drops the unfinished bytes and their own opening STX.
            if (m_inRecord)
                m_dropped += m_record.size() + 1;
            m_record.clear();
            m_inRecord = true;
        } else if (!m_inRecord) {
            ++m_dropped;
        } else if (b == PmsRecord::kEtx) {
            m_inRecord = false;
            // A body that fails to parse is counted with both its STX and its ETX.
            if (std::optional<PmsRecord> r = PmsRecord::parse(QString::fromUtf8(m_record)))
                out.append(std::move(*r));
            else
                m_dropped += m_record.size() + 2;
            m_record.clear();
        } else if (m_record.size() >= kMaxRecord) {
            m_dropped += m_record.size() + 2;
            m_record.clear();
            m_inRecord = false;
        } else {
            m_record.append(b);
        }
    }
    return out;
}

// m_dropped is not cleared, so dropped() keeps counting across resets.
void PmsRecordReader::reset()
{
    m_record.clear();
    m_inRecord = false;
}
