#include "pipeline/CallPricer.h"

#include "data/ParamStore.h"
#include "data/Rounding.h"
#include "data/Schema.h"
#include "data/TVarneloDB.h"
#include "data/UserInterface.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/LiveDisplay.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace {

const QString kGeneral = QStringLiteral("Genel");
const QString kNetPhone = QStringLiteral("NetPhone");
const QString kSeparator = QStringLiteral("=================================");

// The width of a SANTRAL text column: pricing reads the items as the row holds them.
QString asStored(const QString &text, const char *column)
{
    static const TableDef *const calls = Schema::table(QStringLiteral("SANTRAL"));
    const ColumnDef *def = calls ? calls->column(QString::fromLatin1(column)) : nullptr;
    return def && def->width > 0 ? text.left(def->width) : text;
}

// Copy(text, start, length) with positions from 1: a start below 1 counts as 1, and the
// piece is shorter when the text ends first.
QString piece(const QString &text, int start, int length)
{
    if (length <= 0)
        return {};
    return text.mid(std::max(start, 1) - 1, length);
}

int wholeOr(const QString &text, int fallback)
{
    return DecimalText::whole(text).value_or(fallback);
}

// A price far beyond any pulse count would not fit the KONTUR column; keep to its range.
int pulsesOf(double value)
{
    const double limit = std::numeric_limits<int>::max();
    return int(std::clamp(RoundHalfEven(value), -limit, limit));
}

} // namespace

CallPricer::CallPricer(ParamStore *params, TVarneloDB *db, FieldExtractor *fields,
    LiveDisplay *display, UserInterface *ui, ExchangeRateLookup exchangeRate,
    ProgramDate programDate, const QLocale &locale)
    : m_params(params),
      m_db(db),
      m_fields(fields),
      m_display(display),
      m_ui(ui),
      m_exchangeRate(std::move(exchangeRate)),
      m_programDate(std::move(programDate)),
      m_numbers(locale)
{
    Q_ASSERT(params);
    Q_ASSERT(db);
    Q_ASSERT(fields);
    Q_ASSERT(display);
}

void CallPricer::loadStartupValues()
{
    m_dialledMultipliers = m_params->ReadFlag(
        kGeneral, QStringLiteral("Bazi Telefonlara Carpan Uygula"), QStringLiteral("0"));
    m_netPhoneTrunks = m_params->ReadParam(
        kNetPhone, QStringLiteral("Netphone Dış Hatları"), QStringLiteral("-"));
    m_minimumSeconds = m_params->ReadParam(
        kNetPhone, QStringLiteral("Ücretleme İçin Min Süre"), QStringLiteral("15"));
    m_roundingFactor = m_params->ReadParam(
        kNetPhone, QStringLiteral("TL Fiyat Yuvarlama"), QStringLiteral("100000"));
    m_priceListCurrency = m_params->ReadParam(
        kNetPhone, QStringLiteral("Fiyat Listesi Doviz Kodu"), QStringLiteral("EURO"));
}

Status CallPricer::loadPulseSettings()
{
    const QString priceKey = QStringLiteral("Kontür ücreti");
    const QString limitKey = QStringLiteral("Kontür limiti");
    const QString priceText = m_params->ReadParam(kGeneral, priceKey, QStringLiteral("10000"));
    const QString limitText = m_params->ReadParam(kGeneral, limitKey, QStringLiteral("9999"));
    const std::optional<double> price = m_numbers.decimal(priceText);
    if (!price)
        return Status::failure(QStringLiteral("%1 / %2 geçerli bir sayı değil : '%3'")
                                   .arg(kGeneral, priceKey, priceText));
    const std::optional<int> limit = DecimalText::whole(limitText);
    if (!limit)
        return Status::failure(QStringLiteral("%1 / %2 geçerli bir tam sayı değil : '%3'")
                                   .arg(kGeneral, limitKey, limitText));
    // Sites type the price of one pulse in millionths ("10000" is 0.01).
    m_pulsePrice = *price > 1000 ? *price / 1000000 : *price;
    m_pulseLimit = *limit;
    return {};
}

QString CallPricer::PulseText(CallLayout layout)
{
    const QString field
        = layout == CallLayout::SecondLayout ? QStringLiteral("KONTUR2") : QStringLiteral("KONTUR");
    const QString text = m_fields->ExtractField(field);
    return text.left(text.indexOf(QLatin1Char('.'))); // no dot: left(-1) is the whole text
}

Status CallPricer::pulseTrace(CallLayout layout)
{
    QString columnText;
    QString excerpt;
    if (layout == CallLayout::Main) {
        const QString key = QStringLiteral("KONTUR Bas Kolon No");
        columnText
            = m_params->ReadParam(QStringLiteral("SANTRAL ALANLAR"), key, QStringLiteral("0"));
        const std::optional<int> column = DecimalText::whole(columnText);
        if (!column)
            return Status::failure(
                QStringLiteral("%1 geçerli bir tam sayı değil : '%2'").arg(key, columnText));
        excerpt = piece(m_fields->CurrentLine(), *column, 5);
    }
    if (m_ui) {
        m_ui->statusMessage(1,
            QStringLiteral("Kontur Sıra No :") + columnText
                + QStringLiteral("KOnturun İlk 5 Karekteri:") + excerpt + QLatin1Char(':'));
    }
    return {};
}

