#pragma once

#include "data/Clock.h"
#include "data/Result.h"
#include "pms/PmsRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ParamStore;
class TVarneloDB;
class UserInterface;

// Every record for the hotel system, kept (PMSKUYRUK) before it is sent and until it is
// answered, so that none is lost and an answered one is never sent again.
//
// Why: a posting is money on a guest's folio. It must reach the hotel system even when the
// link is down for hours or the program is killed, and must not reach it twice.
//
// How:
// 1. A record is added inside the transaction of the call line that made it (the call row,
//    the claim of the line's number), so it exists exactly when the call does.
// 2. Its number (P#) comes from the counter row in PMSSAYAC, raised in that same
//    transaction: the row's lock orders two workstations, a rolled-back line gives its
//    number back before anyone saw it, and a committed number is never handed out again,
//    whatever is later cancelled.
// 3. A record waits (BEKLIYOR) until the hotel system answers it. OK makes it done (TAMAM)
//    before anything else happens with the answer; a done record is never picked again, so
//    after a crash, a restart or a reconnect only unanswered ones are sent, under the number
//    they were first sent with, which lets the hotel system know a repeat.
// 4. A refusal (NG, CO, UR) keeps the record as refused (RED) with the answer, for a person
//    to send again or cancel (IPTAL); neither deletes it.
class PmsOutbox
{
public:
    static const QString kWaiting; // BEKLIYOR
    static const QString kDone; // TAMAM
    static const QString kRefused; // RED
    static const QString kCancelled; // IPTAL

    struct Entry
    {
        qint64 no = 0; // PNO, the P#
        QString type; // TUR
        QString room; // ODANO
        QString record; // KAYIT, the record's text as sent
        QString state; // DURUM
        int tries = 0; // DENEME
        QString answer; // CEVAP
        qint64 callNo = 0; // SANTRALNO
        QDateTime written; // YAZILDI
        QDateTime sent; // GONDERILDI
        QDateTime answered; // CEVAPLANDI
    };

    PmsOutbox(TVarneloDB &db, Clock clock);

    // Creates the link's tables and the counter's row in a database made before them.
    static Status prepare(TVarneloDB &db, ParamStore &params, UserInterface *ui);

    // Within the caller's transaction: the record gets its P# (a posting carries it as its
    // P# field) and the time, and is kept as waiting. Returns the P#.
    Result<qint64> add(PmsRecord record, const QString &room, qint64 callNo = 0);

    // Waiting records in the order they were made, those after `after` only.
    Result<QList<Entry>> waiting(int limit, qint64 after = 0);
    Result<int> waitingCount();
    // Waiting and refused records: what a person may have to act on.
    Result<QList<Entry>> open();
    Result<std::optional<Entry>> entry(qint64 no);

    // One more try of a waiting record went out now.
    Status sent(qint64 no);
    // The hotel system's answer. OK makes the record done, also one cancelled meanwhile (it
    // is on the folio); NG, CO and UR refuse a waiting one. Other answers change nothing.
    Status answered(qint64 no, const QString &answer);
    // A record that has no answer in the protocol is done once it went out.
    Status delivered(qint64 no);
    // "Tekrar Gönder": a refused record waits again, with its number.
    Status resend(qint64 no);
    // "İptal": a waiting or refused record is not sent any more.
    Status cancel(qint64 no);

    static bool isRefusal(const QString &answer);

private:
    Result<qint64> claimNumber();
    Status setState(qint64 no, const QString &state, const QStringList &from,
        const QString &answer = QString(), bool stampAnswer = false);

    TVarneloDB &m_db;
    Clock m_clock;
};
