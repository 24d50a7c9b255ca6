#pragma once

#include "data/Result.h"
#include "pipeline/CallPrice.h"
#include "pipeline/StoredCall.h"

#include <functional>

class TFSDM;

// `StoreCall`: turns a priced call into one SANTRAL row.
class CallStore
{
public:
    using AfterNewRow = std::function<Status(const StoredCall &)>;

    explicit CallStore(TFSDM &sdm);

    // The folio posting; runs after every new row. Its failure is the store's failure, but
    // the call row stays stored (unposted) so it can be posted by hand.
    void setAfterNewRow(AfterNewRow handler) { m_afterNewRow = std::move(handler); }

    // A call that pricing does not accept is not an error, and writes nothing.
    Status StoreCall(const PricedCall &call);
    // Whether the last StoreCall wrote its row: a failure after it (the folio posting) leaves
    // the call stored, a failure before it stores nothing.
    bool rowWritten() const { return m_rowWritten; }

private:
    TFSDM &m_sdm;
    AfterNewRow m_afterNewRow;
    bool m_rowWritten = false;
};
