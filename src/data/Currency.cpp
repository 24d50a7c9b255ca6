/*
 * Reads daily rates from DOVIZISL, keeps the home currency and the starting codes in DOVIZ, and
 * hooks defaults into the currency datasets. A rate column enters SQL text only after it is
 * checked against the four fixed names; every other value is a bound parameter. Errors are ignored
 * for rate and home-row lookups but reported when seeding.
 */
#include "data/Currency.h"

#include "data/ParamStore.h"
#include "data/ProgramDateSource.h"
#include "data/SqlExecutor.h"
#include "data/TDDSet.h"

namespace {

// The rate columns of DOVIZISL; a column name is never taken from the caller's text.
const QStringList kRateColumns = {QStringLiteral("KUR1"), QStringLiteral("KUR2"),
                                  QStringLiteral("KUR3"), QStringLiteral("KUR4")};

// Trims and upper-cases, so " kur2 " gives "KUR2"; anything outside the four names gives empty
// text.
QString knownColumn(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    return kRateColumns.contains(upper) ? upper : QString();
}

} // namespace

Currency::Currency(SqlExecutor &sql, ParamStore &params, ProgramDateSource &programDate)
    : m_sql(sql), m_params(params), m_programDate(programDate)
{
}

QString Currency::rateColumn(const QString &column)
{
    if (column.trimmed().isEmpty())
        return QStringLiteral("KUR3");
    // Only a text starting with KUR can name a column. "KUR9" or "FIYAT" falls through to the
    // standard column from the Sistem parameters, and a parameter that is not one of the four
    // gives KUR3.
    if (column.trimmed().left(3).toUpper() == QLatin1String("KUR")) {
        if (const QString known = knownColumn(column); !known.isEmpty())
            return known;
    }
    const QString standard =
        knownColumn(m_params.ReadParam("Sistem", "Standart Kur Tipi", "KUR3"));
    return standard.isEmpty() ? QStringLiteral("KUR3") : standard;
}

double Currency::ExchangeRate(const QString &code, const QString &column, const QDate &date)
{
    if (code.isEmpty())
        return 1;
    const QString sql = QStringLiteral("SELECT %1 AS SONUC FROM DOVIZISL WHERE TARIH=? AND KODU=?")
                            .arg(rateColumn(column));
    // Pricing and posting must go on without a rate, so nothing is reported here.
    const std::optional<QVariant> v =
        m_sql.QueryValue(sql, {date, code}, SqlExecutor::OnError::Ignore);
    // No result, an invalid or null value, a non-numeric value and a rate of 0 all end in 1, so
    // callers can multiply without a check.
    if (!v)
        return 1;
    if (!v->isValid() || v->isNull())
        return 1;
    bool ok = false;
    const double rate = v->toDouble(&ok);
    return ok && rate != 0 ? rate : 1;
}

Currency::HomeCurrency Currency::SetUpHomeCurrency()
{
    HomeCurrency out;
    // The write comes before the read, so TL Kodu is set to TL on every call.
    m_params.WriteParam("TL", "TL Kodu", "TL");
    out.home = m_params.ReadParam("TL", "TL Kodu", "TL").toUpper();
    out.main = m_params.ReadParam("TL", "Ana Para Birimi", out.home);
    // DOVIZ is looked up and filled with at most the first five characters of the home code.
    const QString code = out.home.left(5);
    const std::optional<QVariant> found = m_sql.QueryValue(
        QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=?"), {code},
        SqlExecutor::OnError::Ignore);
    // Only a lookup that ran and found no row adds the row; a failed lookup adds nothing.
    if (found && !found->isValid())
        m_sql.Command(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (?,?)"),
                      {code, QStringLiteral("TURK LIRASI")}, SqlExecutor::OnError::Ignore);
    return out;
}

bool Currency::SeedCurrencies()
{
    const std::optional<QVariant> count = m_sql.QueryValue(
        QStringLiteral("SELECT COUNT(*) FROM DOVIZ"), {}, SqlExecutor::OnError::Report);
    if (!count || count->toInt() != 0)
        return false;
    bool all = true;
    // Command is evaluated before the &&, so every insert runs even after an earlier one fails;
    // the result is false if any insert failed.
    for (const char *code : {"TL", "USD", "EURO", "GBP"})
        all = m_sql.Command(QStringLiteral("INSERT INTO DOVIZ (KODU) VALUES (?)"),
                            {QString::fromLatin1(code)}, SqlExecutor::OnError::Report)
              && all;
    return all;
}

QVariantMap Currency::NewRateDefaults()
{
    return {{QStringLiteral("TARIH"), m_programDate.ProgramDate()}};
}

void Currency::AttachCurrencyList(TDDSet &set)
{
    set.eTableName = QStringLiteral("DOVIZ");
    set.events.BeforeOpen = [this](TDDSet &s) {
        if (s.eFilter.trimmed().isEmpty())
            SeedCurrencies();
        return Status{};
    };
}

void Currency::AttachRates(TDDSet &set)
{
    set.eTableName = QStringLiteral("DOVIZISL");
    set.events.OnNewRecord = [this](TDDSet &s) {
        const QVariantMap defaults = NewRateDefaults();
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            s.SetFieldValue(it.key(), it.value());
    };
}
