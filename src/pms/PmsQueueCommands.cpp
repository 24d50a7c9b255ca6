/*
 * Changes the state of one outbox record for the queue screen, all inside one database
 * transaction. The record is read, and its current state is checked against what the command
 * allows. The outbox is then updated and a history row is written, and only after that is the
 * transaction committed. Resend and cancel share this one path and differ only in the prior state
 * they accept, the outbox call and the history wording. Every failure returns before the commit.
 */
#include "pms/PmsQueueCommands.h"

#include "data/TFSDM.h"
#include "data/Transaction.h"
#include "pms/PmsOutbox.h"
#include "security/RecordHistory.h"

PmsQueueCommands::PmsQueueCommands(TFSDM &sdm, PmsOutbox &outbox)
    : m_sdm(sdm),
      m_outbox(outbox)
{
}

Status PmsQueueCommands::resend(qint64 no)
{
    return change(no, true);
}

Status PmsQueueCommands::cancel(qint64 no)
{
    return change(no, false);
}

Status PmsQueueCommands::change(qint64 no, bool resend)
{
    Transaction tx(m_sdm.DB());
    if (!tx.begun())
        return Status::failure(tx.error(), tx.kind());
    // The entry is read after the transaction has begun, so the state check and the change both
    // fall within it.
    const Result<std::optional<PmsOutbox::Entry>> entry = m_outbox.entry(no);
    if (!entry)
        return Status::of(entry);
    if (!entry->has_value())
        return Status::failure(QStringLiteral("PMS kaydı bulunamadı: %1").arg(no));
    // The state is kept from before the change so the history row can show both ends, as "DURUM
    // <before> -> <after> <first 60 characters of the record>".
    const QString before = (*entry)->state;
    // Another workstation, or the hotel system's answer, may have moved it meanwhile.
    const bool allowed = resend ? before == PmsOutbox::kRefused
                                : before == PmsOutbox::kWaiting || before == PmsOutbox::kRefused;
    if (!allowed)
        return Status::failure(
            QStringLiteral("%1 numaralı PMS kaydı %2 durumunda, değiştirilmedi").arg(no).arg(before));
    // A failed outbox update returns before the history row and before the commit.
    if (Status s = resend ? m_outbox.resend(no) : m_outbox.cancel(no); !s)
        return s;
    RecordHistory history(m_sdm.DB(), m_sdm.messages(), m_sdm.clock(),
        [this] { return m_sdm.login().userCode; },
        [this] { return m_sdm.startup().stationName; });
    const QString after = resend ? PmsOutbox::kWaiting : PmsOutbox::kCancelled;
    // When the history row cannot be written, this returns a failure and the transaction is never
    // committed, so the state change is not kept without its history.
    if (!history.WriteLogEntry(QStringLiteral("PMSKUYRUK"), QString::number(no),
            resend ? QStringLiteral("TEKRAR GONDER") : QStringLiteral("IPTAL"),
            QStringLiteral("DURUM %1 -> %2 %3").arg(before, after, (*entry)->record.left(60))))
        return Status::failure(QStringLiteral("Kayıt geçmişi yazılamadı, PMS kaydı değiştirilmedi"));
    return tx.commit();
}