bool CallPricer::isNetPhoneTrunk(const QString &trunk) const
{
    return !trunk.isEmpty() && m_netPhoneTrunks.contains(trunk);
}

bool CallPricer::AcceptCall(const QString &pulseText)
{
    if (m_params->ReadFlag(
            QStringLiteral("IPPhone"), QStringLiteral("Koc Net Aktif"), QStringLiteral("1")))
        return true;
    if (isNetPhoneTrunk(m_fields->NetPhoneTrunk()))
        return true;
    const int pulses = wholeOr(pulseText, -1);
    return pulses >= 1 && pulses < m_pulseLimit;
}

CallPrice CallPricer::priceCall(const CallToPrice &call)
{
    CallPrice price;
    BasePrice(call, price);
    applyKocNetRule(call, price);
    applyNetPhoneRule(call, price);
    return price;
}

void CallPricer::BasePrice(const CallToPrice &call, CallPrice &price)
{
    price.pulses = wholeOr(call.pulseText, 0);
    if (price.pulses > m_pulseLimit) {
        price.price = 0;
        price.noteTexts += QStringLiteral("Yüksek Kontur Değeri");
        return;
    }

    price.price = price.pulses * m_pulsePrice;
    if (m_dialledMultipliers) {
        const Lookup row = lookupFirst(QStringLiteral("SELECT CARPAN FROM EXTRATEL WHERE TELNO=?"),
            asStored(call.dialledNumber, "ARANANNO"));
        // A failed read leaves the plain pulse price: the call is still stored, and the
        // error is reported, rather than the call being lost.
        if (row.failed)
            reportError(row.error);
        else if (row.found)
            price.price = price.pulses * row.value.toDouble() * m_pulsePrice;
    }

    if (m_params->ReadFlag(QStringLiteral("Tarife"), QStringLiteral("Ichat carpan uygula "),
            QStringLiteral("0"))) {
        // The extension is bound as text: ICHAT.KODU is a text column, and a number
        // compared with it unquoted fails on the server and with an empty extension.
        const Lookup row = lookupFirst(QStringLiteral("SELECT CARPAN FROM ICHAT WHERE KODU=?"),
            asStored(call.extension, "ICHAT"));
        if (row.failed && m_showInfo)
            m_showInfo(row.error);
        else if (row.failed && m_ui)
            m_ui->showInfo(row.error);
        const double multiplier = row.found ? row.value.toDouble() : 0;
        if (multiplier > 0) {
            price.price *= multiplier;
            price.noteTexts += QStringLiteral(" x") + m_numbers.text(multiplier);
        }
    }
}

void CallPricer::applyKocNetRule(const CallToPrice &call, CallPrice &price)
{
    if (!m_params->ReadFlag(
            QStringLiteral("IPPhone"), QStringLiteral("Koc Net Aktif"), QStringLiteral("1")))
        return;
    if (!m_fields->CurrentLine().contains(QStringLiteral(" R ")))
        return;
    PriceByCountryCode(call, price, PerMinuteRule::KocNet);
}

void CallPricer::applyNetPhoneRule(const CallToPrice &call, CallPrice &price)
{
    if (!m_params->ReadFlag(
            kNetPhone, QStringLiteral("NetPhone Sistemi Aktif"), QStringLiteral("0")))
        return;
    const QString &trunk = m_fields->NetPhoneTrunk();
    if (trunk.isEmpty() || price.pulses != 0)
        return;
    if (!isNetPhoneTrunk(trunk)
        && !m_params->ReadFlag(
            kNetPhone, QStringLiteral("Tum dis hatlari kullan"), QStringLiteral("0")))
        return;
    PriceByCountryCode(call, price, PerMinuteRule::NetPhone);
}

