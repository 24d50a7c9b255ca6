/*
 * Acts on call lines whose dialled number (ARANAN) begins with the command prefix. The rest of
 * that number is matched against the room-status codes or the minibar opening, and the extension
 * (ICHAT) is looked up to find the room. loadStartupValues reads the codes from the parameters,
 * and until it runs the member defaults apply. When a hotel-system link is set, status changes and
 * minibar charges go to it; otherwise the rooms are updated in ODALAR and the charges are inserted
 * into FOLYOISL.
 */
#include "pipeline/PhoneCommands.h"

#include "data/DateHelpers.h"
#include "data/Messages.h"
#include "data/ParamStore.h"
#include "data/ProgramDateSource.h"
#include "data/Schema.h"
#include "data/SqlExecutor.h"
#include "data/SqlText.h"
#include "data/UserInterface.h"
#include "pipeline/FieldExtractor.h"
#include "pms/PmsPostings.h"


#include <memory>

namespace {

// Shortens text to the width of the named FOLYOISL column in the schema. An unknown table or
// column, or a width that is not positive, returns the text whole. For example, width 3 turns
// "ABCD" into "ABC".
QString cutToColumn(const QString &text, const QString &column)
{
    const TableDef *t = Schema::table(QStringLiteral("FOLYOISL"));
    const ColumnDef *c = t ? t->column(column) : nullptr;
    return c && c->width > 0 ? text.left(c->width) : text;
}

} // namespace

PhoneCommands::PhoneCommands(ParamStore &params, Messages &messages, SqlExecutor &sql,
    const SqlText &text, ProgramDateSource &programDate, const Clock &clock, FieldExtractor &fields,
    const QLocale &locale)
    : m_params(params),
      m_messages(messages),
      m_sql(sql),
      m_text(text),
      m_programDate(programDate),
      m_clock(clock),
      m_fields(fields),
      m_numbers(locale)
{
}

