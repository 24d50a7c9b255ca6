#include "pipeline/CallStore.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "data/Transaction.h"
#include "pipeline/CallPricer.h"
#include "pipeline/FieldExtractor.h"

namespace {
const QString kUnknownExtension = QStringLiteral(" İç Hat Tanımları Listesinde Yok ");
} // namespace

CallStore::CallStore(TFSDM &sdm, FieldExtractor &fields, CallPricer &pricer)
    : m_sdm(sdm), m_fields(fields), m_pricer(pricer)
{
}

Status CallStore::StoreCall()
{
    m_rowWritten = false;
    const CallLayout layout = m_fields.chooseLayout();
    const QString pulseText = m_pricer.PulseText(layout);
    if (Status s = m_pricer.pulseTrace(layout); !s)
        return s;
    m_fields.computeNetPhoneTrunk(layout);
    if (!m_pricer.AcceptCall(pulseText))
        return {};

    // Only the row's shape is needed, not a row of the table.
    TDDSet santral(&m_sdm.DB(), m_sdm.ui());
    santral.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] WHERE 1=0"));
    if (Status s = santral.Open(); !s)
        return s;
    if (Status s = santral.Append(); !s)
        return s;

    const QDateTime now = m_sdm.clock()();
    const FieldSet items = m_fields.extractFields(layout);
    QString extension;
    if (layout == CallLayout::SecondLayout || m_fields.columnMode())
        extension = items.extension;
    QString note = m_fields.ExtractField(QStringLiteral("NOTE"));
    const std::optional<QVariant> known = m_sdm.sql().QueryValue(
        QStringLiteral("SELECT KODU FROM ICHAT WHERE KODU = ?"), {extension.left(10)},
        SqlExecutor::OnError::Report);
    if (known && !known->isValid())
        note += kUnknownExtension;

    const CallPrice price =
        m_pricer.priceCall({extension, items.dialledNumber, items.duration, pulseText});
    note += price.noteTexts;

    const struct
    {
        const char *field;
        QVariant value;
    } values[] = {
        {"SAAT", now.time()},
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
    if (Status s = santral.Post(); !s) {
        santral.Cancel();
        return s;
    }
    m_rowWritten = true;
    if (!m_afterNewRow)
        return {};
    StoredCall call;
    call.no = santral.FieldByName(QStringLiteral("NO")).toLongLong();
    call.extension = santral.FieldByName(QStringLiteral("ICHAT")).toString();
    call.dialledNumber = santral.FieldByName(QStringLiteral("ARANANNO")).toString();
    call.time = santral.FieldByName(QStringLiteral("SAAT")).toTime();
    call.price = santral.FieldByName(QStringLiteral("FIYAT")).toDouble();
    call.posted = false;
    // Whatever the posting does, and however it fails, is undone alone: the call stays. On
    // the server a failed statement would otherwise spoil the whole transaction.
    Transaction posting(m_sdm.DB());
    if (!posting.begun())
        return Status::failure(posting.error());
    const Status posted = m_afterNewRow(call);
    if (!posted) {
        posting.rollback();
        return posted;
    }
    return posting.commit();
}
