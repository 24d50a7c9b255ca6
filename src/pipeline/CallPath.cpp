/*
 * Carries one exchange line to its stored row. readSettings refreshes the column layout, the
 * pricing settings and, when enabled, the destination tariff for a batch of lines. price parses
 * the line, stamps its end time, shows the pulse trace and prices it through the tariff tables.
 * storeLine prices the line, looks up the extension's room and stay for accepted calls, and hands
 * everything to CallStore, keeping the priced call for lastPriced. Phone commands are passed
 * straight to PhoneCommands.
 */
#include "pipeline/CallPath.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "data/UserInterface.h"
#include "pipeline/CallPricer.h"
#include "pipeline/CallStore.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/LiveDisplay.h"
#include "pipeline/PhoneCommands.h"
#include "pipeline/TariffTables.h"

namespace {
constexpr int kStatusPanel = 1;
} // namespace

// Exchange rates are resolved through the currency service at call time. rememberAnswers makes the
// tables cache their answers across a batch.
CallPath::CallPath(TFSDM &sdm, LiveDisplay &display, FieldExtractor &fields, CallPricer &pricer,
                   CallStore &store, PhoneCommands &commands)
    : m_sdm(sdm),
      m_display(display),
      m_fields(fields),
      m_pricer(pricer),
      m_store(store),
      m_commands(commands),
      m_tariffBook(sdm.DB(), sdm.params(), sdm.ui()),
      m_tariffs(sdm.DB(), sdm.params(),
                [this](const QString &currency, const QString &column, const QDate &day) {
                    return m_sdm.currency().ExchangeRate(currency, column, day);
                })
{
    m_tariffs.rememberAnswers();
}

void CallPath::readSettings()
{
    // Cached shapes and answers are dropped before rereading, so a changed layout or tariff is
    // never priced with stale values.
    m_store.forgetShape();
    m_tariffs.forget();
    m_columns = m_fields.readColumns();
    m_settings = m_pricer.readSettings(m_sdm.ProgramDate());
    if (m_settings.destinationTariff) {
        // A tariff that cannot be read is told once, and the one loaded before stays.
        const Status loaded = m_tariffBook.refresh();
        // For example, the same error on two batches is reported once. A successful load clears
        // it, so the next failure is reported again.
        if (!loaded && loaded.error() != m_tariffFailure)
            m_sdm.ReportError(loaded.error());
        m_tariffFailure = loaded ? QString() : loaded.error();
    }
}

Result<PricedCall> CallPath::price(const QString &line)
{
    ParsedCall parsed = FieldExtractor::parse(line, m_columns);
    // The date comes from the settings read at readSettings; the time comes from the clock now.
    parsed.endedAt = QDateTime(m_settings.programDate, m_sdm.clock()().time());
    for (const QString &note : parsed.notes)
        m_display.appendNote(note);
    const Result<QString> trace = CallPricer::pulseTrace(parsed, m_columns);
    // The parse notes have already been shown by the time a bad pulse trace fails the line.
    if (!trace)
        return Result<PricedCall>::failure(trace.error());
    if (UserInterface *ui = m_sdm.ui())
        ui->statusMessage(kStatusPanel, *trace);

    // Set anew for each line. Null when the tariff is off, so pricing ignores destinations.
    m_tariffs.setDestinations(m_settings.destinationTariff ? m_tariffBook.tariff() : nullptr);
    PricedCall priced = CallPricer::priceCall(parsed, m_settings, m_tariffs);
    for (const QString &note : priced.notes)
        m_display.appendNote(note);
    for (const QString &error : priced.errors)
        m_sdm.ReportError(error);
    // Held by the line's work until its transaction ends.
    for (const QString &notice : priced.notices)
        m_sdm.messages().ShowInfo(notice, false);
    return priced;
}

Status CallPath::storeLine(const QString &line)
{
    // Cleared first so that a line which cannot be priced leaves lastPriced empty.
    m_lastPriced.reset();
    const Result<PricedCall> priced = price(line);
    if (!priced)
        return Status::failure(priced.error());
    m_lastPriced = *priced;
    std::optional<QVariant> room;
    std::optional<QVariantList> stay;
    if (priced->accepted) {
        // Read with the extension as written (the column's width), as the posting would.
        const QString extension = priced->call.items.extension.left(10);
        const Result<QVariant> read = m_tariffs.extensionRoom(extension);
        if (read) {
            room = *read;
            stay = m_tariffs.takeRoomStay(extension);
        } else {
            // A failed room lookup is reported, but the call is still stored, with no room or
            // stay.
            m_sdm.ReportError(read.error());
        }
    }
    return m_store.StoreCall(*priced, room, stay);
}

bool CallPath::rowWritten() const
{
    return m_store.rowWritten();
}

bool CallPath::HandlePhoneCommand(const QString &line)
{
    return m_commands.HandlePhoneCommand(line);
}

bool CallPath::isPhoneCommand(const QString &line)
{
    return m_commands.isCommand(line);
}
