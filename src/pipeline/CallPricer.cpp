/*
 * Decides whether a parsed call line is kept and works out its price, its pulse count and the
 * notes shown beside it. The object holds settings read from the parameter store.
 * loadStartupValues and loadPulseSettings fill them, and readSettings copies them and adds the
 * switches read for each chunk of lines. priceCall runs AcceptCall, BasePrice, then the KocNet,
 * NetPhone and destination rules in that order, all on the same PricedCall, so each later rule
 * sees what the earlier ones wrote. The NetPhone rule needs zero pulses and the destination rule
 * needs no per-minute rule, so an earlier rule can block a later one.
 */
#include "pipeline/CallPricer.h"

#include "data/ParamStore.h"
#include "data/Rounding.h"
#include "data/Schema.h"
#include "pipeline/DestinationTariff.h"

#include <algorithm>
#include <limits>

namespace {

// Parameter store sections used here more than once; kSeparator frames each per-minute and
// destination summary in the notes.
const QString kGeneral = QStringLiteral("Genel");
const QString kNetPhone = QStringLiteral("NetPhone");
const QString kSeparator = QStringLiteral("=================================");

// The width of a SANTRAL text column: pricing reads the items as the row holds them.
QString asStored(const QString &text, const char *column)
{
    // Looked up once per process and kept. Without a SANTRAL table or without that column, the
    // text passes through whole.
    static const TableDef *const calls = Schema::table(QStringLiteral("SANTRAL"));
    const ColumnDef *def = calls ? calls->column(QString::fromLatin1(column)) : nullptr;
    // A width of 0 or less also leaves the text whole; a width of 20 keeps the first 20
    // characters.
    return def && def->width > 0 ? text.left(def->width) : text;
}

// Copy(text, start, length) with positions from 1: a start below 1 counts as 1, and the
// piece is shorter when the text ends first.
QString piece(const QString &text, int start, int length)
{
    if (length <= 0)
        return {};
    // Example: piece("0441234", 2, 2) gives "44". A start of 0 reads from the first character, and
    // a start past the end gives an empty string.
    return text.mid(std::max(start, 1) - 1, length);
}

// The fallback is used whenever DecimalText::whole cannot read the text as a whole number, empty
// text included.
int wholeOr(const QString &text, int fallback)
{
    return DecimalText::whole(text).value_or(fallback);
}

// A price far beyond any pulse count would not fit the KONTUR column; keep to its range.
int pulsesOf(double value)
{
    const double limit = std::numeric_limits<int>::max();
    // The value is rounded with RoundHalfEven first and then bounded to ±INT_MAX, so the int
    // conversion never overflows.
    return int(std::clamp(RoundHalfEven(value), -limit, limit));
}

// Explanations for whoever watches the display; never call lines.
void explain(PricedCall &out, const QString &line)
{
    // Notes keep the order in which the rules add them.
    out.notes.append(line);
}

bool isNetPhoneTrunk(const QString &trunk, const PricingSettings &settings)
{
    // An empty trunk is never a NetPhone trunk, whatever the configured trunk list holds.
    return !trunk.isEmpty() && settings.netPhoneTrunks.contains(trunk);
}

CallToPrice toPrice(const ParsedCall &call)
{
    // Only these four fields reach BasePrice and the two Price methods, so those can be called
    // without a whole ParsedCall.
    return {call.items.extension, call.items.dialledNumber, call.items.duration, call.pulseText};
}

} // namespace

CallPricer::CallPricer(ParamStore *params, const QLocale &locale)
    : m_params(params)
{
    // Every load method uses the parameter store; a null one is caught here in debug builds.
    Q_ASSERT(params);
    // Prices and durations are parsed and printed with this locale's decimal rules.
    m_settings.numbers = DecimalText(locale);
}

void CallPricer::loadStartupValues()
{
    // Several of these are kept as raw text. Minimum seconds, the rounding factor and the
    // missing-code rate are converted at each use, each with its own fallback.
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
    // The price is parsed by locale and the limit as a whole number. Either failure returns before
    // anything is assigned, so both keep their previous values.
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
    // Prices up to 1000, such as 0.05 or 1000 itself, were kept unchanged above.
    m_settings.pulseLimit = *limit;
    return {};
}

