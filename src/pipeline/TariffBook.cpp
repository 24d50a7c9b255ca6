/*
 * Keeps an in-memory copy of the destination tariff and rebuilds it only when its tables change.
 * refresh() makes sure the tariff tables and the call rows' class and cost columns exist. Once a
 * tariff is loaded, it then asks summary() at most once per interval for one row of counts, key
 * ranges and weighted sums over the columns pricing reads. Only a summary that differs from the
 * one last loaded triggers load(), which reads five tables in turn into a DestinationTariff. A
 * failed summary or load leaves the earlier tariff and summary in place.
 */
#include "pipeline/TariffBook.h"

#include "data/SchemaUpgrade.h"
#include "data/TVarneloDB.h"

#include <QStringList>

#include <functional>

namespace {

// A NULL gives an invalid date, which holidays skip and a tariff row keeps as its validity bound.
QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    // SQLite keeps days as 'YYYY-MM-DD' text, the server as dates.
    const QDate d = v.toDate();
    // Only the first ten characters are parsed, so a text with a time after the day still yields
    // the day.
    return d.isValid() ? d : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QTime timeOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QTime t = v.toTime();
    // The same fallback as for days: only the first eight characters, hours to seconds, are
    // parsed, so a trailing fraction is ignored.
    return t.isValid() ? t : QTime::fromString(v.toString().left(8), Qt::ISODate);
}

// Hands each row to take in order. A failure to run and a failure met while stepping through the
// rows both come back as a failure with the same prefix, so a partly read table is not reported as
// read.
Status readRows(TVarneloDB &db, const QString &sql,
                const std::function<void(const SqlCursor &)> &take)
{
    Result<SqlCursor> q = db.run(sql, QVariantList(), {true, false, true});
    if (!q)
        return Status::failure(QStringLiteral("Hedef tarifesi okunamadı: ") + q.error());
    while (q.value().next())
        take(*q);
    if (Status s = q->failure(); !s)
        return Status::failure(QStringLiteral("Hedef tarifesi okunamadı: ") + s.error());
    return {};
}

} // namespace

TariffBook::TariffBook(TVarneloDB &db, ParamStore &params, UserInterface *ui, int checkEveryMs)
    : m_db(db), m_params(params), m_ui(ui), m_checkEveryMs(checkEveryMs)
{
}

void TariffBook::EnsureTables(TVarneloDB &db, ParamStore &params, UserInterface *ui)
{
    SchemaUpgrade upgrade(db, params, ui);
    // The four tariff tables first, then the same two columns on both call tables.
    for (const char *table : {"HEDEFTARIFE", "TARIFEBANT", "TATIL", "TARIFEKAR"})
        upgrade.EnsureTable(QString::fromLatin1(table));
    for (const char *table : {"SANTRAL", "SANTARV"})
        for (const char *column : {"SINIF", "MALIYET"})
            upgrade.EnsureColumn(QString::fromLatin1(table), QString::fromLatin1(column));
}

