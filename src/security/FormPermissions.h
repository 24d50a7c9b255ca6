#pragma once

#include "data/Result.h"
#include "security/FormNameFile.h"
#include "security/FormRights.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Messages;
class ParamStore;
class SqlExecutor;

// Form permissions: rights by group and screen caption in USERD, the level thresholds when
// a group has no row, the permission switch, and the checks the form openers make. Rights
// are read at every check; nothing is cached.
class FormPermissions
{
public:
    // Which opener rule a screen falls under.
    enum class FormKind {
        SimpleDialog, // the simple dialog base
        GridList, // a standard-grid list form
        StdList, // a list/record/detail form (TFStdDev, TFStdAdo)
        Other,
    };
    // The refusal texts of the openers differ in their wording.
    enum class Wording { Standard, ShowFormModal, OpenTableForm };

    FormPermissions(SqlExecutor &sql, ParamStore &params, Messages &messages,
        const HomeFolder &home, std::function<int()> level);

    // "Güvenlik Sistemi Devrede": off, every check passes.
    bool securityOn() const;

    bool CanList(const QString &group, const QString &caption);
    bool CanChange(const QString &group, const QString &caption);
    bool CanPick(const QString &group, const QString &caption);

    // The command buttons' rights: the group's row for the screen, else the thresholds.
    FormRights rightsFor(const QString &group, const QString &caption);
    // What ApplyFormRights enables; nullopt while the permission system is off (the
    // screen's commands stay as they are).
    std::optional<FormRights> ApplyFormRights(const QString &group, const QString &caption);
    // The enabled state of the screen's first itemCount top menu items, under the same rule.
    std::optional<QList<bool>> menuRights(
        const QString &group, const QString &caption, int itemCount);

    // The opener checks, true when the screen may open.
    bool mayShowModal(FormKind kind, const QString &group, const QString &caption, int startPage);
    bool mayOpenList(FormKind kind, const QString &group, const QString &caption, int mode);
    bool mayOpenTable(const QString &group, const QString &table);
    // The user maintenance screen needs level 5.
    Status checkUserScreen() const;

    QString refusalText(const QString &group, const QString &caption, Wording wording) const;
    void refuse(const QString &group, const QString &caption, Wording wording);
    // A command of an open screen that its rights refuse: the site's own refusal when
    // "Ozel Yetkiniz Yok Mesajı" is set, else the program's word for a refused operation.
    QString commandRefusalText() const;
    void refuseCommand();

    // Adds the caption to Users.Cfg while "Form Adı Kaydet Modu" is on.
    void recordFormName(const QString &caption);
    const FormNameFile &formNames() const { return m_formNames; }

private:
    enum class Right { List, Change, Pick };
    bool check(Right right, const QString &group, const QString &caption);
    // Every USERD row of the group and caption, each as its nine rights.
    QList<FormRights> rows(const QString &group, const QString &caption);
    static FormRights thresholds(int level);

    SqlExecutor &m_sql;
    ParamStore &m_params;
    Messages &m_messages;
    FormNameFile m_formNames;
    std::function<int()> m_level;
};
