#pragma once

#include "data/Result.h"
#include "pipeline/StoredCall.h"

#include <functional>

class CallPricer;
class FieldExtractor;
class LiveDisplay;
class TFSDM;

// `StoreCall`: turns the current line into one priced SANTRAL row.
class CallStore
{
public:
    using AfterNewRow = std::function<Status(const StoredCall &)>;

    CallStore(TFSDM &sdm, FieldExtractor &fields, CallPricer &pricer);

    // The folio posting; runs after every new row. Its failure is the store's failure, but
    // the call row stays stored (unposted) so it can be posted by hand.
    void setAfterNewRow(AfterNewRow handler) { m_afterNewRow = std::move(handler); }

    // Stores `CurrentLine`. A call that pricing does not accept is not an error.
    Status StoreCall();
    // Whether the last StoreCall wrote its row: a failure after it (the folio posting) leaves
    // the call stored, a failure before it stores nothing.
    bool rowWritten() const { return m_rowWritten; }

private:
    TFSDM &m_sdm;
    FieldExtractor &m_fields;
    CallPricer &m_pricer;
    AfterNewRow m_afterNewRow;
    bool m_rowWritten = false;
};
