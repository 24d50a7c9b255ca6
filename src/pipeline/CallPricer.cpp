#include "pipeline/CallPricer.h"

#include "data/ParamStore.h"
#include "data/Rounding.h"
#include "data/Schema.h"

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

// Explanations for whoever watches the display; never call lines.
void explain(PricedCall &out, const QString &line)
{
    out.notes.append(line);
}

bool isNetPhoneTrunk(const QString &trunk, const PricingSettings &settings)
{
    return !trunk.isEmpty() && settings.netPhoneTrunks.contains(trunk);
}

CallToPrice toPrice(const ParsedCall &call)
{
    return {call.items.extension, call.items.dialledNumber, call.items.duration, call.pulseText};
}

} // namespace

CallPricer::CallPricer(ParamStore *params, const QLocale &locale)
    : m_params(params)
{
    Q_ASSERT(params);
    m_settings.numbers = DecimalText(locale);
}

void CallPricer::loadStartupValues()
{
    m_settings.dialledMultipliers = m_params->ReadFlag(
        kGeneral, QStringLiteral("Bazi Telefonlara Carpan Uygula"), QStringLiteral("0"));
    m_settings.netPhoneTrunks = m_params->ReadParam(
        kNetPhone, QStringLiteral("Netphone Dış Hatları"), QStringLiteral("-"));
    m_settings.minimumSeconds = m_params->ReadParam(
        kNetPhone, QStringLiteral("Ücretleme İçin Min Süre"), QStringLiteral("15"));
    m_settings.roundingFactor = m_params->ReadParam(
        kNetPhone, QStringLiteral("TL Fiyat Yuvarlama"), QStringLiteral("100000"));
    m_settings.priceListCurrency = m_params->ReadParam(
        kNetPhone, QStringLiteral("Fiyat Listesi Doviz Kodu"), QStringLiteral("EURO"));
}

Status CallPricer::loadPulseSettings()
{
    const QString priceKey = QStringLiteral("Kontür ücreti");
    const QString limitKey = QStringLiteral("Kontür limiti");
    const QString priceText = m_params->ReadParam(kGeneral, priceKey, QStringLiteral("10000"));
    const QString limitText = m_params->ReadParam(kGeneral, limitKey, QStringLiteral("9999"));
    const std::optional<double> price = m_settings.numbers.decimal(priceText);
    if (!price)
        return Status::failure(QStringLiteral("%1 / %2 geçerli bir sayı değil : '%3'")
                                   .arg(kGeneral, priceKey, priceText));
    const std::optional<int> limit = DecimalText::whole(limitText);
    if (!limit)
        return Status::failure(QStringLiteral("%1 / %2 geçerli bir tam sayı değil : '%3'")
                                   .arg(kGeneral, limitKey, limitText));
    // Sites type the price of one pulse in millionths ("10000" is 0.01).
    m_settings.pulsePrice = *price > 1000 ? *price / 1000000 : *price;
    m_settings.pulseLimit = *limit;
    return {};
}

PricingSettings CallPricer::readSettings(const QDate &programDate)
{
    PricingSettings s = m_settings;
    s.programDate = programDate;
    s.kocNet = m_params->ReadFlag(
        QStringLiteral("IPPhone"), QStringLiteral("Koc Net Aktif"), QStringLiteral("1"));
    s.extensionMultipliers = m_params->ReadFlag(
        QStringLiteral("Tarife"), QStringLiteral("Ichat carpan uygula "), QStringLiteral("0"));
    s.netPhone = m_params->ReadFlag(
        kNetPhone, QStringLiteral("NetPhone Sistemi Aktif"), QStringLiteral("0"));
    s.allTrunksNetPhone = m_params->ReadFlag(
        kNetPhone, QStringLiteral("Tum dis hatlari kullan"), QStringLiteral("0"));
    s.countryCodeStart = m_params->ReadParam(
        kNetPhone, QStringLiteral("Ulke Kodu Baslangıcı"), QStringLiteral("2"));
    s.missingCodeRate = m_params->ReadParam(
        kNetPhone, QStringLiteral("Ulke Kodu Tarifesinde Yoksa Fiyat"), QStringLiteral("1"));
    s.hourDigitDuration = m_params->ReadFlag(
        kNetPhone, QStringLiteral("Sure 5 Karekter ama iki nokta yok"), QStringLiteral("0"));
    return s;
}

