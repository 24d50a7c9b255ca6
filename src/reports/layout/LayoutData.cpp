/*
 * Holds report records in memory for the layout pass. readAll copies every record of a row source
 * and settles each field's type, and the constructor fills in types still unknown from the first
 * non-null value. LayoutData looks datasets up by name in any letter case and picks the detail
 * records that match a master record's key fields.
 */
#include "reports/layout/LayoutData.h"

#include "reports/ReportRows.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace {

using FieldType = LayoutDataset::FieldType;

// Maps a value's Qt type to the coarse field type; booleans count as whole numbers, and anything
// unlisted, strings included, counts as text.
FieldType typeOfValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return FieldType::Integer;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return FieldType::DateTime;
    default: return FieldType::Text;
    }
}

} // namespace

LayoutDataset::LayoutDataset(QStringList fields, QList<QVariantList> records, QList<FieldType> types)
    : m_fields(std::move(fields)), m_records(std::move(records)), m_types(std::move(types))
{
    // Missing types are padded as Text, and only Text fields are examined again, so a type the
    // caller supplied is kept.
    m_types.resize(m_fields.size(), FieldType::Text);
    for (int f = 0; f < m_fields.size(); ++f) {
        if (m_types[f] != FieldType::Text)
            continue;
        for (const QVariantList &r : m_records) {
            const QVariant v = r.value(f);
            if (v.isNull())
                continue;
            m_types[f] = typeOfValue(v);
            break;
        }
    }
}

LayoutDataset LayoutDataset::readAll(ReportRows &rows)
{
    QStringList fields;
    const int n = rows.fieldCount();
    for (int i = 0; i < n; ++i)
        fields << rows.fieldName(i);
    QList<QVariantList> records;
    // Every field starts as Text and leaves it on its first non-null value; an Integer field is
    // widened to Float once a later value is floating-point, so a column of 1, 2, 2.5 ends as
    // Float.
    QList<FieldType> types(n, FieldType::Text);
    auto take = [&] {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = rows.value(i);
            if (types[i] == FieldType::Text && !v.isNull()) {
                types[i] = typeOfValue(v);
                // A numeric column of the server whose first value came as text.
                if (types[i] == FieldType::Text && rows.isNumeric(i))
                    types[i] = FieldType::Float;
            } else if (types[i] == FieldType::Integer && typeOfValue(v) == FieldType::Float) {
                types[i] = FieldType::Float;
            }
            r << v;
        }
        records << r;
    };
    // The record the source already stands on is taken first, then each following one, so that
    // record is not skipped.
    if (rows.onRecord())
        take();
    while (rows.next())
        take();
    return LayoutDataset(fields, records, types);
}

int LayoutDataset::indexOf(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant LayoutDataset::value(int record, int field) const
{
    // Out-of-range records and fields give a null QVariant, and so does the index -1 of an unknown
    // field name.
    if (record < 0 || record >= m_records.size())
        return {};
    return m_records[record].value(field);
}

QVariant LayoutDataset::value(int record, const QString &field) const
{
    return value(record, indexOf(field));
}

LayoutDataset::FieldType LayoutDataset::type(int field) const
{
    return m_types.value(field, FieldType::Text);
}

bool LayoutDataset::isNumeric(int field) const
{
    const FieldType t = type(field);
    return t == FieldType::Integer || t == FieldType::Float;
}

void LayoutData::bind(const QString &name, std::shared_ptr<LayoutDataset> dataset)
{
    // A null dataset unbinds the name instead of storing null.
    if (dataset)
        m_sets.insert(name.toLower(), std::move(dataset));
    else
        m_sets.remove(name.toLower());
}

std::shared_ptr<LayoutDataset> LayoutData::find(const QString &name) const
{
    return m_sets.value(name.toLower());
}

QList<int> LayoutData::detailRecords(const QString &detail, int masterRecord) const
{
    QList<int> out;
    const auto d = find(detail);
    if (!d)
        return out;
    // With no master name, a master that is not bound, or no key fields, every detail record
    // matches; keys pair up by position, extras on the longer list are ignored, and values are
    // compared as text.
    const auto m = d->master.isEmpty() ? nullptr : find(d->master);
    const qsizetype keys = std::min(d->masterFields.size(), d->detailFields.size());
    for (int r = 0; r < d->count(); ++r) {
        bool match = true;
        for (qsizetype k = 0; m && k < keys && match; ++k)
            match = d->value(r, d->detailFields[k]).toString()
                == m->value(masterRecord, d->masterFields[k]).toString();
        if (match)
            out << r;
    }
    return out;
}
