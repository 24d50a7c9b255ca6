/*
 * Re-prices the stored exchange calls of a date range inside one transaction. It first reads the
 * candidate SANTRAL rows into memory, then prices each one again through
 * CallPricer::PriceByDestination with the tariffs that TariffBook and TariffTables supply. It
 * updates only the rows whose price, class, cost, pulses or note differ. Before a posted call with
 * a changed price is updated, postingOf matches it to its FOLYOISL row; if the stay is still in
 * CIN, an adjustment row carries the difference, otherwise the call is only listed. A cancelled
 * progress step or any failure inside the loop rolls back, and only the end of the loop commits.
 */
#include "pipeline/Repricing.h"

#include "data/Currency.h"
#include "data/DateHelpers.h"
#include "data/ParamStore.h"
#include "data/ProgressScope.h"
#include "data/TFSDM.h"
#include "data/Transaction.h"
#include "pipeline/CallPricer.h"
#include "pipeline/TariffBook.h"
#include "pipeline/TariffTables.h"
#include "security/RecordHistory.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// One SANTRAL row copied out of the read cursor, whose block closes before any update or folio
// insert runs.
struct StoredRow
{
    qint64 no = 0;
    QDate date;
    QTime time;
    QString extension;
    QString dialled;
    QString duration;
    int pulses = 0;
    double price = 0;
    QString note;
    bool posted = false;
    QString callClass;
    double cost = 0;
};

// Takes the value as a date when the driver gives one; otherwise it parses the leading yyyy-MM-dd
// part of the text, which drops a trailing time. Unreadable text gives an invalid QDate.
QDate dayOf(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Same as dayOf for the time: when the value is not a QTime, the first eight characters are parsed
// as HH:mm:ss.
QTime timeOf(const QVariant &v)
{
    const QTime t = v.toTime();
    return t.isValid() ? t : QTime::fromString(v.toString().left(8), Qt::ISODate);
}

// Prices and costs are compared with an absolute tolerance of 1e-9 rather than ==. A value that
// went through the database as a double therefore still counts as unchanged on a later run.
bool same(double a, double b) { return std::abs(a - b) < 1e-9; }

// The tariff's own "not in the tariff" text; the country-code rule's is left where it is.
const QRegularExpression kMissing(QStringLiteral("(?<!Ulke Kodu )Tarifede Yok : \\S*"));

// The folio row a call was posted with: its time and dialled number, on or after its day.
struct Posting
{
    // False when no FOLYOISL row matched; the other fields then keep their defaults, so folio
    // stays 0.
    bool found = false;
    double folio = 0;
    QVariant firstFolio;
    QVariant department;
    QVariant revenueGroup;
    QVariant currency;
};

// The note must begin with the dialled number followed by " (", so dialled 5551234 gives the
// pattern "5551234 (%". Only the first row in COUNTER order is used. A query error, or a cursor
// error after no row came back, becomes a failed Result, while no match is a success with found
// false.
Result<Posting> postingOf(TVarneloDB &db, const StoredRow &call)
{
    Result<SqlCursor> q = db.run(
        QStringLiteral("SELECT FOLYONO,ILKKNO,DEPT,GELIRGRUBU,DOVIZKODU FROM FOLYOISL "
                       "WHERE TARIH>=? AND SAAT=? AND [NOTE] LIKE ? ORDER BY COUNTER"),
        QVariantList{call.date, call.time, call.dialled + QStringLiteral(" (%")});
    if (!q)
        return Result<Posting>::failure(q.error(), q.kind());
    Posting p;
    if (q.value().next()) {
        p.found = true;
        p.folio = q->value(0).toDouble();
        p.firstFolio = q->value(1);
        p.department = q->value(2);
        p.revenueGroup = q->value(3);
        p.currency = q->value(4);
    } else if (Status s = q->failure(); !s) {
        return Result<Posting>::failure(s.error(), s.kind());
    }
    return p;
}

} // namespace

Repricing::Repricing(TFSDM &sdm)
    : m_sdm(sdm)
{
}