Result<QString> CallPricer::pulseTrace(const ParsedCall &call, const FieldColumns &columns)
{
    QString columnText;
    QString excerpt;
    if (call.layout == CallLayout::Main) {
        columnText = columns.pulseStartText;
        const std::optional<int> column = DecimalText::whole(columnText);
        if (!column)
            return Result<QString>::failure(
                QStringLiteral("KONTUR Bas Kolon No geçerli bir tam sayı değil : '%1'")
                    .arg(columnText));
        excerpt = piece(call.line, *column, 5);
    }
    return QStringLiteral("Kontur Sıra No :") + columnText
           + QStringLiteral("KOnturun İlk 5 Karekteri:") + excerpt + QLatin1Char(':');
}

bool CallPricer::AcceptCall(const ParsedCall &call, const PricingSettings &settings)
{
    if (settings.kocNet)
        return true;
    if (isNetPhoneTrunk(call.netPhoneTrunk, settings))
        return true;
    const int pulses = wholeOr(call.pulseText, -1);
    return pulses >= 1 && pulses < settings.pulseLimit;
}

PricedCall CallPricer::priceCall(const ParsedCall &call, const PricingSettings &settings,
                                 TariffLookup &tariffs)
{
    PricedCall out;
    out.call = call;
    out.accepted = AcceptCall(call, settings);
    if (!out.accepted)
        return out;
    BasePrice(toPrice(call), settings, tariffs, out);
    applyKocNetRule(call, settings, tariffs, out);
    applyNetPhoneRule(call, settings, tariffs, out);
    return out;
}

void CallPricer::BasePrice(const CallToPrice &call, const PricingSettings &settings,
                           TariffLookup &tariffs, PricedCall &out)
{
    CallPrice &price = out.price;
    price.pulses = wholeOr(call.pulseText, 0);
    if (price.pulses > settings.pulseLimit) {
        price.price = 0;
        price.noteTexts += QStringLiteral("Yüksek Kontur Değeri");
        return;
    }

    price.price = price.pulses * settings.pulsePrice;
    if (settings.dialledMultipliers) {
        const TariffLookup::Found row
            = tariffs.dialledMultiplier(asStored(call.dialledNumber, "ARANANNO"));
        // A failed read leaves the plain pulse price: the call is still stored, and the
        // error is reported, rather than the call being lost.
        if (row.failed)
            out.errors.append(row.error);
        else if (row.found)
            price.price = price.pulses * row.value * settings.pulsePrice;
    }

    if (settings.extensionMultipliers) {
        const TariffLookup::Found row
            = tariffs.extensionMultiplier(asStored(call.extension, "ICHAT"));
        if (row.failed)
            out.notices.append(row.error);
        const double multiplier = row.found ? row.value : 0;
        if (multiplier > 0) {
            price.price *= multiplier;
            price.noteTexts += QStringLiteral(" x") + settings.numbers.text(multiplier);
        }
    }
}

void CallPricer::applyKocNetRule(const ParsedCall &call, const PricingSettings &settings,
                                 TariffLookup &tariffs, PricedCall &out)
{
    if (!settings.kocNet || !call.line.contains(QStringLiteral(" R ")))
        return;
    PriceByCountryCode(toPrice(call), settings, tariffs, PerMinuteRule::KocNet, out);
}

void CallPricer::applyNetPhoneRule(const ParsedCall &call, const PricingSettings &settings,
                                   TariffLookup &tariffs, PricedCall &out)
{
    if (!settings.netPhone)
        return;
    const QString &trunk = call.netPhoneTrunk;
    if (trunk.isEmpty() || out.price.pulses != 0)
        return;
    if (!isNetPhoneTrunk(trunk, settings) && !settings.allTrunksNetPhone)
        return;
    PriceByCountryCode(toPrice(call), settings, tariffs, PerMinuteRule::NetPhone, out);
}