Result<QString> TariffBook::summary(TVarneloDB &db)
{
    // How often each of the characters stands in the column, weighted by the character.
    const auto texts = [](const char *column, const char *characters) {
        QStringList terms;
        int weight = 1;
        // Weights are squares of odd numbers, 1, 9, 25, ..., so for the digits '0' weighs 1, '1'
        // weighs 9 and '9' weighs 361. Each term is the column's length once one character is
        // removed, so same-length values with different characters give different sums: the terms
        // for '0', '1' and '9' are 1*1+9*2+361*1 for "90" but 1*2+9*1+361*1 for "91".
        for (const char *c = characters; *c; ++c, weight += 2)
            terms << QStringLiteral("%1*LENGTH(REPLACE(COALESCE(%2,''),'%3',''))")
                         .arg(weight * weight)
                         .arg(QLatin1String(column), QChar::fromLatin1(*c));
        return terms.join(QLatin1Char('+'));
    };
    // Counts, key ranges and sums of every value pricing reads: an edit, an import or a
    // deletion changes at least one of them.
    const QString sql = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM HEDEFTARIFE),"
        " (SELECT SUM(HEDEFTARIFEID*(COALESCE(ILKSURE,0)+3*COALESCE(ILKUCRET,0)"
        "+5*COALESCE(ADIMSURE,0)+7*COALESCE(ADIMUCRET,0)+11*COALESCE(ACILIS,0)"
        "+13*COALESCE(ENAZ,0)+17*LENGTH(COALESCE(ONEK,''))+19*LENGTH(COALESCE(SINIF,''))"
        "+23*LENGTH(COALESCE(BANT,''))+29*LENGTH(COALESCE(DOVIZKODU,'')))) FROM HEDEFTARIFE),"
        // A changed digit of a prefix, or a class of the same length, is seen by counting
        // each digit and letter that tells them apart.
        " (SELECT SUM(HEDEFTARIFEID*(%1)) FROM HEDEFTARIFE),"
        " (SELECT SUM(HEDEFTARIFEID*(%2)) FROM HEDEFTARIFE),"
        " (SELECT MAX(HEDEFTARIFEID) FROM HEDEFTARIFE),"
        " (SELECT MIN(GECERLIBAS) FROM HEDEFTARIFE), (SELECT MAX(GECERLIBAS) FROM HEDEFTARIFE),"
        " (SELECT MIN(GECERLIBIT) FROM HEDEFTARIFE), (SELECT MAX(GECERLIBIT) FROM HEDEFTARIFE),"
        " (SELECT COUNT(GECERLIBAS)+3*COUNT(GECERLIBIT) FROM HEDEFTARIFE),"
        " (SELECT COUNT(*) FROM TARIFEBANT),"
        " (SELECT SUM(TARIFEBANTID*(COALESCE(CARPAN,0)+LENGTH(COALESCE(BANT,''))"
        "+3*LENGTH(COALESCE(GUNTURU,'')))) FROM TARIFEBANT),"
        " (SELECT MIN(BASSAAT) FROM TARIFEBANT), (SELECT MAX(BITSAAT) FROM TARIFEBANT),"
        " (SELECT COUNT(*) FROM TATIL), (SELECT MIN(TARIH) FROM TATIL),"
        " (SELECT MAX(TARIH) FROM TATIL), (SELECT SUM(TATILID) FROM TATIL),"
        " (SELECT COUNT(*) FROM TARIFEKAR),"
        " (SELECT SUM(TARIFEKARID*(COALESCE(YUZDE,0)+3*COALESCE(SABIT,0)"
        "+5*LENGTH(COALESCE(SINIF,''))+7*LENGTH(COALESCE(GRUBU,'')))) FROM TARIFEKAR),"
        " (SELECT COUNT(*) FROM ICHAT),"
        " (SELECT SUM(LENGTH(COALESCE(KODU,''))+3*LENGTH(COALESCE(GRUBU,''))) FROM ICHAT)")
        .arg(texts("ONEK", "0123456789"), texts("SINIF", "AOGUSY"));
    Result<SqlCursor> q = db.run(sql, QVariantList(), {true, false, true});
    if (!q)
        return Result<QString>::failure(QStringLiteral("Hedef tarifesi okunamadı: ")
                                        + q.error());
    // Sub-selects without FROM always give one row, so no row means the read failed, and the
    // cursor's error is reported.
    if (!q.value().next())
        return Result<QString>::failure(QStringLiteral("Hedef tarifesi okunamadı: ")
                                        + q->failure().error());
    QStringList parts;
    // Every column, an empty sum's NULL included, becomes text joined by '|'. refresh compares
    // only this string, so a change in any one figure forces a reload.
    for (int i = 0; i < q->record().count(); ++i)
        parts << q->value(i).toString();
    return parts.join(QLatin1Char('|'));
}

