/*
 * Answers form-rights questions from USERD rows keyed by group and caption. When no row matches,
 * it falls back to thresholds on the level returned by the injected function. The may* methods,
 * ApplyFormRights and menuRights answer only while the security flag is on; CanList, CanChange and
 * CanPick check regardless. check also records the caption when form-name mode is on and posts a
 * status line for list and change checks. refuse and refuseCommand show refusal texts, and a
 * custom message parameter replaces the built-in wording.
 */
#include "security/FormPermissions.h"

#include "data/Messages.h"
#include "data/ParamStore.h"
#include "data/SqlExecutor.h"


#include <memory>

namespace {

// Yes/no columns are true as 1 and, as older files wrote them, as -1.
bool isTrue(const QVariant &v)
{
    // A null value converts to 0 and reads as false.
    const int n = v.toInt();
    return n == 1 || n == -1;
}

} // namespace

FormPermissions::FormPermissions(SqlExecutor &sql, ParamStore &params, Messages &messages,
    const HomeFolder &home, std::function<int()> level)
    : m_sql(sql),
      m_params(params),
      m_messages(messages),
      m_formNames(home),
      m_level(std::move(level))
{
}

bool FormPermissions::securityOn() const
{
    return m_params.ReadFlag("Yetkilendirme", "Güvenlik Sistemi Devrede", "0");
}

QList<FormRights> FormPermissions::rows(const QString &group, const QString &caption)
{
    QList<FormRights> out;
    std::unique_ptr<SqlCursor> q;
    // Captions compare without regard to case, as the menu rows are looked up as " MENU"
    // but written as " Menu".
    if (!m_sql.OpenNewQuery(q,
            QStringLiteral("SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,"
                           "RAPOR,DETAY FROM USERD WHERE KODU=? AND "
                           "UPPER(FORM)=UPPER(?)"),
            { group, caption }))
        return out;
    // The row is read before next is called, so this relies on a successful open leaving the
    // cursor on a first row.
    do {
        FormRights r;
        r.fromRow = true;
        r.list = isTrue(q->value(0));
        r.add = isTrue(q->value(1));
        r.change = isTrue(q->value(2));
        r.remove = isTrue(q->value(3));
        r.pick = isTrue(q->value(4));
        r.clone = isTrue(q->value(5));
        r.print = isTrue(q->value(6));
        r.report = isTrue(q->value(7));
        r.detail = isTrue(q->value(8));
        out << r;
    } while (q->next());
    return out;
}

bool FormPermissions::check(Right right, const QString &group, const QString &caption)
{
    recordFormName(caption);
    // When no level function is given, the level counts as 0.
    const int level = m_level ? m_level() : 0;
    bool allowed = false;
    const QList<FormRights> found = rows(group, caption);
    if (!found.isEmpty()) {
        // The right is OR-ed over every matching row, so one granting row is enough.
        for (const FormRights &r : found)
            allowed = allowed
                || (right == Right::List         ? r.list
                        : right == Right::Change ? r.change
                                                 : r.pick);
        if (right == Right::List && group.isEmpty())
            allowed = false;
    } else {
        // With no rows, listing needs level 1 or more, while change and pick need 3 or more. Level
        // 2 can list but cannot change.
        allowed = right == Right::List ? level > 0 : level > 2;
    }
    // Pick checks post no status line, and a Change check is reported as "Yenileme".
    if (right != Right::Pick)
        m_messages.StatusMessage(group + QStringLiteral(" İçin ") + caption
                + (right == Right::List ? QStringLiteral(" Formunda Listeleme Yetkisi "
                                                         "Kontrol Edildi")
                                        : QStringLiteral(" Formunda Yenileme Yetkisi "
                                                         "Kontrol Edildi")),
            0);
    return allowed;
}

bool FormPermissions::CanList(const QString &group, const QString &caption)
{
    return check(Right::List, group, caption);
}

bool FormPermissions::CanChange(const QString &group, const QString &caption)
{
    return check(Right::Change, group, caption);
}

bool FormPermissions::CanPick(const QString &group, const QString &caption)
{
    return check(Right::Pick, group, caption);
}

FormRights FormPermissions::thresholds(int level)
{
    FormRights r;
    r.list = level > 0;
    r.add = level > 1;
    r.change = level > 2;
    r.remove = level > 3;
    // At level 2 everything except change and remove is granted.
    r.pick = r.clone = r.print = r.report = r.detail = level > 1;
    return r;
}

