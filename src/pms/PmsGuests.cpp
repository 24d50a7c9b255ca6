/*
 * Keeps the guest list in table PMSKONAK, whose rows hold room, stay number and name, through
 * TVarneloDB queries. Every bound text passes through cut(), so stored values and searched values
 * are truncated alike. checkIn() and replace() run inside a Transaction and return early on
 * failure without committing, and change() falls back to checkIn() when its update finds no row.
 */
#include "pms/PmsGuests.h"

#include "data/Schema.h"
#include "data/TVarneloDB.h"
#include "data/Transaction.h"

namespace {

// Truncates to the column's schema width: with width 5, "ABCDEFG" becomes "ABCDE". Without a known
// table, column or positive width, the text is kept whole.
QString cut(const QString &text, const char *column)
{
    const TableDef *t = Schema::table(QStringLiteral("PMSKONAK"));
    const ColumnDef *c = t ? t->column(QString::fromLatin1(column)) : nullptr;
    // A null text would bind as NULL, which no comparison finds again.
    const QString value = text.isNull() ? QStringLiteral("") : text;
    return c && c->width > 0 ? value.left(c->width) : value;
}

} // namespace

PmsGuests::PmsGuests(TVarneloDB &db)
    : m_db(db)
{
}

Result<std::optional<PmsGuests::Guest>> PmsGuests::guestIn(const QString &room)
{
    Result<SqlCursor> rows = m_db.run(
        QStringLiteral("SELECT ODANO,KONAKNO,ADI FROM PMSKONAK WHERE ODANO=? ORDER BY KONAKNO"),
        {cut(room, "ODANO")});
    if (!rows)
        return Result<std::optional<Guest>>::failure(rows.error(), rows.kind());
    SqlCursor &c = rows.value();
    // No row is a success with an empty optional. With several rows the lowest stay number wins,
    // and the cursor is finished early.
    if (!c.next())
        return std::optional<Guest>();
    Guest g{c.value(0).toString(), c.value(1).toString(), c.value(2).toString()};
    c.finish();
    return std::optional<Guest>(g);
}

Result<QList<PmsGuests::Guest>> PmsGuests::all()
{
    Result<SqlCursor> rows
        = m_db.run(QStringLiteral("SELECT ODANO,KONAKNO,ADI FROM PMSKONAK ORDER BY ODANO,KONAKNO"));
    if (!rows)
        return Result<QList<Guest>>::failure(rows.error(), rows.kind());
    QList<Guest> out;
    SqlCursor &c = rows.value();
    while (c.next())
        out.append({c.value(0).toString(), c.value(1).toString(), c.value(2).toString()});
    return out;
}

Status PmsGuests::insert(const Guest &guest)
{
    return Status::of(
        m_db.run(QStringLiteral("INSERT INTO PMSKONAK (ODANO,KONAKNO,ADI) VALUES (?,?,?)"),
            {cut(guest.room, "ODANO"), cut(guest.stay, "KONAKNO"), cut(guest.name, "ADI")}));
}

Status PmsGuests::checkIn(const Guest &guest)
{
    Transaction tx(m_db);
    // The delete and the insert share this transaction, so a failed insert returns without
    // committing and leaves any earlier row of the stay in place.
    if (!tx.begun())
        return Status::failure(tx.error(), tx.kind());
    // The same stay told twice is one stay.
    if (!guest.stay.isEmpty())
        if (Status s = Status::of(m_db.run(QStringLiteral("DELETE FROM PMSKONAK WHERE KONAKNO=?"),
                {cut(guest.stay, "KONAKNO")}));
            !s)
            return s;
    if (Status s = insert(guest); !s)
        return s;
    return tx.commit();
}

Status PmsGuests::checkOut(const QString &room, const QString &stay)
{
    // Without a stay number, every guest in the room leaves. With one, only that stay is removed,
    // whatever room is given.
    if (stay.isEmpty())
        return Status::of(m_db.run(
            QStringLiteral("DELETE FROM PMSKONAK WHERE ODANO=?"), {cut(room, "ODANO")}));
    return Status::of(m_db.run(
        QStringLiteral("DELETE FROM PMSKONAK WHERE KONAKNO=?"), {cut(stay, "KONAKNO")}));
}

Status PmsGuests::change(const Guest &guest, const QString &oldRoom)
{
    // With neither a stay nor an old room there is no row to update, so the change becomes a
    // check-in.
    if (guest.stay.isEmpty() && oldRoom.isEmpty())
        return checkIn(guest);
    // Without a stay number, every row in the old room is moved and renamed.
    Result<SqlCursor> moved = guest.stay.isEmpty()
        ? m_db.run(QStringLiteral("UPDATE PMSKONAK SET ODANO=?,ADI=? WHERE ODANO=?"),
              {cut(guest.room, "ODANO"), cut(guest.name, "ADI"), cut(oldRoom, "ODANO")})
        : m_db.run(QStringLiteral("UPDATE PMSKONAK SET ODANO=?,ADI=? WHERE KONAKNO=?"),
              {cut(guest.room, "ODANO"), cut(guest.name, "ADI"), cut(guest.stay, "KONAKNO")});
    if (!moved)
        return Status::of(moved);
    // Zero changed rows means the guest was unknown, so the change is stored as a new check-in.
    if (moved->rowsAffected() == 0)
        return checkIn(guest);
    return {};
}

Status PmsGuests::replace(const QList<Guest> &guests)
{
    Transaction tx(m_db);
    if (!tx.begun())
        return Status::failure(tx.error(), tx.kind());
    // Emptying the table and inserting the new list share one transaction; a failed insert returns
    // without committing, leaving the old list.
    if (Status s = Status::of(m_db.run(QStringLiteral("DELETE FROM PMSKONAK"))); !s)
        return s;
    for (const Guest &g : guests)
        if (Status s = insert(g); !s)
            return s;
    return tx.commit();
}
