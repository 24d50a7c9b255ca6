/*
 * Creates a database holding the whole schema. For PostgreSQL it refuses a database that already
 * has any of the schema's tables, then writes into it. For SQLite it makes an owner-only temporary
 * file beside the target, writes the schema there through a fresh connection, and renames it into
 * place only on success.
 */
#include "data/NewDatabase.h"

#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

static Status writeSchema(const ConnectionSettings &settings)
{
    // Each call uses a new connection name, so an existing connection is never reused.
    TVarneloDB db(QStringLiteral("newdb_") + QUuid::createUuid().toString(QUuid::Id128));
    db.BuildConnectionString(settings);
    if (Status s = db.open(); !s)
        return s;
    QSqlDatabase sql = db.database();
    // Any one schema table already present is enough to refuse, and the message names all of them
    // that were found.
    if (settings.engine == Dialect::Engine::Postgres) {
        QStringList ours;
        for (const TableDef &t : Schema::tables())
            if (db.dialect().tableExists(sql, t.name))
                ours << t.name;
        if (!ours.isEmpty())
            return Status::failure(
                QStringLiteral("Veritabanı boş değil, tabloları zaten var: ")
                + ours.join(QStringLiteral(", ")));
    }
    return Schema::create(sql, db.dialect());
}

Status createNewDatabase(const ConnectionSettings &settings)
{
    if (settings.engine == Dialect::Engine::Postgres)
        return writeSchema(settings);

    const QFileInfo target(settings.filePath);
    // An existing file is refused, never overwritten.
    if (target.exists())
        return Status::failure(QStringLiteral("Dosya zaten var, üzerine yazılmadı: ")
                               + target.absoluteFilePath());
    if (!QDir().mkpath(target.absolutePath()))
        return Status::failure(QStringLiteral("Klasör yaratılamadı: ") + target.absolutePath());
    const QString temp = target.absoluteFilePath() + QStringLiteral(".yeni");
    // A leftover from an earlier failed attempt is removed first.
    QFile::remove(temp);
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly))
            return Status::failure(QStringLiteral("Dosya yaratılamadı: %1 (%2)")
                                       .arg(target.absoluteFilePath(), f.errorString()));
        // It will hold the users' password hashes: readable by its owner only, as
        // Database.ini is, before anything is written into it.
        if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            f.remove();
            return Status::failure(QStringLiteral("Dosya yaratılamadı: %1 (%2)")
                                       .arg(target.absoluteFilePath(), f.errorString()));
        }
    }
    ConnectionSettings tempSettings = settings;
    tempSettings.filePath = temp;
    tempSettings.newFile = true;
    Status s = writeSchema(tempSettings);
    // The rename only happens on success. QFile::rename does not replace a file that exists, so a
    // target that appeared meanwhile makes this fail.
    if (s && !QFile::rename(temp, target.absoluteFilePath()))
        s = Status::failure(QStringLiteral("Dosya yaratılamadı: ") + target.absoluteFilePath());
    // Both files are removed whatever the outcome; after a successful rename the temporary name no
    // longer exists. The "-journal" file is SQLite's rollback journal for the temporary file.
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    return s;
}
