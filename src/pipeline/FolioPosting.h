#pragma once

#include "data/Clock.h"
#include "data/Result.h"
#include "pipeline/StoredCall.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <optional>

class ErrorReporter;
class Messages;
class ParamStore;
class PmsPostings;
class ProgramDateSource;
class SqlExecutor;
class TDDSet;
class TVarneloDB;
class UserInterface;

// Posts room calls to the guest's folio (`FOLYOISL`), automatically right after a call is
// stored and by hand from the calls list. A folio row exists exactly when the call's
// `AKTARILDI` is true: both are written in one transaction, and the call is claimed by an
// update that only changes an unposted row, so two workstations never post it twice.
class FolioPosting
{
public:
    // What posting by hand has to tell the person. `messages` are information texts in
    // order, already translated where they should be; `error`, when set, comes last and is
    // shown as an error.
    struct HandPosting
    {
        bool posted = false;
        QStringList messages;
        QString error;
    };
    // Asks for the room to post to; an empty answer (or a cancelled question) means the
    // extension's own room. Asked only once the call is known to be postable.
    using RoomQuestion = std::function<QString()>;

    FolioPosting(TVarneloDB &db, ParamStore &params, Messages &messages, ErrorReporter &errors,
        SqlExecutor &sql, ProgramDateSource &programDate, const Clock &clock);

    // Read once when the program starts; until then the defaults hold.
    void loadStartupValues();
    // While the hotel system link is on, the stays are its and the postings its records.
    void setPms(PmsPostings *pms) { m_pms = pms; }

    // Whether a stay of this kind (`KONAKLAMA`) and mark (`EK3`) is charged for calls;
    // `postHouseUse` is "HUSE ve FCOMP a Görüşmeyi Aktar".
    static bool PostingRule(const QString &kind, const QString &mark, bool postHouseUse);

    // The after-post handler of the call table: acts only after a new row that is not yet
    // posted. A call from a room without a chargeable stay is not an error; it stays
    // unposted. A database failure is returned and leaves the call unposted, with no folio
    // row. The caller's own copy of the row is not updated. Inside a transaction of the
    // connection (the store of one call line) the posting is a savepoint of it.
    Status PostCallToFolio(const StoredCall &call, bool newRow);

    // "&Aktar" of the calls list on the call numbered callNo; userName signs the folio row.
    HandPosting PostCallByHand(qint64 callNo, const RoomQuestion &askRoom, const QString &userName);
    // The question through the input box of the user-interface seam.
    static RoomQuestion askRoomThrough(UserInterface *ui);

    // The revenue group in use: the start-up value, or the department's once looked up.
    const QString &revenueGroup() const { return m_revenueGroup; }

    // A guest's stay in a room (CIN).
    struct Stay
    {
        double folio = 0; // KNO
        double discount = 0; // FOLYOIND
        QString kind; // KONAKLAMA
        QString mark; // EK3
    };
    // A stay from its columns FOLYOIND, KNO, KONAKLAMA, EK3; none from no columns.
    static std::optional<Stay> stayOf(const QVariantList &columns);

private:
    struct FolioRow
    {
        double folio = 0;
        QVariant firstFolio;
        QDate date;
        QTime time;
        QString department;
        QVariant revenueGroup;
        QString note;
        double amount = 0;
        QVariant currency;
        QString authoriser;
    };
    enum class Written { Yes, AlreadyPosted, Failed };
    struct Write
    {
        Written outcome = Written::Failed;
        QString error;
        QVariant counter;
    };

    // The room of an extension: nullopt when it is not in the extension table.
    Result<std::optional<QString>> roomOf(const QString &extension);
    // The first stay found in the room; nullopt when there is none.
    Result<std::optional<Stay>> stayIn(const QString &room);
    static double factor(const Stay &stay, bool applyDiscount);
    Status post(const StoredCall &call, const Stay &stay);
    Status openFolio(TDDSet &folio);
    // callNote, when valid, replaces the call's NOTE together with the mark.
    Write writePosting(TDDSet &folio, qint64 callNo, const QVariant &callNote, const FolioRow &row);
    void trace(const QString &text);
    QString todayText() const;
    // Posting by hand with the hotel system link on: its stay, its record.
    HandPosting postByHandToPms(TDDSet &call, qint64 callNo, const QString &room, HandPosting r);

    TVarneloDB &m_db;
    ParamStore &m_params;
    Messages &m_messages;
    ErrorReporter &m_errors;
    SqlExecutor &m_sql;
    ProgramDateSource &m_programDate;
    const Clock &m_clock;

    QString m_department;
    QString m_revenueGroup = QStringLiteral("13");
    bool m_postHouseUse = false;
    bool m_applyDiscount = true;
    bool m_trace = false;
    QString m_currency = QStringLiteral("TL");
    PmsPostings *m_pms = nullptr;
};
