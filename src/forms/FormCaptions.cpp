/*
 * Reads and fills the LANGCAPT rows that give a screen's component captions per language. A
 * language name maps to a number from 1 to 3 and back. captions reads that number's column for the
 * form and falls back to the shipped translations. buildTable seeds a form's rows once inside one
 * transaction, and spread copies one row's translations to every row that shares its caption.
 */
#include "forms/FormCaptions.h"

#include "data/ShippedTranslations.h"
#include "data/TVarneloDB.h"

#include "data/Transaction.h"

namespace {

const QStringList kLanguages { "ENGLISH", "GERMAN", "RUSSIAN" };

} // namespace

int FormCaptions::languageId(const QString &language)
{
    // indexOf gives -1 for an unknown name, which maps to 0; " german " becomes GERMAN, which is
    // 2.
    return int(kLanguages.indexOf(language.trimmed().toUpper())) + 1;
}

QString FormCaptions::languageName(int id)
{
    // Ids outside 1 to 3, 0 among them, name the shipped Turkish set.
    return id >= 1 && id <= kLanguages.size() ? kLanguages.at(id - 1) : QStringLiteral("TURKISH");
}

Result<QHash<QString, QString>> FormCaptions::captions(TVarneloDB &db, const QString &formName,
    const QList<Component> &components, int languageId)
{
    // Every component starts with its designed caption, which stays when neither the row nor the
    // shipped set gives another.
    QHash<QString, QString> out;
    for (const Component &c : components)
        out.insert(c.name, c.caption);
    if (Status s = db.open(); !s)
        return Result<QHash<QString, QString>>::failure(s.error());
    // Ids 4 and 5 read LANG4 and LANG5, though no language name maps to them; 0 reads the row's
    // CAPTION.
    const QString column = languageId >= 1 && languageId <= 5
        ? QStringLiteral("LANG%1").arg(languageId)
        : QStringLiteral("CAPTION");
    Result<SqlCursor> q = db.run(
        QStringLiteral("SELECT COMPNAME, %1 FROM LANGCAPT WHERE FORMNAME=?").arg(column),
        {formName});
    if (!q)
        return Result<QHash<QString, QString>>::failure(q.error(), q.kind());
    QHash<QString, QString> stored;
    while (q.value().next())
        stored.insert(q->value(0).toString(), q->value(1).toString());
    const ShippedTranslations &shipped = ShippedTranslations::of(languageName(languageId));
    for (const Component &c : components) {
        const QString own = stored.value(c.name);
        // A filled row column wins. A shipped text is used only for an id above 0, and only when
        // the row gives none.
        if (!own.isEmpty())
            out[c.name] = own;
        else if (const QString found = shipped.findCaption(c.caption, formName);
                 languageId > 0 && !found.isEmpty())
            out[c.name] = found;
    }
    return out;
}

Result<int> FormCaptions::buildTable(
    TVarneloDB &db, const QString &formName, const QList<Component> &components)
{
    if (Status s = db.open(); !s)
        return Result<int>::failure(s.error());
    Result<SqlCursor> q =
        db.run(QStringLiteral("SELECT COUNT(*) FROM LANGCAPT WHERE FORMNAME=?"), {formName});
    if (!q)
        return Result<int>::failure(q.error(), q.kind());
    if (!q.value().next())
        return Result<int>::failure(q->failure().error(), q->failure().kind());
    // A form that already has any row is left as it is and reports 0 written.
    if (q->value(0).toInt() > 0)
        return 0;
    q.value().finish();
    Transaction write(db);
    if (!write.begun())
        return Result<int>::failure(write.error(), write.kind());
    int written = 0;
    for (const Component &c : components) {
        // Components without a name or a caption get no row and are not counted.
        if (c.name.isEmpty() || c.caption.isEmpty())
            continue;
        // The form name is cut to 255 characters and every other value to 50.
        QVariantList values{formName.left(255), c.name.left(50), c.caption.left(50)};
        // The shipped translations are written in, for the translator to see and change.
        for (int id = 1; id <= 3; ++id)
            values << ShippedTranslations::of(languageName(id)).findCaption(c.caption, formName).left(50);
        const Result<SqlCursor> insert =
            db.run(QStringLiteral("INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION,LANG1,LANG2,"
                                  "LANG3) VALUES (?,?,?,?,?,?)"),
                   values);
        if (!insert)
            return Result<int>::failure(insert.error(), insert.kind());
        ++written;
    }
    if (Status s = write.commit(); !s)
        return Result<int>::failure(s.error(), s.kind());
    return written;
}

Status FormCaptions::spread(TVarneloDB &db, const QString &caption, const QStringList &languages)
{
    if (Status s = db.open(); !s)
        return s;
    // Entry i fills LANG(i+1), for at most five entries. An empty entry is skipped, so it does not
    // blank a translation already kept.
    for (int i = 0; i < languages.size() && i < 5; ++i) {
        if (languages.at(i).isEmpty())
            continue;
        const Result<SqlCursor> q = db.run(
            QStringLiteral("UPDATE LANGCAPT SET LANG%1=? WHERE CAPTION=?").arg(i + 1),
            {languages.at(i), caption});
        if (!q)
            return Status::of(q);
    }
    return {};
}
