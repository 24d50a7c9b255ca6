/*
 * Keeps a screen's FORMLAR row in step with its design and with what the design mode changes.
 * Every access opens the row through a dataset filtered on FORMADI. readOrCreate writes the
 * design's values when no row exists and reads the row back. The store functions each change a few
 * columns of an existing row and post it. The mandatory and label texts are parsed and rebuilt
 * here as plain strings, and reset deletes the form's FORMDETAY and FORMLAR rows.
 */
#include "forms/FormRecord.h"

#include "data/TDDSet.h"
#include "data/TVarneloDB.h"

namespace {

// The screen's own row, read through a dataset so that writes pass the record history.
Status openRow(TDDSet &set, const QString &formName)
{
    set.eTableName = QStringLiteral("FORMLAR");
    set.eFilter = QStringLiteral("FORMADI=:FORMADI");
    set.setParam(QStringLiteral("FORMADI"), formName);
    return set.Open();
}

FormRecord fromRow(const TDDSet &set)
{
    const auto text = [&set](const char *field) {
        return set.FieldByName(QLatin1String(field)).toString();
    };
    const auto number = [&set](const char *field) {
        return set.FieldByName(QLatin1String(field)).toInt();
    };
    FormRecord r;
    r.formName = text("FORMADI");
    r.caption = text("CAPTION");
    r.windowState = number("WSTATE");
    r.maxRecords = number("MAXKAYIT");
    r.listTitle = text("LBASLIK");
    r.recordTitle = text("KBASLIK");
    r.detailTitle = text("DBASLIK");
    r.width = number("WIDTH");
    r.height = number("HEIGHT");
    // Only a stored 1 makes a part editable; an empty or any other value reads as false.
    r.listEditable = number("LGIRIS") == 1;
    r.detailEditable = number("DGIRIS") == 1;
    r.dateField = text("TARIHALANI");
    r.tabField = text("TABALAN");
    r.tabWidth = number("TABGENISLIK");
    r.tabSql = text("TABSQL");
    r.tabList = text("TABS");
    r.labels = text("ETIKETLER");
    r.mandatory = text("ZORUNLUALAN");
    r.tableName = text("ETABLENAME");
    r.filter = text("EFILTER");
    r.columns = text("ECOLUMNS");
    r.order = text("EORDER");
    return r;
}

Status writeDesign(TDDSet &set, const FormRecord &d)
{
    // The values go into a new record, and any failing column cancels it, so no half-filled row is
    // posted.
    if (Status s = set.Append(); !s)
        return s;
    // A window state other than 2 is written as 0, and an empty title takes the caption. Labels
    // and mandatory fields are not among the columns written.
    const QList<QPair<const char *, QVariant>> values {
        { "FORMADI", d.formName },
        { "CAPTION", d.caption },
        { "WSTATE", d.windowState == 2 ? 2 : 0 },
        { "MAXKAYIT", d.maxRecords },
        { "LBASLIK", d.listTitle.isEmpty() ? d.caption : d.listTitle },
        { "KBASLIK", d.recordTitle.isEmpty() ? d.caption : d.recordTitle },
        { "DBASLIK", d.detailTitle.isEmpty() ? d.caption : d.detailTitle },
        { "LGIRIS", d.listEditable ? 1 : 0 },
        { "DGIRIS", d.detailEditable ? 1 : 0 },
        { "ETABLENAME", d.tableName },
        { "EFILTER", d.filter },
        { "ECOLUMNS", d.columns },
        { "EORDER", d.order },
        { "WIDTH", d.width },
        { "HEIGHT", d.height },
        { "TARIHALANI", d.dateField },
        // A screen designed with value-group tabs keeps them.
        { "TABALAN", d.tabField },
        { "TABGENISLIK", d.tabWidth },
        { "TABSQL", d.tabSql },
        { "TABS", d.tabList },
    };
    for (const auto &[field, value] : values)
        if (Status s = set.SetFieldValue(QLatin1String(field), value); !s) {
            set.Cancel();
            return s;
        }
    // The text columns are cut to their widths by the dataset, as the row always kept
    // only the start of a long filter.
    return set.Post();
}

} // namespace

Result<FormRecord> FormRecord::readOrCreate(
    TVarneloDB &db, UserInterface *ui, const FormRecord &design)
{
    TDDSet set(&db, ui);
    if (Status s = openRow(set, design.formName); !s)
        return Result<FormRecord>::failure(s.error());
    // A missing row is written and the set reopened, so the returned record shows the row as
    // stored, cut columns included. A second empty read is a failure.
    if (set.RecordCount() == 0) {
        if (Status s = writeDesign(set, design); !s)
            return Result<FormRecord>::failure(s.error());
        set.Close();
        if (Status s = openRow(set, design.formName); !s)
            return Result<FormRecord>::failure(s.error());
        if (set.RecordCount() == 0)
            return Result<FormRecord>::failure(
                QStringLiteral("FORMLAR kaydı okunamadı: ") + design.formName);
    }
    return fromRow(set);
}

