#pragma once

#include "data/Result.h"

class PmsOutbox;
class TFSDM;

// "Tekrar Gönder" and "İptal" of the queue screen: the record's new state and its row in the
// record history are written together, or neither.
class PmsQueueCommands
{
public:
    PmsQueueCommands(TFSDM &sdm, PmsOutbox &outbox);

    // A refused record waits again under its number.
    Status resend(qint64 no);
    // A waiting or refused record is not sent any more.
    Status cancel(qint64 no);

private:
    Status change(qint64 no, bool resend);

    TFSDM &m_sdm;
    PmsOutbox &m_outbox;
};