PricingSettings CallPricer::readSettings(const QDate &programDate)
{
    // A copy: the per-round switches below never change the held settings, and each call reads
    // them fresh from the store.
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
    // Destination settings come from the same store, so a round sees them together with the
    // switches above.
    readDestinationSettings(*m_params, s);
    return s;
}

Result<QString> CallPricer::pulseTrace(const ParsedCall &call, const FieldColumns &columns)
{
    QString columnText;
    QString excerpt;
    // Only the Main layout reads a pulse column. For other layouts the trace has an empty column
    // number and excerpt and never fails.
    if (call.layout == CallLayout::Main) {
        columnText = columns.pulseStartText;
        const std::optional<int> column = DecimalText::whole(columnText);
        if (!column)
            return Result<QString>::failure(
                QStringLiteral("KONTUR Bas Kolon No geçerli bir tam sayı değil : '%1'")
                    .arg(columnText));
        // Example: column text "40" shows characters 40 to 44 of the raw line, or fewer if the
        // line ends first.
        excerpt = piece(call.line, *column, 5);
    }
    return QStringLiteral("Kontur Sıra No :") + columnText
           + QStringLiteral("KOnturun İlk 5 Karekteri:") + excerpt + QLatin1Char(':');
}

void CallPricer::readDestinationSettings(ParamStore &params, PricingSettings &s)
{
    const QString section = QStringLiteral("Tarife");
    s.destinationTariff
        = params.ReadFlag(section, QStringLiteral("Hedef Tarifesi Aktif"), QStringLiteral("0"));
    s.allFromTariff = params.ReadFlag(section, QStringLiteral("Tüm Çağrılar Tarifeden"),
                                      QStringLiteral("0"));
    // Trimmed so that stray spaces in the setting do not stop it matching the dialled number's
    // prefix; an empty code strips nothing.
    s.accessCode = params.ReadParam(section, QStringLiteral("Dış Hat Erişim Kodu"), QString())
                       .trimmed();
    // Kept as text and read with wholeOr(…, 0) at pricing, so a value that is not a number means
    // no free seconds.
    s.freeSeconds
        = params.ReadParam(section, QStringLiteral("Ücretsiz Süre (sn)"), QStringLiteral("0"));
}

bool CallPricer::AcceptCall(const ParsedCall &call, const PricingSettings &settings)
{
    // The checks run in order and the first that holds keeps the call; with KocNet on, every line
    // is kept.
    if (settings.kocNet)
        return true;
    // An exchange on IP trunks sends no pulses: the tariff prices what would be dropped.
    if (settings.destinationTariff && wholeOr(call.pulseText, 0) == 0)
        return true;
    if (isNetPhoneTrunk(call.netPhoneTrunk, settings))
        return true;
    // Unparseable pulse text becomes -1 here and is dropped, although the destination check above
    // counted it as 0. Example with a limit of 9999: 1 to 9998 pulses are kept, while 0 and 9999
    // are not.
    const int pulses = wholeOr(call.pulseText, -1);
    return pulses >= 1 && pulses < settings.pulseLimit;
}

PricedCall CallPricer::priceCall(const ParsedCall &call, const PricingSettings &settings,
                                 TariffLookup &tariffs)
{
    PricedCall out;
    out.call = call;
    out.accepted = AcceptCall(call, settings);
    // A dropped call comes back with its default price and no notes.
    if (!out.accepted)
        return out;
    // Each rule below returns at once when its switch or condition is off, leaving the price from
    // the step before untouched.
    BasePrice(toPrice(call), settings, tariffs, out);
    applyKocNetRule(call, settings, tariffs, out);
    applyNetPhoneRule(call, settings, tariffs, out);
    applyDestinationRule(call, settings, tariffs, out);
    return out;
}

void CallPricer::BasePrice(const CallToPrice &call, const PricingSettings &settings,
                           TariffLookup &tariffs, PricedCall &out)
{
    CallPrice &price = out.price;
    price.pulses = wholeOr(call.pulseText, 0);
    // Reached only when AcceptCall kept the call by another test, such as KocNet. A count equal to
    // the limit is still priced here.
    if (price.pulses > settings.pulseLimit) {
        price.price = 0;
        price.noteTexts += QStringLiteral("Yüksek Kontur Değeri");
        return;
    }

    price.price = price.pulses * settings.pulsePrice;
    // The lookup is told both keys before either is read; a switched-off multiplier passes an
    // empty key.
    tariffs.expect(settings.dialledMultipliers ? asStored(call.dialledNumber, "ARANANNO")
                                               : QString(),
                   settings.extensionMultipliers ? asStored(call.extension, "ICHAT") : QString());
    // The dialled multiplier recomputes from the pulses rather than scaling the price, e.g. 12
    // pulses x 2 x 0.01 = 0.24.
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
        // A failed extension read is only a notice, and it counts as no multiplier.
        if (row.failed)
            out.notices.append(row.error);
        const double multiplier = row.found ? row.value : 0;
        // Zero or negative multipliers are ignored. A multiplier of 1.5 turns 0.24 into 0.36 and
        // adds " x1.5" to the note.
        if (multiplier > 0) {
            price.price *= multiplier;
            price.noteTexts += QStringLiteral(" x") + settings.numbers.text(multiplier);
        }
    }
}

