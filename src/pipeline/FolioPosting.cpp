/*
 * Posts a stored room call as a charge row in FOLYOISL, either automatically through
 * PostCallToFolio or by hand through PostCallByHand. Both paths map the extension to a room
 * through ICHAT, find the room's stay in CIN, apply PostingRule, and build a FolioRow whose amount
 * is the call price times the stay's discount factor. writePosting then marks the SANTRAL row
 * (AKTARILDI) and appends the folio row in one transaction. When a hotel-system link is set with
 * setPms, it takes over the stay lookup and the posting. Settings from loadStartupValues are kept
 * in members for the automatic path, while the by-hand path reads its two flags again.
 */
#include "pipeline/FolioPosting.h"

#include "data/DateHelpers.h"
#include "data/ErrorReporter.h"
#include "data/Messages.h"
#include "data/ParamStore.h"
#include "data/ProgramDateSource.h"
#include "data/Schema.h"
#include "data/SqlExecutor.h"
#include "data/TDDSet.h"
#include "data/TVarneloDB.h"
#include "data/Transaction.h"
#include "data/UserInterface.h"
#include "pms/PmsPostings.h"


namespace {

const QString kAlreadyPosted = QStringLiteral("Bu Görüşme Zaten Aktarılmış Bir Daha Aktarılamaz.");
const QString kTel = QStringLiteral("TEL");

// Gives the declared width of a column from Schema, or 0 when the table or the column is not known
// there.
int widthOf(const QString &table, const QString &column)
{
    const TableDef *t = Schema::table(table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    return c ? c->width : 0;
}

// A null text binds as NULL, and "KODU = NULL" would miss the row an empty text finds.
QString bound(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// Every collaborator is held by reference, so each one must outlive this object.
FolioPosting::FolioPosting(TVarneloDB &db, ParamStore &params, Messages &messages,
    ErrorReporter &errors, SqlExecutor &sql, ProgramDateSource &programDate, const Clock &clock)
    : m_db(db),
      m_params(params),
      m_messages(messages),
      m_errors(errors),
      m_sql(sql),
      m_programDate(programDate),
      m_clock(clock)
{
}

// Unset flags fall back to the defaults given here. The department defaults to empty, which post
// reports on each posting. The currency code is upper-cased, so a stored "tl" posts as "TL".
void FolioPosting::loadStartupValues()
{
    const QString general = QStringLiteral("Genel");
    const QString folio = QStringLiteral("Folyo");
    m_department = m_params.ReadParam(general, QStringLiteral("Telefon Departman"), QString());
    m_revenueGroup
        = m_params.ReadParam(general, QStringLiteral("Telefon Gelir Grubu"), QStringLiteral("13"));
    m_postHouseUse = m_params.ReadFlag(
        folio, QStringLiteral("HUSE ve FCOMP a Görüşmeyi Aktar"), QStringLiteral("0"));
    m_applyDiscount = m_params.ReadFlag(
        folio, QStringLiteral("Folyo Ind Tel Ucretine Uygula"), QStringLiteral("1"));
    m_trace = m_params.ReadFlag(
        QStringLiteral("Error"), QStringLiteral("Folyo Aktarda Hatayı Yaz"), QStringLiteral("0"));
    m_currency
        = m_params.ReadParam(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL"))
              .toUpper();
}

// FCOMP and H/USE stays are charged only when the site enables it or the stay is marked TEL.
// SATIS, SOLD and COMP stays are charged unless they are marked TEL, so the mark works the other
// way round for the two groups. Any other kind is never charged. Example: SATIS with mark TEL
// gives false, while H/USE with mark TEL gives true even with postHouseUse off.
bool FolioPosting::PostingRule(const QString &kind, const QString &mark, bool postHouseUse)
{
    if (kind == QLatin1String("FCOMP") || kind == QLatin1String("H/USE"))
        return postHouseUse || mark == kTel;
    if (kind == QLatin1String("SATIS") || kind == QLatin1String("SOLD")
        || kind == QLatin1String("COMP"))
        return mark != kTel;
    return false;
}

// FOLYOIND is a percentage. A discount of 15 gives (100 - 15) / 100 = 0.85, so a price of 20 posts
// as 17. With the discount switched off the factor is 1.
double FolioPosting::factor(const Stay &stay, bool applyDiscount)
{
    return applyDiscount ? (100.0 - stay.discount) / 100.0 : 1.0;
}

// The note carries the clock's date, while TARIH takes the program date.
QString FolioPosting::todayText() const
{
    return DateHelpers::dateText(m_clock().date());
}

// Writes only when "Folyo Aktarda Hatayı Yaz" was on when the program started.
void FolioPosting::trace(const QString &text)
{
    if (m_trace)
        m_errors.WriteErrorLog(text);
}

// A failed open becomes a failure and no matching row becomes an empty optional. Otherwise YERI of
// the row the dataset stands on is the room.
Result<std::optional<QString>> FolioPosting::roomOf(const QString &extension)
{
    TDDSet set(&m_db, m_messages.ui());
    set.eTableName = QStringLiteral("ICHAT");
    set.eColumns = QStringLiteral("KODU,YERI");
    set.eFilter = QStringLiteral("KODU = :KODU");
    set.setParam(QStringLiteral(":KODU"), bound(extension));
    if (Status s = set.Open(); !s)
        return Result<std::optional<QString>>::failure(s.error());
    if (set.RecordCount() == 0)
        return std::optional<QString>();
    return std::optional<QString>(set.FieldByName(QStringLiteral("YERI")).toString());
}

std::optional<FolioPosting::Stay> FolioPosting::stayOf(const QVariantList &columns)
{
    // The columns follow the SELECT order of stayIn, so index 0 is FOLYOIND and index 1 is KNO.
    if (columns.size() < 4)
        return std::nullopt;
    Stay stay;
    stay.discount = columns[0].toDouble(); // empty: 0
    // KNO is kept as a double. post stores it as FOLYONO and, cut to an integer, as ILKKNO.
    stay.folio = columns[1].toDouble();
    stay.kind = columns[2].toString();
    stay.mark = columns[3].toString();
    return stay;
}

Result<std::optional<FolioPosting::Stay>> FolioPosting::stayIn(const QString &room)
{
    // Read for every room call: a statement kept prepared, not a dataset described afresh.
    Result<SqlCursor> q = m_db.run(
        QStringLiteral("SELECT FOLYOIND, KNO, KONAKLAMA, EK3 FROM CIN WHERE ODANO = ?"),
        {bound(room)});
    if (!q)
        return Result<std::optional<Stay>>::failure(q.error());
    SqlCursor &row = q.value();
    // Only the first row is read. A false next() is either an empty result or a cursor error, and
    // failure() tells the two apart.
    if (!row.next()) {
        if (Status s = row.failure(); !s)
            return Result<std::optional<Stay>>::failure(s.error());
        return std::optional<Stay>();
    }
    const QVariantList columns{row.value(0), row.value(1), row.value(2), row.value(3)};
    // The cursor is finished once its four values are copied out, and before stayOf uses them.
    row.finish();
    return stayOf(columns);
}

Status FolioPosting::openFolio(TDDSet &folio)
{
    folio.eTableName = QStringLiteral("FOLYOISL");
    folio.eTop = QStringLiteral("1"); // opened to append; no need to read the table
    return folio.Open();
}

// Returns Yes with the new row's COUNTER, AlreadyPosted when the claim changed no row, or Failed
// with an error. If the transaction cannot begin, the outcome stays at its default, Failed.
FolioPosting::Write FolioPosting::writePosting(
    TDDSet &folio, qint64 callNo, const QVariant &callNote, const FolioRow &row)
{
    Write w;
    // Inside a call's store this is a savepoint: a failed posting leaves the call stored.
    Transaction tx(m_db);
    if (!tx.begun()) {
        w.error = tx.error();
        return w;
    }
    // Every failure after the transaction has begun cancels the pending append and rolls back. An
    // empty error text is replaced with a generic one, so the caller always has something to show.
    const auto fail = [&](const QString &error) {
        folio.Cancel();
        tx.rollback();
        w.outcome = Written::Failed;
        w.error = error.isEmpty() ? QStringLiteral("Folyo kaydı yazılamadı") : error;
        return w;
    };

    // The call is claimed first: of two workstations posting it at once, the second waits
    // for the first and then finds no unposted row, so it writes nothing.
    QString claimSql = QStringLiteral("UPDATE SANTRAL SET AKTARILDI=1");
    // With a note, the claim also rewrites NOTE in the same statement. The binds must follow the
    // placeholder order: the note first, then NO.
    if (callNote.isValid())
        claimSql += QStringLiteral(", [NOTE]=?");
    claimSql += QStringLiteral(" WHERE NO=? AND (AKTARILDI=0 OR AKTARILDI IS NULL)");
    QVariantList claimBinds;
    if (callNote.isValid())
        claimBinds << callNote;
    claimBinds << qlonglong(callNo);
    const Result<SqlCursor> claim = m_db.run(claimSql, claimBinds);
    if (!claim)
        return fail(claim.error());
    // Any count other than 1 counts as already posted. The count is zero when another workstation
    // or an earlier pass has already set AKTARILDI.
    if (claim->rowsAffected() != 1) {
        tx.rollback();
        w.outcome = Written::AlreadyPosted;
        return w;
    }

    // DOVIZTUTAR and BORC both take the same amount, KISINO is always "1", and ENO is left as an
    // empty text.
    const std::pair<const char *, QVariant> values[] = {
        { "FOLYONO", row.folio },
        { "ILKKNO", row.firstFolio },
        { "KISINO", QStringLiteral("1") },
        { "TARIH", row.date },
        { "SAAT", row.time },
        { "DEPT", row.department },
        { "GELIRGRUBU", row.revenueGroup },
        { "ENO", QStringLiteral("") },
        { "NOTE", row.note },
        { "YIYECEK", 0.0 },
        { "ICECEK", 0.0 },
        { "DOVIZTUTAR", row.amount },
        { "DOVIZKODU", row.currency },
        { "BORC", row.amount },
        { "YETKILI", row.authoriser },
    };
    if (Status s = folio.Append(); !s)
        return fail(s.error());
    // Any field that cannot be set stops the whole posting through fail, so a partly filled row is
    // never posted.
    for (const auto &[name, value] : values)
        if (Status s = folio.SetFieldValue(QString::fromLatin1(name), value); !s)
            return fail(s.error());
    if (Status s = folio.Post(); !s)
        return fail(s.error());
    // COUNTER is read after Post, from the row just stored, and is returned for the trace.
    w.counter = folio.FieldByName(QStringLiteral("COUNTER"));
    if (Status s = tx.commit(); !s)
        return fail(s.error());
    w.outcome = Written::Yes;
    return w;
}

// An already-posted row or a row that is not new returns success at once. The room and the stay
// may come pre-read on the StoredCall (roomRead, stayRead), which saves the two lookups; otherwise
// they are queried here. A room without a stay, or a stay the rule does not charge, ends as
// success and leaves the call unposted.
Status FolioPosting::PostCallToFolio(const StoredCall &call, bool newRow)
{
    // Each trace line ends with the call's extension, so a site can follow one room.
    const QString ext = call.extension;
    trace(QStringLiteral("Aktarım basladı asama1") + ext);
    if (!newRow || call.posted)
        return {};
    trace(QStringLiteral("Aktarım basladı asama2") + ext);

    Result<std::optional<QString>> room
        = call.roomRead ? Result<std::optional<QString>>(call.room) : roomOf(ext);
    if (!room)
        return Status::failure(room.error());
    // With the hotel link only the room is looked up here. A false answer from postCall is not an
    // error; only its failure stops the handler.
    if (room->has_value() && m_pms) {
        if (const Result<bool> queued = m_pms->postCall(call, **room); !queued)
            return Status::of(queued);
    } else if (room->has_value()) {
        Result<std::optional<Stay>> stay
            = call.stayRead ? Result<std::optional<Stay>>(stayOf(call.stay)) : stayIn(**room);
        if (!stay)
            return Status::failure(stay.error());
        if (!stay->has_value()) {
            trace(QStringLiteral("Aktarım yapılmadı Oda Bulunamadı ") + ext);
        } else {
            trace(QStringLiteral("Aktarım basladı asama3") + ext);
            if (PostingRule((*stay)->kind, (*stay)->mark, m_postHouseUse))
                if (Status s = post(call, **stay); !s)
                    return s;
        }
    }
    // Both status messages appear on every path that gets this far, including a room with no stay
    // and an extension with no room.
    m_messages.StatusMessage(QStringLiteral("11/1-3-90 tSantral.afterpost "), 0);
    m_messages.StatusMessage(QStringLiteral("11/1-3-99 tSantral.afterpost "), 0);
    return {};
}

// Builds the row from the stay and the stored call, and writes it with an invalid call note, so
// the call's NOTE in SANTRAL is left unchanged.
Status FolioPosting::post(const StoredCall &call, const Stay &stay)
{
    const QString ext = call.extension;
    TDDSet folio(&m_db, m_messages.ui());
    if (Status s = openFolio(folio); !s)
        return s;
    trace(QStringLiteral("Aktarım basladı asama5 ") + ext);
    // A missing department is only reported, and the row is still written with an empty DEPT. The
    // revenue-group lookup runs only when a department is set and the start-up group is empty.
    if (m_department.isEmpty()) {
        m_messages.StatusMessage(
            QStringLiteral("Tel Departman Kodu Tanımsız; Kayıt Departmansız Aktarılacak !"), 0);
    } else if (m_revenueGroup.isEmpty()) {
        // Kept for the rest of the run once found; an empty answer is asked again next time.
        m_revenueGroup
            = m_sql.SQLLookup(QStringLiteral("SELECT TOP 1 STDGELIRGRUBU FROM DEPART WHERE KODU=?"),
                { m_department });
        m_sql.qL().finish();
    }
    trace(QStringLiteral("Aktarım basladı asama6 ") + ext);
    FolioRow row;
    row.folio = stay.folio;
    row.firstFolio = qlonglong(stay.folio);
    // Read before the transaction: the program date may repair its own row.
    row.date = m_programDate.ProgramDate();
    row.time = call.time;
    row.department = m_department;
    row.revenueGroup = m_revenueGroup;
    // The note has the form "<dialled number> (<today>) Ichat :<extension>".
    row.note = call.dialledNumber + QStringLiteral(" (") + todayText() + QStringLiteral(") Ichat :")
        + ext;
    trace(QStringLiteral("Aktarım basladı asama7 ") + ext);
    const double f = factor(stay, m_applyDiscount);
    trace(QStringLiteral("Aktarım basladı asama8 ") + ext);
    row.amount = call.price * f;
    row.currency = m_currency;
    row.authoriser = QStringLiteral("Oto.Aktr.");
    trace(QStringLiteral("Aktarım basladı asama9 ") + ext);

    // An AlreadyPosted outcome returns success without the trace or the confirmation message.
    const Write w = writePosting(folio, call.no, QVariant(), row);
    if (w.outcome == Written::Failed)
        return Status::failure(w.error);
    // Posted meanwhile by another workstation: nothing more to do here.
    if (w.outcome == Written::AlreadyPosted)
        return {};
    trace(QStringLiteral("Aktarım tamalandı asama10 ") + ext + QStringLiteral(" FISL COUNTER")
        + w.counter.toString());
    m_messages.StatusMessage(QStringLiteral("Görüşme Folyoya Aktarıldı"), 0);
    return {};
}

// Loads the SANTRAL row by NO and refuses a call that is unknown or already posted. The extension
// must be in ICHAT before the room is asked for. A non-empty answer replaces the extension's own
// room. Unlike the automatic path, this one reads the posting flags afresh, signs the row with the
// user's name, and appends the target room to the call's NOTE, cut to the column's schema width.
FolioPosting::HandPosting FolioPosting::PostCallByHand(
    qint64 callNo, const RoomQuestion &askRoom, const QString &userName)
{
    HandPosting r;
    TDDSet call(&m_db, m_messages.ui());
    call.eTableName = QStringLiteral("SANTRAL");
    call.eFilter = QStringLiteral("NO = :NO");
    call.setParam(QStringLiteral(":NO"), qlonglong(callNo));
    if (Status s = call.Open(); !s) {
        r.error = s.error();
        return r;
    }
    if (call.RecordCount() == 0) {
        r.error = QStringLiteral("Görüşme bulunamadı: ") + QString::number(callNo);
        return r;
    }
    // This message is added before the posted check, so it appears even when the call is then
    // refused.
    r.messages << DateHelpers::dateText(call.FieldByName(QStringLiteral("TARIH")).toDate())
            + QStringLiteral(" Tarihli ") + QString::number(callNo)
            + m_messages.Translate(QStringLiteral(" Nolu Telefon Görüşmesi Odaya Aktarılcak"));
    if (call.FieldByName(QStringLiteral("AKTARILDI")).toBool()) {
        r.error = kAlreadyPosted;
        return r;
    }

    const QString ext = call.FieldByName(QStringLiteral("ICHAT")).toString();
    Result<std::optional<QString>> extRoom = roomOf(ext);
    if (!extRoom) {
        r.error = extRoom.error();
        return r;
    }
    if (!extRoom->has_value()) {
        r.messages << ext
                + m_messages.Translate(QStringLiteral(
                    " Nolu İçhat Tanımsız, Önce İç hatlar Listesinde Tanımlayınız."));
        return r;
    }
    // A missing askRoom counts as an empty answer.
    QString room = askRoom ? askRoom().trimmed() : QString();
    if (room.isEmpty())
        room = **extRoom;
    // With the hotel link on, there is no CIN lookup and no PostingRule check here;
    // postByHandToPms decides.
    if (m_pms)
        return postByHandToPms(call, callNo, room, std::move(r));

    Result<std::optional<Stay>> stay = stayIn(room);
    if (!stay) {
        r.error = stay.error();
        return r;
    }
    bool postIt = false;
    if (!stay->has_value()) {
        r.messages << m_messages.Translate(QStringLiteral("Oda Bulunamadi : ")) + room;
    } else {
        // Read now, so a change made in the settings during the run applies.
        postIt = PostingRule((*stay)->kind, (*stay)->mark,
            m_params.ReadFlag(QStringLiteral("Folyo"),
                QStringLiteral("HUSE ve FCOMP a Görüşmeyi Aktar"), QStringLiteral("0")));
    }
    // Both a room without a stay and a stay the rule does not charge end here, without an error.
    if (!postIt) {
        r.messages << QStringLiteral("aktar false");
        return r;
    }

    const bool applyDiscount = m_params.ReadFlag(QStringLiteral("Folyo"),
        QStringLiteral("Folyo Ind Tel Ucretine Uygula"), QStringLiteral("1"));
    FolioRow row;
    row.folio = (*stay)->folio;
    row.date = m_programDate.ProgramDate();
    row.time = call.FieldByName(QStringLiteral("SAAT")).toTime();
    row.department = m_department;
    row.note = call.FieldByName(QStringLiteral("ARANANNO")).toString() + QStringLiteral(" (")
        + todayText() + QLatin1Char(')');
    row.amount
        = call.FieldByName(QStringLiteral("FIYAT")).toDouble() * factor(**stay, applyDiscount);
    row.authoriser = userName + QStringLiteral(" Oto Aktardı.");
    // Example: NOTE "x" and room "101" give "x AKTARILAN YER:101", then cut to the width of
    // SANTRAL.NOTE.
    const QString callNote = (call.FieldByName(QStringLiteral("NOTE")).toString()
        + QStringLiteral(" AKTARILAN YER:") + room)
                                 .left(widthOf(QStringLiteral("SANTRAL"), QStringLiteral("NOTE")));
    // The call dataset is closed before the folio opens and before writePosting's claim updates
    // this same row.
    call.Close();

    TDDSet folio(&m_db, m_messages.ui());
    if (Status s = openFolio(folio); !s) {
        r.error = s.error();
        return r;
    }
    const Write w = writePosting(folio, callNo, callNote, row);
    // AlreadyPosted here means AKTARILDI was set between the check above and the claim in
    // writePosting.
    switch (w.outcome) {
    case Written::Yes:
        r.posted = true;
        r.messages << m_messages.Translate(QStringLiteral("Aktarma Başarı İle Gerçekleşti"));
        break;
    case Written::AlreadyPosted: r.error = kAlreadyPosted; break;
    case Written::Failed: r.error = w.error; break;
    }
    return r;
}

// Copies the fields the hotel link needs from the open call row, then closes the call. It runs
// postCall inside a transaction that is committed only when postCall returns true. On false or on
// failure it returns without committing.
FolioPosting::HandPosting FolioPosting::postByHandToPms(
    TDDSet &call, qint64 callNo, const QString &room, HandPosting r)
{
    StoredCall stored;
    stored.no = callNo;
    stored.extension = call.FieldByName(QStringLiteral("ICHAT")).toString();
    stored.dialledNumber = call.FieldByName(QStringLiteral("ARANANNO")).toString();
    stored.duration = call.FieldByName(QStringLiteral("SURE")).toString();
    stored.price = call.FieldByName(QStringLiteral("FIYAT")).toDouble();
    call.Close();
    Transaction tx(m_db);
    if (!tx.begun()) {
        r.error = tx.error();
        return r;
    }
    const Result<bool> queued = m_pms->postCall(stored, room);
    if (!queued) {
        r.error = queued.error();
        return r;
    }
    if (!*queued) {
        // Nobody stays there for the hotel system, or the call was posted meanwhile.
        r.messages << m_messages.Translate(QStringLiteral("Oda Bulunamadi : ")) + room;
        return r;
    }
    if (Status s = tx.commit(); !s) {
        r.error = s.error();
        return r;
    }
    r.posted = true;
    r.messages << m_messages.Translate(QStringLiteral("Aktarma Başarı İle Gerçekleşti"));
    return r;
}

// The question captures ui by pointer, so the interface must still exist when the question is
// asked. A null ui or a cancelled box gives an empty answer, which PostCallByHand takes to mean
// the extension's own room.
FolioPosting::RoomQuestion FolioPosting::askRoomThrough(UserInterface *ui)
{
    return [ui] {
        if (!ui)
            return QString();
        return ui
            ->inputText(QStringLiteral("Varnelo 2000 Santral"),
                QStringLiteral("Aktarılacak Oda Numarasını Yazınız"), QString(), false)
            .value_or(QString());
    };
}