Result<DestinationTariff> TariffBook::load(TVarneloDB &db)
{
    using Loaded = Result<DestinationTariff>;
    // Rows are added in ID order, the order they were entered; a row with an empty prefix is left
    // out, not refused.
    DestinationTariff tariff;
    Status s = readRows(
        db,
        QStringLiteral("SELECT ONEK,ADI,SINIF,BANT,ILKSURE,ILKUCRET,ADIMSURE,ADIMUCRET,ACILIS,"
                       "ENAZ,DOVIZKODU,GECERLIBAS,GECERLIBIT FROM HEDEFTARIFE "
                       "ORDER BY HEDEFTARIFEID"),
        [&tariff](const SqlCursor &q) {
            DestinationTariff::Row row;
            row.prefix = q.value(0).toString().trimmed();
            row.name = q.value(1).toString();
            row.callClass = q.value(2).toString().trimmed().toUpper();
            row.band = q.value(3).toString().trimmed();
            row.firstSeconds = q.value(4).toInt();
            row.firstPrice = q.value(5).toDouble();
            row.stepSeconds = q.value(6).toInt();
            row.stepPrice = q.value(7).toDouble();
            row.setUp = q.value(8).toDouble();
            row.minimum = q.value(9).toDouble();
            row.currency = q.value(10).toString().trimmed();
            row.validFrom = dateOf(q.value(11));
            row.validTo = dateOf(q.value(12));
            if (!row.prefix.isEmpty())
                tariff.addRow(row);
        });
    if (!s)
        return Loaded::failure(s.error());
    // Band parts with an unknown day kind are collected rather than returned at once, so the
    // failure lists every bad value and no half-filled tariff is returned. A NULL multiplier
    // counts as 1.
    QStringList refused;
    s = readRows(db,
                 QStringLiteral("SELECT BANT,GUNTURU,BASSAAT,BITSAAT,CARPAN FROM TARIFEBANT "
                                "ORDER BY TARIFEBANTID"),
                 [&tariff, &refused](const SqlCursor &q) {
                     const auto kind = DestinationTariff::dayKindOf(q.value(1).toString());
                     if (!kind) {
                         refused << q.value(1).toString();
                         return;
                     }
                     tariff.addBandPart(q.value(0).toString(),
                                        {*kind, timeOf(q.value(2)), timeOf(q.value(3)),
                                         q.value(4).isNull() ? 1 : q.value(4).toDouble()});
                 });
    if (!s)
        return Loaded::failure(s.error());
    if (!refused.isEmpty())
        return Loaded::failure(
            QStringLiteral("Tarife Bantları: gün türü HAFTAICI, CUMARTESI, PAZAR ya da TATIL "
                           "olmalı : ")
            + refused.join(QStringLiteral(", ")));
    // Days that cannot be read are skipped; extensions with a blank group get none.
    s = readRows(db, QStringLiteral("SELECT TARIH FROM TATIL"), [&tariff](const SqlCursor &q) {
        if (const QDate d = dateOf(q.value(0)); d.isValid())
            tariff.addHoliday(d);
    });
    if (!s)
        return Loaded::failure(s.error());
    s = readRows(db, QStringLiteral("SELECT SINIF,GRUBU,YUZDE,SABIT FROM TARIFEKAR"),
                 [&tariff](const SqlCursor &q) {
                     tariff.setMarkUp(q.value(0).toString(), q.value(1).toString(),
                                      {q.value(2).toDouble(), q.value(3).toDouble()});
                 });
    if (!s)
        return Loaded::failure(s.error());
    s = readRows(db, QStringLiteral("SELECT KODU,GRUBU FROM ICHAT"),
                 [&tariff](const SqlCursor &q) {
                     if (!q.value(1).toString().trimmed().isEmpty())
                         tariff.setExtensionGroup(q.value(0).toString(), q.value(1).toString());
                 });
    if (!s)
        return Loaded::failure(s.error());
    return tariff;
}

QString TariffBook::unpricedCondition()
{
    // The second condition is needed because the country-code rule's note ends with the same
    // words; without it those calls would be counted as unpriced too.
    return QStringLiteral("[NOTE] LIKE '%Tarifede Yok : %' AND [NOTE] NOT LIKE "
                          "'%Ulke Kodu Tarifede Yok : %'");
}

Status TariffBook::refresh()
{
    if (!m_ensured) {
        EnsureTables(m_db, m_params, m_ui);
        m_ensured = true;
    }
    // The summary reads every row: a busy exchange's rounds do not each pay for it.
    if (m_tariff && m_sinceCheck.isValid() && m_sinceCheck.elapsed() < m_checkEveryMs)
        return {};
    // The timer restarts before the read, so with a tariff loaded a failing summary is not retried
    // until the interval passes.
    m_sinceCheck.start();
    const Result<QString> now = summary(m_db);
    if (!now)
        return Status::failure(now.error());
    if (m_tariff && *now == m_summary)
        return {};
    Result<DestinationTariff> loaded = load(m_db);
    // Counts attempts, failed loads included.
    ++m_loads;
    if (!loaded)
        return Status::failure(loaded.error());
    // The summary is stored only after a successful load, so after a failed load the next due
    // check sees a difference and loads again.
    m_tariff = std::make_shared<const DestinationTariff>(std::move(loaded.value()));
    m_summary = *now;
    return {};
}
