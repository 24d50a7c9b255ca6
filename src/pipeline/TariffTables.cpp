#include "pipeline/TariffTables.h"

#include "data/ParamStore.h"
#include "data/TVarneloDB.h"

TariffTables::TariffTables(TVarneloDB &db, ParamStore &params, ExchangeRate exchangeRate)
    : m_db(db), m_params(params), m_exchangeRate(std::move(exchangeRate))
{
}

TariffLookup::Found TariffTables::dialledMultiplier(const QString &number)
{
    return lookupFirst(QStringLiteral("SELECT CARPAN FROM EXTRATEL WHERE TELNO=?"), number);
}

TariffLookup::Found TariffTables::extensionMultiplier(const QString &extension)
{
    // The extension is bound as text: ICHAT.KODU is a text column, and a number compared
    // with it unquoted fails on the server and with an empty extension.
    return lookupFirst(QStringLiteral("SELECT CARPAN FROM ICHAT WHERE KODU=?"), extension);
}

TariffLookup::Found TariffTables::minuteRate(const QString &countryCode)
{
    return lookupFirst(
        QStringLiteral("SELECT ULKEKODU,FIYAT FROM TELTARIFE WHERE ULKEKODU=? ORDER BY TARIFEID"),
        countryCode, 1);
}

double TariffTables::exchangeRate(const QString &currency, const QString &rateColumn,
                                  const QDate &day)
{
    return m_exchangeRate ? m_exchangeRate(currency, rateColumn, day) : 1;
}

QString TariffTables::countryCodeLength(const QString &ruleDefault)
{
    return m_params.ReadParam(QStringLiteral("NetPhone"), QStringLiteral("Ulke Kodu Uzunlugu"),
                              ruleDefault);
}

TariffLookup::Found TariffTables::lookupFirst(const QString &sql, const QString &boundText,
                                              int column)
{
    Found result;
    // A null text would bind as NULL and match nothing; the empty text is looked up as it is.
    const QString text = boundText.isNull() ? QString::fromLatin1("") : boundText;
    Result<SqlCursor> q = m_db.run(sql, {text});
    if (!q) {
        result.failed = true;
        result.error = q.error();
        return result;
    }
    if (q.value().next()) {
        result.found = true;
        result.value = q->value(column).toDouble();
    } else if (Status read = q->failure(); !read) {
        result.failed = true;
        result.error = read.error();
    }
    return result;
}