FormRights FormPermissions::rightsFor(const QString &group, const QString &caption)
{
    const QList<FormRights> found = rows(group, caption);
    // Unlike check, only the first matching row is used here.
    if (found.isEmpty())
        return thresholds(m_level ? m_level() : 0);
    return found.first();
}

std::optional<FormRights> FormPermissions::ApplyFormRights(
    const QString &group, const QString &caption)
{
    if (!securityOn())
        return std::nullopt;
    m_messages.StatusMessage(QStringLiteral("User : ") + group + QStringLiteral("    Form : ")
            + caption + QStringLiteral("  ve  ") + caption + QStringLiteral(" Menu "),
        0);
    return rightsFor(group, caption);
}

std::optional<QList<bool>> FormPermissions::menuRights(
    const QString &group, const QString &caption, int itemCount)
{
    if (!securityOn())
        return std::nullopt;
    QList<bool> out;
    // Menu rights sit under the caption followed by " MENU", matched without regard to case by
    // rows.
    const QList<FormRights> found = rows(group, caption + QStringLiteral(" MENU"));
    if (found.isEmpty()) {
        // With no menu row, every item is enabled from level 2 upward.
        const bool on = (m_level ? m_level() : 0) > 1;
        for (int i = 0; i < itemCount; ++i)
            out << on;
        return out;
    }
    const FormRights &r = found.first();
    const bool byPosition[]
        = { r.list, r.add, r.change, r.remove, r.pick, r.clone, r.print, r.report, r.detail };
    for (int i = 0; i < itemCount; ++i)
        out << (i < 9 ? byPosition[i] : r.report);
    return out;
}

bool FormPermissions::mayShowModal(
    FormKind kind, const QString &group, const QString &caption, int startPage)
{
    // Kinds other than the two dialog kinds are always allowed.
    if (!securityOn() || (kind != FormKind::SimpleDialog && kind != FormKind::GridList))
        return true;
    // A non-zero start page needs the change right; page 0 needs only the list right.
    return startPage != 0 ? CanChange(group, caption) : CanList(group, caption);
}

bool FormPermissions::mayOpenList(
    FormKind kind, const QString &group, const QString &caption, int mode)
{
    if (!securityOn())
        return true;
    // Kinds other than StdList need the change right whatever the mode.
    if (kind != FormKind::StdList)
        return CanChange(group, caption);
    if (mode == 0)
        return CanList(group, caption);
    // CanPick runs only when CanChange refuses, and each check records the name and may post a
    // status.
    return CanChange(group, caption) || CanPick(group, caption);
}

bool FormPermissions::mayOpenTable(const QString &group, const QString &table)
{
    return !securityOn() || CanList(group, table);
}

Status FormPermissions::checkUserScreen() const
{
    // Levels up to 4, including the 0 used without a level function, are refused.
    if ((m_level ? m_level() : 0) < 5)
        return Status::failure(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
    return {};
}

QString FormPermissions::refusalText(
    const QString &group, const QString &caption, Wording wording) const
{
    // A non-empty custom message replaces every wording.
    const QString own = m_params.ReadParam("Sistem", "Ozel Yetkiniz Yok Mesajı", "");
    if (!own.isEmpty())
        return own;
    switch (wording) {
    case Wording::ShowFormModal:
        return group + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + caption
            + QStringLiteral(" Formunu Acma Yetkisi Yok");
    case Wording::OpenTableForm:
        return group + QStringLiteral(" Kodlu Kullanicinin ve Grubun ") + caption
            + QStringLiteral(" Formunu Acma Yetkisi Yok");
    // Standard uses the text below, which differs from the others only in its words.
    case Wording::Standard: break;
    }
    return group + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + caption
        + QStringLiteral(" Formunu Açma Yetkisi Yok");
}

void FormPermissions::refuse(const QString &group, const QString &caption, Wording wording)
{
    m_messages.ShowInfo(refusalText(group, caption, wording));
}

QString FormPermissions::commandRefusalText() const
{
    const QString own = m_params.ReadParam("Sistem", "Ozel Yetkiniz Yok Mesajı", "");
    return own.isEmpty() ? QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !") : own;
}

void FormPermissions::refuseCommand()
{
    m_messages.ShowInfo(commandRefusalText());
}

void FormPermissions::recordFormName(const QString &caption)
{
    // Whether record succeeds is ignored; the rights check goes on either way.
    if (m_params.ReadFlag("Sistem", "Form Adı Kaydet Modu", "0"))
        m_formNames.record(caption);
}
