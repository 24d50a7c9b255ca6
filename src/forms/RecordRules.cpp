/*
 * Works on a dataset's records through its cursor. deleteRows and cloneCurrent move to or start
 * records and write through them, so the set's current record changes as they run. checkMandatory
 * and firstFieldValue only read the current record.
 */
#include "forms/RecordRules.h"

#include "data/TDDSet.h"

#include <algorithm>

namespace RecordRules {

QString deleteQuestion(int count)
{
    return QString::number(count)
        + QStringLiteral(" Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
}

Status deleteRows(TDDSet &set, QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // Sorting highest first puts repeats side by side, which std::unique needs: [2, 5, 2] becomes
    // [5, 2], so row 2 is deleted once.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        // A row out of range is skipped, not refused, and the count is read again after each
        // delete.
        if (row < 0 || row >= set.RecordCount())
            continue;
        if (Status s = set.MoveTo(row); !s)
            return s;
        if (Status s = set.Delete(); !s)
            return s;
    }
    return {};
}

Status cloneCurrent(TDDSet &set, FirstIdField firstId, bool insertHere)
{
    const QList<TDDField> fields = set.Fields();
    // The values are taken from the current record before the new record is started.
    QVariantList values;
    for (const TDDField &f : fields)
        values << set.FieldByName(f.name);
    if (Status s = insertHere ? set.Insert() : set.Append(); !s)
        return s;
    for (int i = 0; i < fields.size() && i < 256; ++i) {
        const TDDField &f = fields.at(i);
        const QString upper = f.name.toUpper();
        // Example: with Skip, a first field "KAYITID" is left to the new record's defaults; with
        // Copy it is copied like the rest.
        if (!f.inTable || values.at(i).isNull() || upper == QLatin1String("ID")
            || upper.contains(QLatin1String("OTOID")) || f.type == ColumnType::Identity
            || (firstId == FirstIdField::Skip && i == 0 && upper.contains(QLatin1String("ID"))))
            continue;
        if (Status s = set.SetFieldValue(f.name, values.at(i)); !s)
            return s;
    }
    return {};
}

Status checkMandatory(const TDDSet &set, const QList<std::pair<QString, QString>> &fields)
{
    for (const auto &[field, name] : fields) {
        if (set.FieldIndex(field) < 0)
            continue;
        const QVariant v = set.FieldByName(field);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            return Status::failure(name + QStringLiteral(" Alanı Doldurulması Zorunludur\r")
                + QStringLiteral("Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
    }
    return {};
}

QString firstFieldValue(const TDDSet &set)
{
    if (!set.Active() || set.RecordCount() == 0 || set.Fields().isEmpty())
        return {};
    return set.FieldByName(set.Fields().first().name).toString();
}

} // namespace RecordRules