void CallPricer::PriceByCountryCode(const CallToPrice &call, const PricingSettings &settings,
                                    TariffLookup &tariffs, PerMinuteRule rule, PricedCall &out)
{
    CallPrice &price = out.price;
    const DecimalText &numbers = settings.numbers;
    const bool kocNet = rule == PerMinuteRule::KocNet;
    const QString dialled = asStored(call.dialledNumber, "ARANANNO");

    const int start = wholeOr(settings.countryCodeStart, 2);
    const int length = wholeOr(
        tariffs.countryCodeLength(kocNet ? QStringLiteral("5") : QStringLiteral("3")), 2);
    const QString code = piece(dialled, start, length);
    if (kocNet)
        explain(out, QStringLiteral("Ulke Kodu Okundu :") + code);

    const TariffLookup::Found row = tariffs.minuteRate(code);
    if (row.failed)
        out.errors.append(QStringLiteral("Query Calismadi : ") + row.error);
    double rate = 0;
    if (row.found) {
        rate = row.value;
    } else {
        price.noteTexts += QStringLiteral("Ulke Kodu Tarifede Yok : ") + code;
        rate = numbers.decimal(settings.missingCodeRate).value_or(0);
        if (kocNet)
            explain(out, QStringLiteral("Ulke Kodu Fiyatı Bulunamadı :") + code);
    }
    if (kocNet)
        explain(out, QStringLiteral("Ulke Kodu Fiyatı  :") + numbers.text(rate));

    const double minutes = DurationMinutes(asStored(call.duration, "SURE"), settings);
    if (kocNet)
        explain(out, QStringLiteral("Hesaplanan süre : ") + numbers.text(minutes));
    // Whole hundredths of a minute, so the minimum-duration test below is exact.
    const double hundredths = RoundHalfEven(minutes * 100);
    const double rounded = hundredths / 100;

    double amount = rate * rounded;
    double exchangeRate = 1;
    if (amount != 0) {
        const double r = tariffs.exchangeRate(settings.priceListCurrency, QStringLiteral("KUR3"),
                                              settings.programDate);
        if (kocNet || r > 0) {
            amount *= r;
            exchangeRate = r;
        }
    }

    // minutes x 60 < minimum, in hundredths: 0.7 minutes is 42 seconds, not 41.99...
    if (hundredths * 60 < wholeOr(settings.minimumSeconds, 15) * 100.0) {
        amount = 0;
        if (kocNet)
            explain(out, QStringLiteral(
                             "Toplam Süre min süreden daha az olduğu için fiyat sıfırlandı"));
    }

    const double factor = numbers.decimal(settings.roundingFactor).value_or(100);
    if (factor != 0)
        amount = RoundHalfEven(amount * factor) / factor;

    price.price = amount;
    if (settings.pulsePrice != 0)
        price.pulses = pulsesOf(amount / settings.pulsePrice);
    price.rule = rule;
    price.countryCode = code;
    price.codeInTariff = row.found;
    price.minuteRate = rate;
    price.minutes = rounded;
    price.currency = settings.priceListCurrency;
    price.exchangeRate = exchangeRate;

    // The minutes are followed by "sn" although they are minutes; sites read it so.
    explain(out, kSeparator);
    explain(out, (kocNet ? QStringLiteral("KocNet") : QStringLiteral("NetPhone"))
                     + QStringLiteral(" Kullanıldı BFiyatxSure : ") + numbers.text(rate)
                     + QLatin1Char('x') + numbers.text(rounded) + QStringLiteral("sn =")
                     + numbers.text(amount));
    explain(out, kSeparator);
}

double CallPricer::DurationMinutes(const QString &duration, const PricingSettings &settings)
{
    const auto whole = [](const QString &text) { return double(wholeOr(text, 0)); };
    const auto decimal
        = [&settings](const QString &text) { return settings.numbers.decimal(text).value_or(0); };
    // Hours and minutes are read as decimal numbers, seconds as whole ones.
    switch (duration.size()) {
    case 2: return whole(duration) / 60;
    case 5:
        if (settings.hourDigitDuration) {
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