QStringList FormRecord::mandatoryFields(const QString &text)
{
    QStringList out;
    // Empty pieces and the blanks around names are dropped: " ADI, KODU,," gives ADI and KODU.
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty())
            out << piece.trimmed();
    return out;
}

QString FormRecord::mandatoryText(const QStringList &fields)
{
    QString text;
    // Every name is followed by a comma, the form mandatoryFields reads: ADI and KODU give
    // "ADI,KODU,". No fields give an empty text.
    for (const QString &f : fields)
        text += f + QLatin1Char(',');
    return text;
}

Status FormRecord::storeMandatory(
    TVarneloDB &db, UserInterface *ui, const QString &formName, const QStringList &fields)
{
    TDDSet set(&db, ui);
    if (Status s = openRow(set, formName); !s)
        return s;
    // Unlike storeLabel and storeWindow, a missing row is an error here.
    if (set.RecordCount() == 0)
        return Status::failure(QStringLiteral("FORMLAR kaydı yok: ") + formName);
    if (Status s = set.SetFieldValue(QStringLiteral("ZORUNLUALAN"), mandatoryText(fields)); !s)
        return s;
    return set.Post();
}

QList<QPair<QString, QString>> FormRecord::labelEntries(const QString &text)
{
    QList<QPair<QString, QString>> out;
    for (const QString &piece : text.split(QLatin1Char(';'))) {
        const int eq = piece.indexOf(QLatin1Char('='));
        // eq > 0 skips a piece without "=", one that starts with it, and the empty piece after the
        // last ";". The text keeps any later "=".
        if (eq > 0)
            out.append({ piece.left(eq), piece.mid(eq + 1) });
    }
    return out;
}

QString FormRecord::renamedLabel(const QString &labels, const QString &name, const QString &text)
{
    QString out;
    // Every entry with the name is dropped and the new one goes last: renaming Label1 to Soyad in
    // "Label1=Ad;Label9=X;" gives "Label9=X;Label1=Soyad;". Pieces without "=" are lost.
    for (const auto &[label, caption] : labelEntries(labels))
        if (label != name)
            out += label + QLatin1Char('=') + caption + QLatin1Char(';');
    return out + name + QLatin1Char('=') + text + QLatin1Char(';');
}

Status FormRecord::storeLabel(TVarneloDB &db, UserInterface *ui, const QString &formName,
    const QString &name, const QString &text)
{
    TDDSet set(&db, ui);
    if (Status s = openRow(set, formName); !s)
        return s;
    if (set.RecordCount() == 0)
        return {};
    const QString labels = renamedLabel(set.FieldByName(QStringLiteral("ETIKETLER")).toString(),
        name, text);
    // A text over 255 characters is refused before any column changes.
    if (labels.size() > 255)
        return Status::failure(QStringLiteral("Etiket metinleri 255 karakteri aşıyor"));
    if (Status s = set.SetFieldValue(QStringLiteral("ETIKETLER"), labels); !s)
        return s;
    return set.Post();
}

Status FormRecord::storeWindow(TVarneloDB &db, UserInterface *ui, const QString &formName,
    bool maximized, int width, int height)
{
    TDDSet set(&db, ui);
    if (Status s = openRow(set, formName); !s)
        return s;
    if (set.RecordCount() == 0)
        return {};
    QList<QPair<const char *, QVariant>> values { { "WSTATE", maximized ? 2 : 1 } };
    // A maximized window leaves the stored width and height as they were.
    if (!maximized)
        values << QPair<const char *, QVariant> { "WIDTH", width }
               << QPair<const char *, QVariant> { "HEIGHT", height };
    for (const auto &[field, value] : values)
        if (Status s = set.SetFieldValue(QLatin1String(field), value); !s) {
            set.Cancel();
            return s;
        }
    return set.Post();
}

Status FormRecord::reset(TVarneloDB &db, UserInterface *ui, const QString &formName)
{
    // The form's FORMDETAY rows go first, then its own FORMLAR row.
    for (const char *table : { "FORMDETAY", "FORMLAR" }) {
        TDDSet set(&db, ui);
        set.eTableName = QLatin1String(table);
        set.eFilter = QStringLiteral("FORMADI=:FORMADI");
        set.setParam(QStringLiteral("FORMADI"), formName);
        if (Status s = set.Open(); !s)
            return s;
        // Deleting repeats until the filtered set is empty; the first failure stops the loop and
        // is returned.
        while (set.RecordCount() > 0)
            if (Status s = set.Delete(); !s)
                return s;
    }
    return {};
}
