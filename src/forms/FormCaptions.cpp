#include "forms/FormCaptions.h"

#include "data/ShippedTranslations.h"
#include "data/TVarneloDB.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QStringList kLanguages { "ENGLISH", "GERMAN", "RUSSIAN" };

Status failure(const QSqlQuery &q)
{
    return Status::failure(q.lastError().text());
}

} // namespace

int FormCaptions::languageId(const QString &language)
{
    return int(kLanguages.indexOf(language.trimmed().toUpper())) + 1;
}

QString FormCaptions::languageName(int id)
{
    return id >= 1 && id <= kLanguages.size() ? kLanguages.at(id - 1) : QStringLiteral("TURKISH");
}

Result<QHash<QString, QString>> FormCaptions::captions(TVarneloDB &db, const QString &formName,
    const QList<Component> &components, int languageId)
{
    QHash<QString, QString> out;
    for (const Component &c : components)
        out.insert(c.name, c.caption);
    if (Status s = db.open(); !s)
        return Result<QHash<QString, QString>>::failure(s.error());
    const QString column = languageId >= 1 && languageId <= 5
        ? QStringLiteral("LANG%1").arg(languageId)
        : QStringLiteral("CAPTION");
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("SELECT COMPNAME, %1 FROM LANGCAPT WHERE FORMNAME=?").arg(column));
    q.addBindValue(formName);
    if (!q.exec())
        return Result<QHash<QString, QString>>::failure(q.lastError().text());
    QHash<QString, QString> stored;
    while (q.next())
        stored.insert(q.value(0).toString(), q.value(1).toString());
    const ShippedTranslations &shipped = ShippedTranslations::of(languageName(languageId));
    for (const Component &c : components) {
        const QString own = stored.value(c.name);
        if (!own.isEmpty())
            out[c.name] = own;
        else if (languageId > 0 && !shipped.findCaption(c.caption).isEmpty())
            out[c.name] = shipped.findCaption(c.caption);
    }
    return out;
}

Result<int> FormCaptions::buildTable(
    TVarneloDB &db, const QString &formName, const QList<Component> &components)
{
    if (Status s = db.open(); !s)
        return Result<int>::failure(s.error());
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM LANGCAPT WHERE FORMNAME=?"));
    q.addBindValue(formName);
    if (!q.exec() || !q.next())
        return Result<int>::failure(q.lastError().text());
    if (q.value(0).toInt() > 0)
        return 0;
    q.finish();
    QSqlDatabase sql = db.database();
    sql.transaction();
    int written = 0;
    for (const Component &c : components) {
        if (c.name.isEmpty() || c.caption.isEmpty())
            continue;
        QSqlQuery insert(sql);
        insert.prepare(QStringLiteral(
            "INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION,LANG1,LANG2,LANG3) VALUES (?,?,?,?,?,?)"));
        insert.addBindValue(formName.left(255));
        insert.addBindValue(c.name.left(50));
        insert.addBindValue(c.caption.left(50));
        // The shipped translations are written in, for the translator to see and change.
        for (int id = 1; id <= 3; ++id)
            insert.addBindValue(
                ShippedTranslations::of(languageName(id)).findCaption(c.caption).left(50));
        if (!insert.exec()) {
            const Status s = failure(insert);
            sql.rollback();
            return Result<int>::failure(s.error());
        }
        ++written;
    }
    if (!sql.commit())
        return Result<int>::failure(sql.lastError().text());
    return written;
}

Status FormCaptions::spread(TVarneloDB &db, const QString &caption, const QStringList &languages)
{
    if (Status s = db.open(); !s)
        return s;
    for (int i = 0; i < languages.size() && i < 5; ++i) {
        if (languages.at(i).isEmpty())
            continue;
        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("UPDATE LANGCAPT SET LANG%1=? WHERE CAPTION=?").arg(i + 1));
        q.addBindValue(languages.at(i));
        q.addBindValue(caption);
        if (!q.exec())
            return failure(q);
    }
    return {};
}
