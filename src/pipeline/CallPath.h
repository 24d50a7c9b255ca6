#pragma once

#include "data/Result.h"
#include "pipeline/CallPrice.h"
#include "pipeline/ParsedCall.h"
#include "pipeline/TariffBook.h"
#include "pipeline/TariffTables.h"

#include <optional>

class CallPricer;
class CallStore;
class FieldExtractor;
class LiveDisplay;
class PhoneCommands;
class TFSDM;

// The road of one call line to its row, each step a function of what the step before gave:
// line text -> ParsedCall -> PricedCall -> the SANTRAL row with its folio posting. The
// settings the steps need are read once for the lines that come together (`readSettings`),
// and what the steps explain reaches the display from their results.
class CallPath
{
public:
    CallPath(TFSDM &sdm, LiveDisplay &display, FieldExtractor &fields, CallPricer &pricer,
             CallStore &store, PhoneCommands &commands);

    // The column definitions, the pricing switches and the program date, for the lines that
    // follow until the next read.
    void readSettings();
    const FieldColumns &columns() const { return m_columns; }
    const PricingSettings &settings() const { return m_settings; }
    const TariffBook &tariffBook() const { return m_tariffBook; }

    // The first two steps, with their explanations shown and their failed look-ups told.
    // Fails when the pulse column is not a whole number, which ends the line's store.
    Result<PricedCall> price(const QString &line);
    // `StoreCall` of a line: priced, then written with its posting. A call pricing does not
    // accept is not an error.
    Status storeLine(const QString &line);
    // Whether the last storeLine wrote its row (a failed posting leaves it stored).
    bool rowWritten() const;
    // The last storeLine's priced call, accepted or not; empty when it could not be priced.
    const std::optional<PricedCall> &lastPriced() const { return m_lastPriced; }

    bool HandlePhoneCommand(const QString &line);
    // The line dials the telephone commands' prefix (PhoneCommands::isCommand).
    bool isPhoneCommand(const QString &line);

private:
    TFSDM &m_sdm;
    LiveDisplay &m_display;
    FieldExtractor &m_fields;
    CallPricer &m_pricer;
    CallStore &m_store;
    PhoneCommands &m_commands;
    // Loaded while the destination tariff is on, again only when its tables changed.
    TariffBook m_tariffBook;
    // Their answers kept for the lines that come together.
    TariffTables m_tariffs;
    QString m_tariffFailure;
    FieldColumns m_columns;
    PricingSettings m_settings;
    std::optional<PricedCall> m_lastPriced;
};
