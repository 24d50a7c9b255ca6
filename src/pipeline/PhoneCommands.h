#pragma once

#include "data/Clock.h"
#include "data/Result.h"
#include "pipeline/DecimalText.h"

#include <QLocale>
#include <QString>

#include <optional>

class FieldExtractor;
class Messages;
class ParamStore;
class PmsPostings;
class ProgramDateSource;
class SqlExecutor;
class SqlText;

// Short codes dialled from a room telephone: the prefix followed by a room-status code sets
// the room's housekeeping status, followed by the minibar opening and an amount charges the
// minibar to the folio of the single stay in the room.
class PhoneCommands
{
public:
    PhoneCommands(ParamStore &params, Messages &messages, SqlExecutor &sql, const SqlText &text,
        ProgramDateSource &programDate, const Clock &clock, FieldExtractor &fields,
        const QLocale &locale = QLocale::system());

    // Read once when the program starts; until then the defaults hold.
    void loadStartupValues();
    // While the hotel system link is on, room states and minibar charges are its records.
    void setPms(PmsPostings *pms) { m_pms = pms; }

    // Examines a call line; shows nothing in the live display. Database errors are reported
    // by the executor and the pass goes on; the answer is false when a statement failed, so
    // that the line's store can undo what it did.
    bool HandlePhoneCommand(const QString &line);
    // Whether the line dials the command prefix: any other line is no command, and the
    // line store need not prepare to undo one. Reads nothing from the database.
    bool isCommand(const QString &line);
    // An empty status (nullopt) clears the room's status. False when the update failed.
    bool SetRoomStatus(const QString &room, const std::optional<QString> &status);
    // Charges the dialled amount (times the multiplier) to the stay in the room; nothing
    // when the room has no stay or several. An amount that is not a number is only told
    // on the status line. False when a statement failed.
    bool PostMinibar(const QString &room, const QString &amountDigits);

    const QString &prefix() const { return m_prefix; }

private:
    // A record for the hotel system kept, or its failure told.
    bool pmsDone(const Status &status);

    ParamStore &m_params;
    Messages &m_messages;
    SqlExecutor &m_sql;
    const SqlText &m_text;
    ProgramDateSource &m_programDate;
    const Clock &m_clock;
    FieldExtractor &m_fields;
    DecimalText m_numbers;

    QString m_prefix = QStringLiteral("88");
    QString m_clean = QStringLiteral("10");
    QString m_dirty = QStringLiteral("11");
    QString m_outOfOrder = QStringLiteral("12");
    QString m_closed = QStringLiteral("13");
    QString m_minibar = QStringLiteral("99");
    double m_minibarMultiplier = 1000;
    QString m_minibarDepartment = QStringLiteral("13");
    bool m_showMinibarStatement = false;
    QString m_currency = QStringLiteral("TL");
    PmsPostings *m_pms = nullptr;
};
