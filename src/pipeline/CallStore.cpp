#include "pipeline/CallStore.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "data/Transaction.h"

namespace {
const QString kUnknownExtension = QStringLiteral(" İç Hat Tanımları Listesinde Yok ");
// The rows a kept dataset collects before it is opened afresh, to stay small.
constexpr int kRowsKept = 200;
} // namespace

CallStore::CallStore(TFSDM &sdm)
    : m_sdm(sdm)
{
}

CallStore::~CallStore() = default;

Status CallStore::StoreCall(const PricedCall &call, const std::optional<QVariant> &room,
                             const std::optional<QVariantList> &stay)
{
    m_rowWritten = false;
    if (!call.accepted)
        return {};

    if (!m_santral || m_santral->RecordCount() >= kRowsKept) {
        // Only the row's shape is needed, not a row of the table.
        m_santral = std::make_unique<TDDSet>(&m_sdm.DB(), m_sdm.ui());
        m_santral->setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] WHERE 1=0"));
        if (Status s = m_santral->Open(); !s) {
            m_santral.reset();
            return s;
        }
    }
    TDDSet &santral = *m_santral;
    if (Status s = santral.Append(); !s)
        return s;

    const QDateTime now = m_sdm.clock()();
    const FieldSet &items = call.call.items;
    // Empty when the layout takes no extension (column mode off).
    const QString &extension = items.extension;
    QString note = items.note;
    if (room && !room->isValid())
        note += kUnknownExtension;

    const CallPrice &price = call.price;
    note += price.noteTexts;

    const struct
    {
        const char *field;
        QVariant value;
    } values[] = {
        // The time pricing read the call's time bands from, when it did.
        {"SAAT", call.call.endedAt.isValid() ? call.call.endedAt.time() : now.time()},
        {"TARIH", m_sdm.ProgramDate()},
        {"ICHAT", extension},
        {"NOTE", note},
        {"ARANANNO", items.dialledNumber},
        {"SURE", items.duration},
        {"KONTUR", price.pulses},
        {"FIYAT", price.price},
        {"AKTARILDI", 0},
    };
    for (const auto &v : values)
        if (Status s = santral.SetFieldValue(QString::fromLatin1(v.field), v.value); !s) {
            santral.Cancel();
            return s;
        }
    // Only calls the destination tariff priced: the columns exist once it has been loaded.
    if (price.byDestination) {
        for (const auto &[field, value] :
             {std::pair{"SINIF", QVariant(price.callClass)},
              std::pair{"MALIYET", QVariant(price.carrierCost)}})
            if (Status s = santral.SetFieldValue(QString::fromLatin1(field), value); !s) {
                santral.Cancel();
                return s;
            }
    }
    if (Status s = santral.Post(); !s) {
        santral.Cancel();
        return s;
    }
    m_rowWritten = true;
    if (!m_afterNewRow)
        return {};
    StoredCall stored;
    stored.no = santral.FieldByName(QStringLiteral("NO")).toLongLong();
    stored.extension = santral.FieldByName(QStringLiteral("ICHAT")).toString();
    stored.dialledNumber = santral.FieldByName(QStringLiteral("ARANANNO")).toString();
    stored.duration = santral.FieldByName(QStringLiteral("SURE")).toString();
    stored.time = santral.FieldByName(QStringLiteral("SAAT")).toTime();
    stored.price = santral.FieldByName(QStringLiteral("FIYAT")).toDouble();
    stored.posted = false;
    // Read with the extension as written (the column's width), as the posting would.
    stored.roomRead = room.has_value() && stored.extension == extension.left(10);
    if (stored.roomRead && room->isValid())
        stored.room = room->toString();
    stored.stayRead = stored.roomRead && stored.room && stay.has_value();
    if (stored.stayRead)
        stored.stay = *stay;
    // Whatever the posting does, and however it fails, is undone alone: the call stays. On
    // the server a failed statement would otherwise spoil the whole transaction.
    Transaction posting(m_sdm.DB());
    if (!posting.begun())
        return Status::failure(posting.error());
    const Status posted = m_afterNewRow(stored);
    if (!posted) {
        posting.rollback();
        return posted;
    }
    return posting.commit();
}