void PhoneCommands::loadStartupValues()
{
    const QString section = QStringLiteral("Telefonla Komut");
    // Each key is read in the "Telefonla Komut" section, and its default matches the member's
    // initial value.
    const auto read = [&](const char *key, const char *defaultValue) {
        return m_params.ReadParam(section, QString::fromUtf8(key), QString::fromUtf8(defaultValue));
    };
    m_prefix = read("Komut Başlama Takısı", "88");
    m_clean = read("Oda Temiz", "10");
    m_dirty = read("Oda Kirli", "11");
    m_outOfOrder = read("Oda Arızalı", "12");
    m_closed = read("Oda Servis Dışı", "13");
    m_minibar = read("Odaya Minibar İşle", "99");
    // A multiplier that is not a number counts as 0: charges are still posted, for 0.
    m_minibarMultiplier = m_numbers.decimal(read("Minibar Ücretinde Çarpan", "1000")).value_or(0);
    m_minibarDepartment = read("Minibar Dept Kodu", "13");
    m_showMinibarStatement = read("Minibar POSTING Uyar", "0") == QLatin1String("1");
    // The currency code is read from section "TL" and upper-cased before it is cut to the
    // DOVIZKODU width.
    m_currency
        = m_params.ReadParam(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL"))
              .toUpper();
}

bool PhoneCommands::isCommand(const QString &line)
{
    // An empty prefix switches commands off. Every text starts with an empty string, so without
    // this check any line with a dialled number would count as a command.
    if (m_prefix.isEmpty())
        return false;
    const QString digits = m_fields.ExtractField(line, QStringLiteral("ARANAN"));
    return !digits.isEmpty() && digits.startsWith(m_prefix);
}

bool PhoneCommands::HandlePhoneCommand(const QString &line)
{
    if (!isCommand(line))
        return true;
    // With prefix "88", the dialled "8811" gives the command "11".
    const QString command
        = m_fields.ExtractField(line, QStringLiteral("ARANAN")).mid(m_prefix.size());

    QString extension = m_fields.ExtractField(line, QStringLiteral("ICHAT"));
    if (extension.isNull())
        extension = QStringLiteral(""); // a null text would bind as NULL and find nothing
    const std::optional<QVariant> room
        = m_sql.QueryValue(QStringLiteral("SELECT YERI FROM ICHAT WHERE KODU = ?"), { extension },
            SqlExecutor::OnError::Report);
    // An absent value means the query itself failed, and false lets the caller undo.
    if (!room)
        return false;
    // No such extension, or one without a room: the command does nothing, silently.
    if (!room->isValid() || room->toString().isEmpty())
        return true;
    const QString roomNo = room->toString();

    // Pairs each configured code with the DURUM text to write. The clean code has none, so it
    // clears the status. The first matching code wins, so of two equal codes only the earlier
    // applies.
    const std::pair<const QString &, const char *> statuses[] = {
        { m_clean, nullptr },
        { m_dirty, "KIRLI" },
        { m_outOfOrder, "ARIZALI" },
        { m_closed, "KAPALI" },
    };
    for (const auto &[code, status] : statuses) {
        if (command != code)
            continue;
        return SetRoomStatus(
            roomNo, status ? std::optional<QString>(QString::fromLatin1(status)) : std::nullopt);
    }
    // Checked after the exact status codes and by opening only. With the defaults, "9950" charges
    // with amount digits "50".
    if (command.startsWith(m_minibar))
        return PostMinibar(roomNo, command.mid(m_minibar.size()));
    // Any other command is ignored and answers true.
    return true;
}

bool PhoneCommands::SetRoomStatus(const QString &room, const std::optional<QString> &status)
{
    if (m_pms) {
        using S = PmsPostings::RoomStatus;
        // Maps the DURUM text onto the link's states. Any text other than KIRLI or ARIZALI,
        // including KAPALI, becomes OutOfService.
        const S code = !status                      ? S::Clean
            : *status == QLatin1String("KIRLI")     ? S::Dirty
            : *status == QLatin1String("ARIZALI")   ? S::OutOfOrder
                                                    : S::OutOfService;
        return pmsDone(m_pms->roomStatus(room, code));
    }
    if (status)
        return m_sql.RunSQL(QStringLiteral("UPDATE ODALAR SET DURUM=? WHERE ODANO=?"),
            { *status, room });
    return m_sql.RunSQL(QStringLiteral("UPDATE ODALAR SET DURUM=NULL WHERE ODANO=?"), { room });
}

bool PhoneCommands::pmsDone(const Status &status)
{
    if (!status)
        m_messages.StatusMessage(status.error(), 1);
    return status.ok();
}

bool PhoneCommands::PostMinibar(const QString &room, const QString &amountDigits)
{
    if (m_pms) {
        // The dialled digits name the product; the amount is read from them as without the
        // link, so the hotel system gets the same charge the folio would.
        const std::optional<double> dialled = m_numbers.decimal(amountDigits);
        if (!dialled) {
            m_messages.StatusMessage(QStringLiteral("Minibar tutarı okunamadı: ") + amountDigits, 1);
            return true;
        }
        // The raw digits go along as the product, and the amount is the dialled value times the
        // multiplier: "50" with multiplier 1000 gives 50000.
        return pmsDone(m_pms->postMinibar(room, amountDigits, *dialled * m_minibarMultiplier));
    }
    // An empty room, or one with several stays, is not charged.
    std::unique_ptr<SqlCursor> stays;
    // When the call answers false, a cursor that was still created gives true (nothing to charge),
    // and a missing one gives false.
    if (!m_sql.OpenNewQuery(stays, QStringLiteral("SELECT KNO FROM CIN WHERE ODANO = ?"), { room }))
        return stays != nullptr; // no query at all: the statement failed
    // The first row's KNO becomes FOLYONO. A second row means several stays, which answers true
    // without charging.
    const double folio = stays->value(0).toDouble();
    if (stays->next())
        return true;
    // The cursor is released before the insert runs.
    stays.reset();

    // A lone opening, or digits with "*" or "#", carry no amount: nothing is guessed or
    // posted, the operator is told, and the line pass marks the line as examined anyway.
    const std::optional<double> dialled = m_numbers.decimal(amountDigits);
    if (!dialled) {
        m_messages.StatusMessage(QStringLiteral("Minibar tutarı okunamadı: ") + amountDigits, 1);
        return true;
    }
    const double amount = *dialled * m_minibarMultiplier;
    const QDate date = m_programDate.ProgramDate();
    const QTime now = m_clock().time();
    // The time is rebuilt from hours, minutes and seconds only, dropping milliseconds.
    const QTime time(now.hour(), now.minute(), now.second());
    const QString department = cutToColumn(m_minibarDepartment, QStringLiteral("DEPT"));
    const QString currency = cutToColumn(m_currency, QStringLiteral("DOVIZKODU"));
    const QString person = QStringLiteral("1");
    const QString note = QStringLiteral("SANTRALDEN POST");
    const QString authoriser = QStringLiteral("TEL");

    // The preview appears only when "Minibar POSTING Uyar" is "1" and an interface is attached.
    if (m_showMinibarStatement && m_messages.ui()) {
        // Shown as it would read with the values written in; it runs with them bound. Not
        // translated: a statement is no sentence of the program.
        const QString shown
            = QStringLiteral(" INSERT INTO FOLYOISL (FOLYONO,TARIH,SAAT,KISINO,[NOTE],DEPT,BORC,"
                             "DOVIZKODU,DOVIZTUTAR,YETKILI) VALUES (")
            + SqlText::NumberText(folio) + QLatin1Char(',') + m_text.DateLiteral(date)
            + QLatin1Char(',') + SqlText::QuoteText(DateHelpers::timeText(time)) + QLatin1Char(',')
            + SqlText::QuoteText(person) + QStringLiteral(" ,") + SqlText::QuoteText(note)
            + QStringLiteral(" , ") + SqlText::QuoteText(department) + QLatin1Char(',')
            + SqlText::NumberText(amount) + QLatin1Char(',') + SqlText::QuoteText(currency)
            + QLatin1Char(',') + SqlText::NumberText(amount) + QLatin1Char(',')
            + SqlText::QuoteText(authoriser) + QLatin1Char(')');
        m_messages.ShowInfo(shown, false);
    }
    // The ten values are bound in the order the preview prints them, and DOVIZTUTAR repeats the
    // BORC amount.
    return m_sql.RunSQL(QStringLiteral(" INSERT INTO FOLYOISL (FOLYONO,TARIH,SAAT,KISINO,[NOTE],DEPT,"
                                "BORC,DOVIZKODU,DOVIZTUTAR,YETKILI) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?)"),
        { folio, date, time, person, note, department, amount, currency, amount, authoriser });
}