void CallPricer::applyKocNetRule(const ParsedCall &call, const PricingSettings &settings,
                                 TariffLookup &tariffs, PricedCall &out)
{
    // A line is priced per minute here only when KocNet is on and the line holds an R between two
    // spaces.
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
    // Pulses are checked after BasePrice and the KocNet rule, so a call the KocNet rule priced to
    // a non-zero pulse count is not priced again here.
    if (trunk.isEmpty() || out.price.pulses != 0)
        return;
    // With the all-trunks switch on, any non-empty trunk qualifies.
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

    // Example: start 2 and length 2 read "44" from "0441234". The length comes from the tariff
    // under key 5 for KocNet and key 3 for NetPhone, and is 2 when that value is not a number.
    const int start = wholeOr(settings.countryCodeStart, 2);
    const int length = wholeOr(
        tariffs.countryCodeLength(kocNet ? QStringLiteral("5") : QStringLiteral("3")), 2);
    const QString code = piece(dialled, start, length);
    if (kocNet)
        explain(out, QStringLiteral("Ulke Kodu Okundu :") + code);

    const TariffLookup::Found row = tariffs.minuteRate(code);
    // A failed query is reported and then handled like a code missing from the tariff.
    if (row.failed)
        out.errors.append(QStringLiteral("Query Calismadi : ") + row.error);
    double rate = 0;
    if (row.found) {
        rate = row.value;
    } else {
        price.noteTexts += QStringLiteral("Ulke Kodu Tarifede Yok : ") + code;
        // The site's fallback rate, or 0 when that setting is not a number.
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

    // Example: a rate of 0.05 x 2.5 minutes gives 0.125 before conversion.
    double amount = rate * rounded;
    double exchangeRate = 1;
    // A zero amount skips the exchange rate lookup and keeps the rate at 1.
    if (amount != 0) {
        const double r = tariffs.exchangeRate(settings.priceListCurrency, QStringLiteral("KUR3"),
                                              settings.programDate);
        // KocNet uses any returned rate, even 0. NetPhone keeps the list-currency amount when the
        // rate is not positive.
        if (kocNet || r > 0) {
            amount *= r;
            exchangeRate = r;
        }
    }

    // minutes x 60 < minimum, in hundredths: 0.7 minutes is 42 seconds, not 41.99...
    if (hundredths * 60 < wholeOr(settings.minimumSeconds, 15) * 100.0) {
        // Example: 12 seconds is 20 hundredths, and 1200 < 1500 with the 15-second default, so the
        // price is 0.
        amount = 0;
        if (kocNet)
            explain(out, QStringLiteral(
                             "Toplam Süre min süreden daha az olduğu için fiyat sıfırlandı"));
    }

    // A factor of 100000 keeps five decimals. A factor of 0 skips rounding, and a value that is
    // not a number falls back to 100.
    const double factor = numbers.decimal(settings.roundingFactor).value_or(100);
    if (factor != 0)
        amount = RoundHalfEven(amount * factor) / factor;

    price.price = amount;
    // Pulses follow the money so that the KONTUR column agrees with it: 0.36 at 0.01 a pulse gives
    // 36. A zero pulse price leaves the earlier count.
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

void CallPricer::applyDestinationRule(const ParsedCall &call, const PricingSettings &settings,
                                      TariffLookup &tariffs, PricedCall &out)
{
    // Skipped when KocNet or NetPhone has already priced the call.
    if (!settings.destinationTariff || out.price.rule != PerMinuteRule::None)
        return;
    // Unparseable pulse text counts as zero pulses here too.
    if (!settings.allFromTariff && wholeOr(call.pulseText, 0) != 0)
        return;
    PriceByDestination(toPrice(call), call.endedAt, settings, tariffs, out);
}

void CallPricer::PriceByDestination(const CallToPrice &call, const QDateTime &endedAt,
                                    const PricingSettings &settings, TariffLookup &tariffs,
                                    PricedCall &out)
{
    CallPrice &price = out.price;
    const DecimalText &numbers = settings.numbers;
    // A call without an end time is dated midnight of the program date, which then picks both the
    // tariff row and the time bands.
    const QDateTime ended = endedAt.isValid()
                                ? endedAt
                                : QDateTime(settings.programDate, QTime(0, 0));
    const QDate day = ended.date();
    QString number = asStored(call.dialledNumber, "ARANANNO").trimmed();
    // Example: access code "0" turns "02125551234" into "2125551234"; a number not starting with
    // the code is kept as it is.
    if (!settings.accessCode.isEmpty() && number.startsWith(settings.accessCode))
        number = number.mid(settings.accessCode.size());

    // Every earlier price and pulse count is dropped. From here the destination tariff alone
    // decides, and an unmatched number ends at 0.
    price.byDestination = true;
    price.price = 0;
    price.pulses = 0;
    price.tariffPrefix.clear();
    price.callClass.clear();
    price.carrierCost = 0;

    const DestinationTariff *tariff = tariffs.destinations();
    const DestinationTariff::Row *row = tariff ? tariff->match(number, day) : nullptr;
    if (!row) {
        // Only the first six characters go into the note.
        const QString missing = QStringLiteral("Tarifede Yok : ") + number.left(6);
        price.noteTexts += missing;
        explain(out, missing);
        return;
    }
    price.tariffPrefix = row->prefix;
    price.callClass = row->callClass;
    explain(out, QStringLiteral("Hedef : ") + row->prefix + QLatin1Char(' ') + row->name
                     + QStringLiteral(" (") + row->callClass + QLatin1Char(')'));

    const int seconds
        = int(RoundHalfEven(DurationMinutes(asStored(call.duration, "SURE"), settings) * 60));
    explain(out, QStringLiteral("Süre : ") + QString::number(seconds) + QStringLiteral(" sn"));
    // Calls strictly shorter than the free time cost nothing and skip the minimum below.
    if (seconds < wholeOr(settings.freeSeconds, 0)) {
        explain(out, QStringLiteral("Ücretsiz süreden kısa, fiyat sıfır"));
        return;
    }

    // The set-up charge is added at its own value, outside any band multiplier.
    double carrier = row->setUp;
    if (row->setUp != 0)
        explain(out, QStringLiteral("Açılış : ") + numbers.text(row->setUp));
    if (seconds > 0) {
        // Step k starts at `first + k x step`; each is priced at the band it starts in, so a
        // call crossing a band boundary is split there.
        const QDateTime started = ended.addSecs(-seconds);
        // A negative first step counts as 0.
        const qint64 first = std::max(row->firstSeconds, 0);
        const qint64 step = row->stepSeconds;
        // Further steps after the first, rounded up. Example: 95 seconds with first 30 and step 60
        // gives (65 + 59) / 60 = 2 steps, starting at 30 and 90, so end is 150.
        const qint64 further = step > 0 && seconds > first ? (seconds - first + step - 1) / step
                                                           : 0;
        const qint64 end = first + further * step; // the offset after the last step started
        qint64 from = 0;
        // The loop makes at least one pass, so the first price is charged even when end is 0. Each
        // pass covers one time band, from `from` up to its next change.
        while (from < std::max<qint64>(end, 1)) {
            const QDateTime at = started.addSecs(from);
            const double m = tariff->multiplier(row->band, at);
            // The loop moves at least one second forward each pass, so it always advances even
            // when the next change is not after `at`.
            const qint64 to = std::max(from + 1, at.secsTo(tariff->nextChange(row->band, at)) + from);
            double part = 0;
            QStringList what;
            if (from == 0) {
                part += row->firstPrice;
                what << QStringLiteral("ilk adım");
            }
            // Further steps starting in [from, to).
            if (further > 0) {
                // Counts the further steps that start before an offset: the rounded-up (offset -
                // first) / step, at most `further`, and 0 up to `first`.
                const auto startingBefore = [&](qint64 offset) -> qint64 {
                    if (offset <= first)
                        return 0;
                    return std::min(further, (offset - first + step - 1) / step);
                };
                // Example from above with a band change at 60: the first pass takes the first
                // price and 1 step (at 30), and the second pass takes 1 step (at 90).
                const qint64 n = startingBefore(to) - startingBefore(from);
                if (n > 0) {
                    part += double(n) * row->stepPrice;
                    what << QString::number(n) + QStringLiteral(" adım x ")
                                + numbers.text(row->stepPrice);
                }
            }
            if (!what.isEmpty()) {
                carrier += part * m;
                explain(out, QStringLiteral("Bant ") + at.time().toString(QStringLiteral("HH:mm"))
                                 + QStringLiteral(" x") + numbers.text(m) + QStringLiteral(" : ")
                                 + what.join(QStringLiteral(" + ")) + QStringLiteral(" = ")
                                 + numbers.text(part * m));
            }
            from = to;
        }
    }
    // The minimum is compared with the carrier cost in the row's currency, before conversion and
    // mark-up.
    if (carrier < row->minimum) {
        carrier = row->minimum;
        explain(out, QStringLiteral("En az ücret : ") + numbers.text(row->minimum));
    }

    const double factor = numbers.decimal(settings.roundingFactor).value_or(100);
    const auto rounded = [factor](double v) {
        return factor != 0 ? RoundHalfEven(v * factor) / factor : v;
    };
    double amount = carrier;
    // With no currency or a zero cost, price.currency and exchangeRate are left unchanged.
    if (!row->currency.trimmed().isEmpty() && amount != 0) {
        const double r
            = tariffs.exchangeRate(row->currency.trimmed(), QStringLiteral("KUR3"), day);
        amount *= r;
        price.currency = row->currency.trimmed();
        price.exchangeRate = r;
        explain(out, QStringLiteral("Kur ") + price.currency + QStringLiteral(" : ")
                         + numbers.text(r));
    }
    // The carrier cost is the converted, rounded cost before any mark-up.
    price.carrierCost = rounded(amount);

    const QString group = tariff->extensionGroup(asStored(call.extension, "ICHAT"));
    if (const std::optional<DestinationTariff::MarkUp> markUp
        = tariff->markUp(row->callClass, group)) {
        // Example: 2.00 at 20% plus 0.50 gives 2.90. The group comes from the extension; with no
        // mark-up for that class and group, the cost stays as it is.
        amount = amount * (1 + markUp->percent / 100) + markUp->fixed;
        explain(out, QStringLiteral("Kar : %") + numbers.text(markUp->percent)
                         + QStringLiteral(" + ") + numbers.text(markUp->fixed));
    }
    amount = rounded(amount);

    price.price = amount;
    if (settings.pulsePrice != 0)
        price.pulses = pulsesOf(amount / settings.pulsePrice);
    explain(out, kSeparator);
    explain(out, QStringLiteral("Hedef Tarifesi Kullanıldı : ") + numbers.text(price.carrierCost)
                     + QStringLiteral(" -> ") + numbers.text(amount));
    explain(out, kSeparator);
}

double CallPricer::DurationMinutes(const QString &duration, const PricingSettings &settings)
{
    // Unparseable parts count as 0, so a malformed duration gives a shorter time rather than a
    // failure.
    const auto whole = [](const QString &text) { return double(wholeOr(text, 0)); };
    const auto decimal
        = [&settings](const QString &text) { return settings.numbers.decimal(text).value_or(0); };
    // Hours and minutes are read as decimal numbers, seconds as whole ones.
    switch (duration.size()) {
    // Example: "45" is 0.75 minutes.
    case 2: return whole(duration) / 60;
    case 5:
        if (settings.hourDigitDuration) {
            // Example: "13015" is 1 hour, 30 minutes and 15 seconds, which is 90.25 minutes.
            // Characters are read by position, so separators are never checked.
            return decimal(duration.mid(0, 1)) * 60 + decimal(duration.mid(1, 2))
                + whole(duration.mid(3, 2)) / 60;
        }
        // Example: "02:30" is 2.5 minutes; the third character is skipped, whatever it is.
        return decimal(duration.mid(0, 2)) + whole(duration.mid(3, 2)) / 60;
    case 8:
        // Example: "01:02:03" is 62.05 minutes.
        return decimal(duration.mid(0, 2)) * 60 + decimal(duration.mid(3, 2))
            + whole(duration.mid(6, 2)) / 60;
    default: return 0;
    }
}