// A failure before the transaction begins changes nothing. A cancel is not a failure: it returns
// an Outcome with cancelled set.
Result<Repricing::Outcome> Repricing::run(const QDate &from, const QDate &to)
{
    using R = Result<Outcome>;
    TVarneloDB &db = m_sdm.DB();
    ParamStore &params = m_sdm.params();

    CallPricer pricer(&params);
    pricer.loadStartupValues();
    // Pulse settings are loaded before readSettings, and a failed load stops the run before any
    // call is read.
    if (Status s = pricer.loadPulseSettings(); !s)
        return R::failure(s.error());
    const PricingSettings settings = pricer.readSettings(m_sdm.ProgramDate());
    // With the destination tariff off there is nothing to price from, so the run fails at once.
    if (!settings.destinationTariff)
        return R::failure(QStringLiteral("Hedef tarifesi kapalı (Tarife / Hedef Tarifesi "
                                         "Aktif): yeniden fiyatlanacak çağrı yok"));
    TariffBook book(db, params, m_sdm.ui());
    // The tariff book must refresh successfully before its tariff is handed to TariffTables, whose
    // exchange rates come per currency, column and day from the currency lambda.
    if (Status s = book.refresh(); !s)
        return R::failure(s.error());
    TariffTables tariffs(db, params,
                         [this](const QString &currency, const QString &column, const QDate &day) {
                             return m_sdm.currency().ExchangeRate(currency, column, day);
                         });
    tariffs.setDestinations(book.tariff());
    // Read once for the whole run; when set (the default is "1"), each folio adjustment is reduced
    // by the stay's FOLYOIND percentage.
    const bool applyDiscount = params.ReadFlag(
        QStringLiteral("Folyo"), QStringLiteral("Folyo Ind Tel Ucretine Uygula"),
        QStringLiteral("1"));
    RecordHistory history(db, m_sdm.messages(), m_sdm.clock(),
                          [this] { return m_sdm.login().userCode; },
                          [this] { return m_sdm.startup().stationName; });

    // The rows are read inside the same transaction the updates use. The failure paths inside the
    // loop roll back through fail.
    Transaction tx(db);
    if (!tx.begun())
        return R::failure(tx.error(), tx.kind());

    // The calls the tariff priced, or would price: every call when it prices them all.
    QString sql = QStringLiteral(
        "SELECT NO,TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],AKTARILDI,SINIF,MALIYET "
        "FROM SANTRAL WHERE TARIH>=? AND TARIH<=?");
    // The extra condition is wrapped in parentheses so its ORs stay inside the date range's AND.
    if (!settings.allFromTariff)
        sql += QStringLiteral(" AND (SINIF<>'' OR KONTUR=0 OR KONTUR IS NULL OR ")
               + TariffBook::unpricedCondition() + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY NO");
    QList<StoredRow> rows;
    {
        Result<SqlCursor> q = db.run(sql, QVariantList{from, to}, {true, false, true});
        if (!q)
            return R::failure(q.error(), q.kind());
        while (q.value().next()) {
            StoredRow r;
            r.no = q->value(0).toLongLong();
            r.date = dayOf(q->value(1));
            r.time = timeOf(q->value(2));
            r.extension = q->value(3).toString();
            r.dialled = q->value(4).toString();
            r.duration = q->value(5).toString();
            r.pulses = q->value(6).toInt();
            r.price = q->value(7).toDouble();
            r.note = q->value(8).toString();
            r.posted = q->value(9).toInt() != 0;
            r.callClass = q->value(10).toString();
            r.cost = q->value(11).toDouble();
            rows << r;
        }
        // A read that ends with a cursor error fails the run rather than repricing a partial list.
        if (Status s = q->failure(); !s)
            return R::failure(s.error(), s.kind());
    }

    Outcome out;
    ProgressScope progress(m_sdm.ui(), QStringLiteral("Yeniden fiyatlanıyor"), rows.size(), true);
    // Rolls back before returning, so a failure on any row also undoes the updates and folio rows
    // of earlier rows. The kind defaults to Other for the record-history failure.
    const auto fail = [&tx](const QString &error, ErrorKind kind = ErrorKind::Other) {
        tx.rollback();
        return R::failure(error, kind);
    };
    for (const StoredRow &row : rows) {
        // A cancel rolls everything back. It reports only how many calls were examined, because no
        // change is kept.
        if (!progress.step()) {
            tx.rollback();
            return Outcome{out.examined, 0, 0, {}, true};
        }
        ++out.examined;
        PricedCall priced;
        // The call is priced again as if just received, at its stored day and time, with an empty
        // fourth field.
        CallPricer::PriceByDestination({row.extension, row.dialled, row.duration, QString()},
                                       QDateTime(row.date, row.time), settings, tariffs, priced);
        const CallPrice &p = priced.price;
        QString note = row.note;
        // The old missing-tariff text is removed before the new note texts are appended and the
        // result is cut to 80 characters, so runs do not pile the same text up. For example, "X
        // Tarifede Yok : 123" with no new note texts becomes "X ", which differs from the stored
        // note and is written.
        note.remove(kMissing);
        note = (note + p.noteTexts).left(80);
        // When all five values match, the call is counted as examined but nothing is written.
        if (same(p.price, row.price) && p.callClass == row.callClass && same(p.carrierCost, row.cost)
            && p.pulses == row.pulses && note == row.note)
            continue;

        const double difference = p.price - row.price;
        // Only a posted call whose price moved touches the folio. A posted call whose class, cost
        // or note alone changed is simply updated.
        if (row.posted && !same(difference, 0)) {
            const Result<Posting> posting = postingOf(db, row);
            if (!posting)
                return fail(posting.error(), posting.kind());
            Result<SqlCursor> stay = db.run(QStringLiteral("SELECT FOLYOIND FROM CIN WHERE KNO=?"),
                                            QVariantList{qlonglong(posting->folio)});
            if (!stay)
                return fail(stay.error(), stay.kind());
            // The stay counts as open only when a posting was found and CIN has a row whose KNO
            // equals that folio number; without a posting the query still runs, with folio 0.
            const bool open = posting->found && stay.value().next();
            if (!open) {
                // A call whose stay is closed keeps its old price and its other stored values. It
                // is listed as number, day, dialled number and old -> new price, and the SANTRAL
                // update below is skipped.
                out.leftAlone << QStringLiteral("%1 %2 %3 : %4 -> %5")
                                     .arg(row.no)
                                     .arg(DateHelpers::dateText(row.date), row.dialled,
                                          settings.numbers.text(row.price),
                                          settings.numbers.text(p.price));
                continue;
            }
            // FOLYOIND is taken as a percentage: with 10 the factor is 0.9, so a difference of 50
            // posts 45. Without the flag the full difference is posted.
            const double factor = applyDiscount ? (100.0 - stay->value(0).toDouble()) / 100.0 : 1;
            // The CIN cursor is finished before the INSERT runs on the same database.
            stay.value().finish();
            const double amount = difference * factor;
            const QDateTime now = m_sdm.clock()();
            // The adjustment uses the original posting's folio, first folio, department, revenue
            // group and currency, with the program date and the current time. BORC and DOVIZTUTAR
            // both get the amount, so a lower new price posts a negative debit. The authoriser is
            // the login code, or "Oto." when it is empty, cut to five characters.
            const Result<SqlCursor> adjusted = db.run(
                QStringLiteral("INSERT INTO FOLYOISL (FOLYONO,ILKKNO,KISINO,TARIH,SAAT,DEPT,"
                               "GELIRGRUBU,ENO,[NOTE],YIYECEK,ICECEK,DOVIZTUTAR,DOVIZKODU,BORC,"
                               "YETKILI) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                QVariantList{posting->folio, posting->firstFolio, QStringLiteral("1"), m_sdm.ProgramDate(),
                 now.time(), posting->department, posting->revenueGroup, QStringLiteral(""),
                 QStringLiteral("FIYAT DUZELTME ") + DateHelpers::dateText(row.date), 0.0, 0.0,
                 amount, posting->currency, amount,
                 (m_sdm.login().userCode.isEmpty() ? QStringLiteral("Oto.")
                                                   : m_sdm.login().userCode)
                     .left(5)});
            if (!adjusted)
                return fail(adjusted.error(), adjusted.kind());
            ++out.adjusted;
        }

        // Reached for unposted calls, for posted calls whose price did not move, and for posted
        // calls whose adjustment row was written.
        const Result<SqlCursor> updated = db.run(
            QStringLiteral("UPDATE SANTRAL SET FIYAT=?,KONTUR=?,SINIF=?,MALIYET=?,[NOTE]=? "
                           "WHERE NO=?"),
            QVariantList{p.price, p.pulses, p.callClass, p.carrierCost, note, row.no});
        if (!updated)
            return fail(updated.error(), updated.kind());
        // Only a price change is written to the record history, and a failed history write undoes
        // the whole run.
        if (!same(p.price, row.price)
            && !history.WriteLogEntry(QStringLiteral("SANTRAL"), QString::number(row.no),
                                      QStringLiteral("YENIDEN FIYAT"),
                                      QStringLiteral("FIYAT %1 -> %2")
                                          .arg(settings.numbers.text(row.price),
                                               settings.numbers.text(p.price))))
            return fail(QStringLiteral("Kayıt geçmişi yazılamadı, yeniden fiyatlama geri "
                                       "alındı"));
        ++out.changed;
    }
    // The commit happens only after every row has been handled; a failed commit is returned as the
    // run's failure.
    if (Status s = tx.commit(); !s)
        return R::failure(s.error(), s.kind());
    return out;
}

// A cancelled outcome gets a fixed text. Otherwise the text gives the three counts, followed by a
// heading and one line per left-alone call when there are any.
QString Repricing::summary(const Outcome &o)
{
    if (o.cancelled)
        return QStringLiteral("Yeniden fiyatlama iptal edildi, hiçbir çağrı değişmedi.");
    QString text = QStringLiteral("%1 çağrı incelendi, %2 çağrının fiyatı değişti, %3 folyoya "
                                  "düzeltme kaydı yazıldı.")
                       .arg(o.examined)
                       .arg(o.changed)
                       .arg(o.adjusted);
    if (!o.leftAlone.isEmpty())
        text += QStringLiteral("\nKonaklaması kapanmış, değiştirilmeyen çağrılar:\n")
                + o.leftAlone.join(QLatin1Char('\n'));
    return text;
}
