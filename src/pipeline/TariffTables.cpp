#include "pipeline/TariffTables.h"

#include "data/ParamStore.h"
#include "data/TVarneloDB.h"

#include <QSqlRecord>

namespace {
// The answers kept of each table: the extensions and codes of a site fit, the dialled numbers
// of a long backlog would not.
constexpr qsizetype kKeptAnswers = 4096;

template <class Row>
void keep(QHash<QString, Row> &kept, const QString &key, const Row &row)
{
    if (kept.size() >= kKeptAnswers)
        kept.clear();
    kept.insert(key, row);
}
} // namespace

TariffTables::TariffTables(TVarneloDB &db, ParamStore &params, ExchangeRate exchangeRate)
    : m_db(db), m_params(params), m_exchangeRate(std::move(exchangeRate))
{
}

void TariffTables::expect(const QString &number, const QString &extension)
{
    m_stay.reset(); // only ever the stay read for this call
    if (!m_remember)
        forget(); // kept for one call only
    const bool numberAsked = !number.isNull() && !m_dialled.contains(number);
    const bool extensionAsked = !extension.isNull() && !m_extensions.contains(extension);
    if (!numberAsked || !extensionAsked)
        return; // one look-up is one trip anyway
    // Each answer as its own look-up would give it: whether a row is there, its first row.
    // The room's first stay comes along, as the posting would read it (an empty room when
    // the extension has none). (No "*" in it: such a statement is not kept prepared.)
    Result<SqlCursor> q = m_db.run(
        QStringLiteral("SELECT (SELECT COUNT(TELNO) FROM EXTRATEL WHERE TELNO=?), "
                       "(SELECT CARPAN FROM EXTRATEL WHERE TELNO=? LIMIT 1), "
                       "(SELECT COUNT(KODU) FROM ICHAT WHERE KODU=?), "
                       "(SELECT CARPAN FROM ICHAT WHERE KODU=? LIMIT 1), "
                       "R.YERI, S.ODANO, S.FOLYOIND, S.KNO, S.KONAKLAMA, S.EK3 "
                       "FROM (SELECT (SELECT YERI FROM ICHAT WHERE KODU=? LIMIT 1) AS YERI) R "
                       "LEFT JOIN CIN S ON S.ODANO = COALESCE(R.YERI, '') LIMIT 1"),
        {number, number, extension, extension, extension});
    if (!q || !q.value().next())
        return; // asked one by one, each failure is told as it always was
    Row dialled;
    dialled.found.found = q->value(0).toLongLong() > 0;
    dialled.values = {q->value(1)};
    dialled.found.value = q->value(1).toDouble();
    Row own;
    own.found.found = q->value(2).toLongLong() > 0;
    own.values = {q->value(3), q->value(4)};
    own.found.value = q->value(3).toDouble();
    QVariantList stay;
    if (!q->value(5).isNull())
        stay = {q->value(6), q->value(7), q->value(8), q->value(9)};
    q.value().finish();
    keep(m_dialled, number, dialled);
    keep(m_extensions, extension, own);
    if (own.found.found)
        m_stay = std::make_pair(extension, stay);
}

std::optional<QVariantList> TariffTables::takeRoomStay(const QString &extension)
{
    if (!m_stay || m_stay->first != extension)
        return std::nullopt;
    return std::exchange(m_stay, std::nullopt)->second;
}

TariffLookup::Found TariffTables::dialledMultiplier(const QString &number)
{
    return lookupFirst(QStringLiteral("SELECT CARPAN FROM EXTRATEL WHERE TELNO=?"), number,
                       &m_dialled)
        .found;
}

TariffTables::Row TariffTables::extensionRow(const QString &extension)
{
    // The extension is bound as text: ICHAT.KODU is a text column, and a number compared
    // with it unquoted fails on the server and with an empty extension.
    return lookupFirst(QStringLiteral("SELECT CARPAN, YERI FROM ICHAT WHERE KODU=?"), extension,
                       &m_extensions);
}

TariffLookup::Found TariffTables::extensionMultiplier(const QString &extension)
{
    return extensionRow(extension).found;
}

Result<QVariant> TariffTables::extensionRoom(const QString &extension)
{
    const Row row = extensionRow(extension);
    if (row.found.failed)
        return Result<QVariant>::failure(row.found.error);
    return row.found.found ? row.values.value(1) : QVariant();
}

TariffLookup::Found TariffTables::minuteRate(const QString &countryCode)
{
    Row row = lookupFirst(
        QStringLiteral("SELECT FIYAT FROM TELTARIFE WHERE ULKEKODU=? ORDER BY TARIFEID"),
        countryCode, &m_minuteRates);
    return row.found;
}

void TariffTables::forget()
{
    m_stay.reset();
    m_dialled.clear();
    m_extensions.clear();
    m_minuteRates.clear();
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

TariffTables::Row TariffTables::lookupFirst(const QString &sql, const QString &boundText,
                                             QHash<QString, Row> *kept)
{
    if (const auto known = kept->constFind(boundText); known != kept->cend())
        return *known;
    Row row;
    // A null text would bind as NULL and match nothing; the empty text is looked up as it is.
    const QString text = boundText.isNull() ? QString::fromLatin1("") : boundText;
    Result<SqlCursor> q = m_db.run(sql, {text});
    if (!q) {
        row.found.failed = true;
        row.found.error = q.error();
        return row;
    }
    if (q.value().next()) {
        row.found.found = true;
        for (int i = 0, n = q->record().count(); i < n; ++i)
            row.values.append(q->value(i));
        row.found.value = row.values.value(0).toDouble();
    } else if (Status read = q->failure(); !read) {
        row.found.failed = true;
        row.found.error = read.error();
        return row;
    }
    q.value().finish();
    if (m_remember)
        keep(*kept, boundText, row);
    return row;
}
