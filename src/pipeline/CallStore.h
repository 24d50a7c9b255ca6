#pragma once

#include "data/Result.h"
#include "pipeline/CallPrice.h"
#include "pipeline/StoredCall.h"

#include <functional>
#include <memory>
#include <optional>

#include <QVariant>

class TDDSet;
class TFSDM;

// `StoreCall`: turns a priced call into one SANTRAL row.
class CallStore
{
public:
    using AfterNewRow = std::function<Status(const StoredCall &)>;

    explicit CallStore(TFSDM &sdm);
    ~CallStore();

    // The folio posting; runs after every new row. Its failure is the store's failure, but
    // the call row stays stored (unposted) so it can be posted by hand.
    void setAfterNewRow(AfterNewRow handler) { m_afterNewRow = std::move(handler); }

    // A call that pricing does not accept is not an error, and writes nothing. `room`: the
    // extension's YERI as read, invalid when the extension is not defined, empty when it
    // could not be read. `stay`: the room's first stay when it was read with the room.
    Status StoreCall(const PricedCall &call, const std::optional<QVariant> &room,
                     const std::optional<QVariantList> &stay = std::nullopt);
    // Whether the last StoreCall wrote its row: a failure after it (the folio posting) leaves
    // the call stored, a failure before it stores nothing.
    bool rowWritten() const { return m_rowWritten; }
    // The table's columns are read again for the next call (a round of lines begins:
    // columns may have been added meanwhile).
    void forgetShape() { m_santral.reset(); }

private:
    TFSDM &m_sdm;
    // Kept open for its columns between calls: reading them is a trip to the server.
    std::unique_ptr<TDDSet> m_santral;
    AfterNewRow m_afterNewRow;
    bool m_rowWritten = false;
};
