/*
 * Moves one designed form control between a DesignedControl value and its FORMDETAY row, and
 * reads, writes or deletes a form's rows through a TDDSet. openRows selects a form's rows, or one
 * control's rows, with bound parameters in tab order. read maps each row with fromRow. write opens
 * the control's row, appends or edits it, fills it with toRow and posts it. remove deletes every
 * matching row.
 */
#include "forms/DesignedControl.h"

#include "data/Schema.h"
#include "data/TDDSet.h"

namespace {

// The form's rows, or one control's: the name is always bound, never spliced in.
Status openRows(TDDSet &set, const QString &formName, const QString &objectName = {})
{
    set.eTableName = QStringLiteral("FORMDETAY");
    set.eFilter = QStringLiteral("FORMADI=:FORMADI");
    set.setParam(QStringLiteral("FORMADI"), formName);
    // A null name, the default, selects the whole form; an empty but non-null name still adds the
    // OBJEADI test.
    if (!objectName.isNull()) {
        set.eFilter += QStringLiteral(" AND OBJEADI=:OBJEADI");
        set.setParam(QStringLiteral("OBJEADI"), objectName);
    }
    // SIRALAMA is the tab order, and FORMDETAYID breaks ties so that equal tab orders keep a fixed
    // order.
    set.eOrder = QStringLiteral("SIRALAMA,FORMDETAYID");
    return set.Open();
}

} // namespace

DesignedControl DesignedControl::fromRow(const TDDSet &set)
{
    const auto text = [&set](const char *field) {
        return set.FieldByName(QLatin1String(field)).toString();
    };
    const auto number = [&set](const char *field) {
        return set.FieldByName(QLatin1String(field)).toInt();
    };
    DesignedControl c;
    c.objectName = text("OBJEADI");
    c.className = text("CLASSNAME");
    c.parentName = text("PARENT");
    c.dataSource = text("TABLOADI");
    c.field = text("ALANADI");
    c.fieldType = text("ALANTIPI");
    c.fieldSize = number("ALANUZUNLUK");
    c.fieldLabel = text("ALANETIKETI");
    c.top = number("UST");
    c.left = number("SOL");
    c.height = number("YUKSEKLIK");
    c.width = number("GENISLIK");
    const QVariant shown = set.FieldByName(QStringLiteral("GORUNUR"));
    // A row with no GORUNUR value counts as visible; only a stored 0 hides the control.
    c.visible = shown.isNull() || shown.toInt() != 0;
    c.tabOrder = number("SIRALAMA");
    c.items = text("SECIMLISTESI");
    c.listSql = text("LTABLOSQL");
    c.listFields = text("LLISTEALANI");
    c.keyFields = text("LKEYALANI");
    c.listSource = text("LVERIKAYNAGI");
    return c;
}

Status DesignedControl::toRow(TDDSet &set, const QString &formName) const
{
    const QList<QPair<const char *, QVariant>> values {
        { "FORMADI", formName },
        { "OBJEADI", objectName },
        { "CLASSNAME", className },
        { "PARENT", parentName },
        { "TABLOADI", dataSource },
        { "ALANADI", field },
        { "ALANTIPI", fieldType },
        { "ALANUZUNLUK", fieldSize },
        { "ALANETIKETI", fieldLabel },
        { "UST", top },
        { "SOL", left },
        { "YUKSEKLIK", height },
        { "GENISLIK", width },
        { "GORUNUR", visible ? 1 : 0 },
        { "SIRALAMA", tabOrder },
        { "SECIMLISTESI", items },
        { "LTABLOSQL", listSql },
        { "LLISTEALANI", listFields },
        { "LKEYALANI", keyFields },
        { "LVERIKAYNAGI", listSource },
    };
    // A text cut to its column's width would be a different statement or list at the next
    // opening: too long a value is refused instead, naming the control and the column.
    const TableDef *table = Schema::table(QStringLiteral("FORMDETAY"));
    // Every value is checked before any field is set, so a refusal leaves the row untouched. A
    // 41-character LTABLOSQL for a 40-wide text column gives "<name>: LTABLOSQL en çok 40 karakter
    // olabilir". Without a FORMDETAY definition nothing is checked.
    for (const auto &[column, value] : values) {
        const ColumnDef *def = table ? table->column(QLatin1String(column)) : nullptr;
        if (def && def->type == ColumnType::Text && def->width > 0
            && value.typeId() == QMetaType::QString && value.toString().size() > def->width)
            return Status::failure(QStringLiteral("%1: %2 en çok %3 karakter olabilir")
                                       .arg(objectName, QLatin1String(column))
                                       .arg(def->width));
    }
    for (const auto &[column, value] : values)
        if (Status s = set.SetFieldValue(QLatin1String(column), value); !s)
            return s;
    return {};
}

Result<QList<DesignedControl>> DesignedControl::read(
    TVarneloDB &db, UserInterface *ui, const QString &formName)
{
    TDDSet set(&db, ui);
    if (Status s = openRows(set, formName); !s)
        return Result<QList<DesignedControl>>::failure(s.error());
    QList<DesignedControl> out;
    // Rows are visited by position with MoveTo, which keeps the order openRows asked for.
    for (int r = 0; r < set.RecordCount(); ++r) {
        set.MoveTo(r);
        out << fromRow(set);
    }
    return out;
}

Status DesignedControl::write(
    TVarneloDB &db, UserInterface *ui, const QString &formName, const DesignedControl &control)
{
    if (control.objectName.isEmpty())
        return Status::failure(QStringLiteral("Adı olmayan bileşen kaydedilemez"));
    // Through the dataset, so that the key is numbered and the history row written.
    TDDSet set(&db, ui);
    if (Status s = openRows(set, formName, control.objectName); !s)
        return s;
    // With no row yet the control is appended; otherwise the dataset's current row is edited.
    if (Status s = set.RecordCount() == 0 ? set.Append() : set.Edit(); !s)
        return s;
    if (Status s = control.toRow(set, formName); !s) {
        // Cancel drops the half-filled append or edit, so the dataset is not left in edit state.
        set.Cancel();
        return s;
    }
    return set.Post();
}

Status DesignedControl::remove(
    TVarneloDB &db, UserInterface *ui, const QString &formName, const QString &objectName)
{
    TDDSet set(&db, ui);
    if (Status s = openRows(set, formName, objectName); !s)
        return s;
    // Deleting until none remain removes every duplicate row for one name; the first Delete that
    // fails stops the loop and returns its status.
    while (set.RecordCount() > 0)
        if (Status s = set.Delete(); !s)
            return s;
    return {};
}
