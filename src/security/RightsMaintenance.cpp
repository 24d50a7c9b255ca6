/*
 * Makes the rights screens' changes to USERD, the table of right flags per code and form, either
 * as bound SQL through the shared SqlExecutor or as field edits on a TDDSet list the caller has
 * open. The nine right columns come from rightColumns, which setAll, setCurrentRow and toggle
 * share, while the insert statements spell the same columns out. A failed statement becomes a
 * failed Status or Result with a message, except the per-row inserts of addModules.
 */
#include "security/RightsMaintenance.h"

#include "data/TDDSet.h"

#include "data/SqlExecutor.h"

void RightsMaintenance::bindScreenRows(TDDSet &set, const QString &caption)
{
    set.eTableName = QStringLiteral("USERD");
    // A screen's menu rows are stored under its caption plus " Menu", so this filter brings both
    // into one list. Both values are bound as parameters, so a quote in the caption needs no
    // escaping.
    set.eFilter = QStringLiteral("(FORM=:FORM OR FORM=:FORMMENU)");
    set.setParam(QStringLiteral("FORM"), caption);
    set.setParam(QStringLiteral("FORMMENU"), caption + QStringLiteral(" Menu"));
    set.eOrder = QStringLiteral("KODU");
    // The lambda holds its own copy of the caption, so rows appended later get the screen's
    // caption, never the menu one.
    set.events.OnNewRecord = [caption](TDDSet &s) { s.SetFieldValue(QStringLiteral("FORM"), caption); };
}

const QStringList &RightsMaintenance::rightColumns()
{
    static const QStringList columns { "LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT",
        "YAZDIR", "DETAY", "RAPOR" };
    return columns;
}

Result<int> RightsMaintenance::addMissing(const QString &caption, bool groups)
{
    // A group has a non-zero YGRUBU, while zero and NULL both count as a plain user.
    const QString kind = groups ? QStringLiteral("U.YGRUBU<>0")
                                : QStringLiteral("(U.YGRUBU=0 OR U.YGRUBU IS NULL)");
    // Only the fixed condition is spliced in. The caption is bound twice, as the new FORM and
    // inside NOT EXISTS, so a code that already has a row for the form gets no second one.
    const QString sql = QStringLiteral(
        "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) "
        "SELECT U.KODU, ?, 1,1,1,1,1,1,1,1,1 FROM [USER] U WHERE %1 AND NOT EXISTS "
        "(SELECT 1 FROM USERD D WHERE D.KODU=U.KODU AND D.FORM=?)")
                            .arg(kind);
    if (!m_sql.Command(sql, { caption, caption }, SqlExecutor::OnError::Status))
        return Result<int>::failure(QStringLiteral("Yetki satırları eklenemedi"));
    return m_sql.rowsAffected();
}

Status RightsMaintenance::setAll(int userdId, bool on)
{
    QStringList sets;
    for (const QString &c : rightColumns())
        sets << c + QStringLiteral("=") + (on ? QStringLiteral("1") : QStringLiteral("0"));
    if (!m_sql.Command(QStringLiteral("UPDATE USERD SET %1 WHERE USERDID=?").arg(sets.join(',')),
            { userdId }, SqlExecutor::OnError::Status))
        return Status::failure(QStringLiteral("Yetkiler değiştirilemedi"));
    return {};
}

Status RightsMaintenance::addModules(
    const QString &group, int level, const QStringList &captions, bool allButDelete)
{
    const QString insert = QStringLiteral(
        "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR) "
        "VALUES (?,?,?,?,?,?,0,0,0,0,0)");
    for (const QString &caption : captions) {
        const std::optional<QVariant> has = m_sql.QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM USERD WHERE KODU=? AND FORM=?"),
            { group, caption }, SqlExecutor::OnError::Status);
        if (!has)
            return Status::failure(QStringLiteral("Yetki satırları okunamadı"));
        // An existing screen row skips the whole caption, so its menu row is not added even when
        // that one is missing.
        if (has->toInt() > 0)
            continue;
        // Each of the first four rights is on when the level exceeds its position. For example,
        // level 2 gives LISTE and EKLE 1, and YENILE and SIL 0. Without allButDelete all four are
        // 0.
        const int l = allButDelete ? level > 0 : 0, e = allButDelete ? level > 1 : 0,
                  y = allButDelete ? level > 2 : 0, s = allButDelete ? level > 3 : 0;
        // A row that cannot be written is left out; the others still go in.
        m_sql.Command(insert, { group, caption, l, e, y, s }, SqlExecutor::OnError::Ignore);
        const int m = allButDelete ? 1 : 0;
        m_sql.Command(insert, { group, caption + QStringLiteral(" Menu"), m, m, m, m },
            SqlExecutor::OnError::Ignore);
    }
    return {};
}

Result<int> RightsMaintenance::copyRights(const QString &group, const QString &fromUser)
{
    if (!m_sql.Command(QStringLiteral(
                           "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,"
                           "YAZDIR,DETAY,RAPOR) SELECT ?,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,"
                           "YAZDIR,DETAY,RAPOR FROM USERD WHERE KODU=?"),
            { group, fromUser }, SqlExecutor::OnError::Status))
        return Result<int>::failure(QStringLiteral("Yetkiler kopyalanamadı"));
    return m_sql.rowsAffected();
}

QString RightsMaintenance::addMissingQuestion(bool groups)
{
    return groups ? QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")
                  : QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?");
}

Status RightsMaintenance::setCurrentRow(TDDSet &set, bool on)
{
    if (!set.Active() || set.RecordCount() == 0)
        return Status::failure(on ? QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")
                                  : QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz..."));
    for (const QString &right : rightColumns())
        if (Status s = set.SetFieldValue(right, on ? 1 : 0); !s)
            return s;
    return set.Post();
}

Status RightsMaintenance::toggle(TDDSet &set, const QString &field, int clickedRow,
    QList<int> rows)
{
    if (!rightColumns().contains(field, Qt::CaseInsensitive) || clickedRow < 0)
        return {};
    // Every selected row is set to the opposite of the clicked cell rather than each being
    // flipped. Clicking an on cell with two other rows selected turns all three off.
    const bool on = !set.value(clickedRow, set.FieldIndex(field)).toBool();
    if (!rows.contains(clickedRow))
        rows = {clickedRow};
    // A failure stops the loop, and rows posted before it keep the new value.
    for (int row : rows) {
        if (Status s = set.MoveTo(row); !s)
            return s;
        if (Status s = set.SetFieldValue(field, on ? 1 : 0); !s)
            return s;
        if (Status s = set.Post(); !s)
            return s;
    }
    return {};
}