void CallPricer::PriceByCountryCode(const CallToPrice &call, CallPrice &price, PerMinuteRule rule)
{
    const bool kocNet = rule == PerMinuteRule::KocNet;
    const QString dialled = asStored(call.dialledNumber, "ARANANNO");

    const int start = wholeOr(
        m_params->ReadParam(kNetPhone, QStringLiteral("Ulke Kodu Baslangıcı"), QStringLiteral("2")),
        2);
    // The two rules create the key with their own default; whichever reads it first wins.
    const int length = wholeOr(m_params->ReadParam(kNetPhone, QStringLiteral("Ulke Kodu Uzunlugu"),
                                   kocNet ? QStringLiteral("5") : QStringLiteral("3")),
        2);
    const QString code = piece(dialled, start, length);
    if (kocNet)
        explain(QStringLiteral("Ulke Kodu Okundu :") + code);

    // The first row in the order the tariff was entered.
    const Lookup row = lookupFirst(
        QStringLiteral("SELECT ULKEKODU,FIYAT FROM TELTARIFE WHERE ULKEKODU=? ORDER BY TARIFEID"),
        code, 1);
    if (row.failed)
        reportError(QStringLiteral("Query Calismadi : ") + row.error);
    double rate = 0;
    if (row.found) {
        rate = row.value.toDouble();
    } else {
        price.noteTexts += QStringLiteral("Ulke Kodu Tarifede Yok : ") + code;
        rate = m_numbers
                   .decimal(m_params->ReadParam(kNetPhone,
                       QStringLiteral("Ulke Kodu Tarifesinde Yoksa Fiyat"), QStringLiteral("1")))
                   .value_or(0);
        if (kocNet)
            explain(QStringLiteral("Ulke Kodu Fiyatı Bulunamadı :") + code);
    }
    if (kocNet)
        explain(QStringLiteral("Ulke Kodu Fiyatı  :") + m_numbers.text(rate));

    const double minutes = DurationMinutes(asStored(call.duration, "SURE"));
    if (kocNet)
        explain(QStringLiteral("Hesaplanan süre : ") + m_numbers.text(minutes));
    // Whole hundredths of a minute, so the minimum-duration test below is exact.
    const double hundredths = RoundHalfEven(minutes * 100);
    const double rounded = hundredths / 100;

    double amount = rate * rounded;
    double exchangeRate = 1;
    if (amount != 0) {
        const double r = m_exchangeRate ? m_exchangeRate(m_priceListCurrency,
                             QStringLiteral("KUR3"), m_programDate ? m_programDate() : QDate())
                                        : 1;
        if (kocNet || r > 0) {
            amount *= r;
            exchangeRate = r;
        }
    }

    // minutes x 60 < minimum, in hundredths: 0.7 minutes is 42 seconds, not 41.99...
    if (hundredths * 60 < wholeOr(m_minimumSeconds, 15) * 100.0) {
        amount = 0;
        if (kocNet)
            explain(QStringLiteral("Toplam Süre min süreden daha az olduğu için fiyat sıfırlandı"));
    }

    const double factor = m_numbers.decimal(m_roundingFactor).value_or(100);
    if (factor != 0)
        amount = RoundHalfEven(amount * factor) / factor;

    price.price = amount;
    if (m_pulsePrice != 0)
        price.pulses = pulsesOf(amount / m_pulsePrice);
    price.rule = rule;
    price.countryCode = code;
    price.codeInTariff = row.found;
    price.minuteRate = rate;
    price.minutes = rounded;
    price.currency = m_priceListCurrency;
    price.exchangeRate = exchangeRate;

    // The minutes are followed by "sn" although they are minutes; sites read it so.
    explain(kSeparator);
    explain((kocNet ? QStringLiteral("KocNet") : QStringLiteral("NetPhone"))
        + QStringLiteral(" Kullanıldı BFiyatxSure : ") + m_numbers.text(rate) + QLatin1Char('x')
        + m_numbers.text(rounded) + QStringLiteral("sn =") + m_numbers.text(amount));
    explain(kSeparator);
}

double CallPricer::DurationMinutes(const QString &duration)
{
    const auto whole = [](const QString &text) { return double(wholeOr(text, 0)); };
    const auto decimal
        = [this](const QString &text) { return m_numbers.decimal(text).value_or(0); };
    // Hours and minutes are read as decimal numbers, seconds as whole ones.
    switch (duration.size()) {
    case 2: return whole(duration) / 60;
    case 5:
        if (m_params->ReadFlag(kNetPhone, QStringLiteral("Sure 5 Karekter ama iki nokta yok"),
                QStringLiteral("0"))) {
            return decimal(duration.mid(0, 1)) * 60 + decimal(duration.mid(1, 2))
                + whole(duration.mid(3, 2)) / 60;
        }
        return decimal(duration.mid(0, 2)) + whole(duration.mid(3, 2)) / 60;
    case 8:
        return decimal(duration.mid(0, 2)) * 60 + decimal(duration.mid(3, 2))
            + whole(duration.mid(6, 2)) / 60;
    default: return 0;
    }
}

CallPricer::Lookup CallPricer::lookupFirst(const QString &sql, const QString &boundText, int column)
{
    Lookup result;
    if (Status s = m_db->open(); !s) {
        result.failed = true;
        result.error = s.error();
        return result;
    }
    QSqlQuery q(m_db->database());
    q.setForwardOnly(true);
    const QString statement = m_db->dialect().translate(sql);
    m_db->willExecute(statement);
    // A null text would bind as NULL and match nothing; the empty text is looked up as it is.
    const QString text = boundText.isNull() ? QString::fromLatin1("") : boundText;
    if (!q.prepare(statement)) {
        result.failed = true;
        result.error = q.lastError().text();
        return result;
    }
    q.addBindValue(text);
    if (!q.exec()) {
        result.failed = true;
        result.error = q.lastError().text();
        return result;
    }
    if (q.next()) {
        result.found = true;
        result.value = q.value(column);
    }
    return result;
}

void CallPricer::explain(const QString &line)
{
    m_display->appendNote(line);
}

void CallPricer::reportError(const QString &text)
{
    if (m_reportError)
        m_reportError(text);
    else if (m_ui)
        m_ui->showError(text);
}
