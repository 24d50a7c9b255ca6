#include "data/SchemaUpgrade.h"

#include "data/ParamStore.h"
#include "data/ProgressScope.h"
#include "data/Schema.h"
#include "data/TVarneloDB.h"
#include "data/UserInterface.h"


#include <iterator>

SchemaUpgrade::SchemaUpgrade(TVarneloDB &db, ParamStore &params, UserInterface *ui)
    : m_db(db), m_params(params), m_ui(ui)
{
    m_showErrors = m_params.ReadStationParam("Database Islemleri", "Teknik Hata Mesajlarini Uyar",
                                             "0")
                   == QLatin1String("1");
}

bool SchemaUpgrade::exec(const QString &sql)
{
    // The statements are composed with the dialect already.
    const Result<SqlCursor> done = m_db.run(sql, QVariantList(), {false, true, true});
    if (done)
        return true;
    // Upgrade errors are shown only where the workstation asks for technical messages.
    if (m_showErrors && m_ui)
        m_ui->showError(done.error() + QStringLiteral("\n") + sql);
    return false;
}

void SchemaUpgrade::EnsureTable(const QString &table)
{
    const QString key = table + QStringLiteral(" Olusturuldu");
    if (m_params.ReadParam("Guncelleme YeniTablolar", key, "0") != QLatin1String("0"))
        return;
    const TableDef *def = Schema::table(table);
    if (!def)
        return;
    const Dialect &d = m_db.dialect();
    bool ok = true;
    if (!d.tableExists(m_db.database(), def->name)) {
        ok = exec(d.createTableSql(*def));
        for (const QString &sql : d.createIndexSql(*def))
            ok = ok && exec(sql);
    }
    if (ok)
        m_params.WriteParam("Guncelleme YeniTablolar", key, "1");
}

void SchemaUpgrade::EnsureColumn(const QString &table, const QString &column)
{
    const QString key = table + QLatin1Char(' ') + column + QStringLiteral(" Eklendi");
    if (m_params.ReadParam("Guncelleme YeniAlanlar", key, "0") != QLatin1String("0"))
        return;
    const TableDef *def = Schema::table(table);
    const ColumnDef *col = def ? def->column(column) : nullptr;
    if (!col)
        return;
    const Dialect &d = m_db.dialect();
    bool ok = true;
    if (!d.columnNames(m_db.database(), def->name).contains(column, Qt::CaseInsensitive))
        ok = exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                      .arg(d.quoteIdentifier(def->name), d.columnSql(*col, false)));
    if (ok)
        m_params.WriteParam("Guncelleme YeniAlanlar", key, "1");
}

void SchemaUpgrade::EnsureIndex(const QString &table, const QString &index)
{
    const QString key = index + QStringLiteral(" Eklendi");
    if (m_params.ReadParam("Guncelleme YeniIndeksler", key, "0") != QLatin1String("0"))
        return;
    const TableDef *def = Schema::table(table);
    if (!def)
        return;
    TableDef only = *def;
    only.indexes.clear();
    for (const IndexDef &idx : def->indexes)
        if (idx.name.compare(index, Qt::CaseInsensitive) == 0)
            only.indexes << idx;
    if (only.indexes.isEmpty())
        return;
    // IF NOT EXISTS: a database made with the index, or another workstation's start that
    // made it first, is left as it is.
    bool ok = true;
    for (QString sql : m_db.dialect().createIndexSql(only))
        ok = ok && exec(sql.replace(QStringLiteral("CREATE INDEX "),
                                    QStringLiteral("CREATE INDEX IF NOT EXISTS ")));
    // The index it takes the place of serves nothing more and would slow every insert.
    const QString replaced = only.indexes.constFirst().replaces;
    if (ok && !replaced.isEmpty())
        ok = exec(QStringLiteral("DROP INDEX IF EXISTS ")
                  + m_db.dialect().quoteIdentifier(replaced));
    if (ok)
        m_params.WriteParam("Guncelleme YeniIndeksler", key, "1");
}

void SchemaUpgrade::run()
{
    // Searches by an extension or a dialled number's start find a list's page of calls
    // from the index alone instead of reading every matching call.
    for (const char *table : {"SANTRAL", "SANTARV"})
        for (const char *index : {"_ICHAT_NO", "_ARANANNO_NO"})
            EnsureIndex(table, QStringLiteral("IX_") + table + index);
    if (m_params.ReadParam("Guncelleme", "ERISIM Tablosu 1Yaratildi", "0") != QLatin1String("0"))
        return;
    static const char *const columns[] = {"OTELADI", "UNVAN", "ADRES", "VD",  "VDNO",
                                          "TEL",     "FAX",   "CEP",   "YETKILI", "KISISAYI"};
    // Each step is marked done on its own, so the upgrade is not stopped half-way: it shows
    // how far it is and offers no cancel.
    ProgressScope progress(m_ui, QStringLiteral("Veritabanı güncelleniyor"),
                           3 + qint64(std::size(columns)), false);
    EnsureTable("ERISIM");
    progress.step();
    EnsureTable("OTEL");
    progress.step();
    for (const char *c : columns) {
        EnsureColumn("OTEL", QString::fromLatin1(c));
        progress.step();
    }
    EnsureColumn("USER", "USERID");
    progress.step();
    m_params.WriteParam("Guncelleme", "ERISIM Tablosu 1Yaratildi", "1");
}
