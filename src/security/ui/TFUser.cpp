/*
 * Configures the user screen on USER. New rows default YGRUBU to 0, deleting a row also deletes
 * its rights, and a typed password is hashed before post. In the list the password column shows
 * only a mask and, once the pages exist, cannot be edited in place. PasswordEditor handles the
 * record page's password edit. open checks the screen permission, then runs the screen modally
 * with openGroup wired to show TFUserGrup filtered to the chosen group. Printing and reports are
 * always refused.
 */
#include "security/ui/TFUser.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "security/PasswordHasher.h"
#include "security/FormPermissions.h"
#include "security/UserRecords.h"
#include "security/ui/PasswordColumn.h"
#include "security/ui/PasswordEditor.h"
#include "security/ui/TFUserGrup.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kPassword = QStringLiteral("SIFRESI");

} // namespace

TFUser::TFUser(TFSDM &sdm, QWidget *parent) : TFStdAdo(sdm, parent)
{
    setObjectName(QStringLiteral("FUser"));
    setWindowTitle(QStringLiteral("Kullanici Tanimlari"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("USER");
    set.eOrder = QStringLiteral("KODU");
    // New rows are users.
    set.events.OnNewRecord = [](TDDSet &s) { s.SetFieldValue(QStringLiteral("YGRUBU"), 0); };
    // A user deleted here leaves no rights behind for a later user of the same code.
    UserRecords::DeleteRightsWithRows(set, sdm.sql());
    // A typed password is stored as its salted hash, never in the clear.
    set.events.BeforePost = [](TDDSet &s) {
        return UserRecords::HashPasswordField(s, PasswordHasher());
    };
    addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"));
    addColumn(kPassword, QStringLiteral("Şifresi"));
    addColumn(QStringLiteral("GOREVI"), QStringLiteral("Görevi"));
    addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 160);
    addColumn(QStringLiteral("YETKISI"), QStringLiteral("Yetki Seviyesi"));
    addColumn(QStringLiteral("DIL"), QStringLiteral("Dil"));
    addColumn(QStringLiteral("GRUBU"), QStringLiteral("Yetki Grubu"));
    addColumn(QStringLiteral("SUBEID"), QStringLiteral("Şubesi"));
    addColumn(QStringLiteral("DEPT"), QStringLiteral("Departman"));
    addColumn(QStringLiteral("YGRUBU"), QStringLiteral("Grup Kartı"));
    // nullopt leaves every other field to its default text. A non-empty stored password shows as
    // six asterisks, and an empty one shows blank.
    DBG()->setDisplayText([this](int row, const QString &field) -> std::optional<QString> {
        if (field.compare(kPassword, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QString stored = tDBG().value(row, tDBG().FieldIndex(kPassword)).toString();
        return stored.isEmpty() ? QString() : QStringLiteral("******");
    });
    auto *group = new QPushButton(QStringLiteral("Grup Yetki Tanımları"), this);
    group->setObjectName(QStringLiteral("GrupYetki"));
    group->setAutoDefault(false);
    connect(group, &QPushButton::clicked, this, &TFUser::openGroupRights);
    searchBar()->addWidget(group);
    // After a new record is started, puts the cursor on the code edit if the record page has one.
    connect(button(QStringLiteral("NewRec")), &QPushButton::clicked, this, [this] {
        if (QWidget *code = recordEditor(QStringLiteral("KODU")))
            code->setFocus();
    });
}

void TFUser::open(TFSDM &sdm, QWidget *parent)
{
    // The level is read through a lambda, so the rules get it when the check runs.
    FormPermissions rules(sdm.sql(), sdm.params(), sdm.messages(), sdm.home(),
        [&sdm] { return sdm.userLevel(); });
    if (Status s = rules.checkUserScreen(); !s)
        return sdm.messages().ShowError(s.error());
    TFUser users(sdm, parent);
    // openGroup captures users and sdm by reference, so it is valid only while users exists, which
    // is for the exec call below.
    users.openGroup = [&sdm, &users](const QString &group) {
        TFUserGrup groups(sdm, &users);
        // The group code is bound as GRUPKODU for the extra filter, so only that group's card is
        // listed.
        groups.tDBG().setParam(QStringLiteral("GRUPKODU"), group);
        groups.setExtraFilter(QStringLiteral("KODU=:GRUPKODU"));
        groups.exec();
    };
    users.exec();
}

void TFUser::beforePages()
{
    // The base builds the pages first, and the guards below look up the list view and record
    // editor it creates.
    TFStdAdo::beforePages();
    // Neither the list nor the record page ever holds the stored password in an editor;
    // what is typed on the record page replaces it.
    PasswordColumn::protect(DBG(), tDBG().FieldIndex(kPassword));
    // If the record editor is not a QLineEdit, the cast gives null and attach returns without
    // doing anything.
    PasswordEditor::attach(qobject_cast<QLineEdit *>(recordEditor(kPassword)), tDBG(), kPassword);
}

void TFUser::openGroupRights()
{
    TDDSet &set = tDBG();
    // An inactive or empty set counts as no group, and so does a group code of only spaces.
    const QString group = set.Active() && set.RecordCount() > 0
        ? set.FieldByName(QStringLiteral("GRUBU")).toString().trimmed()
        : QString();
    if (group.isEmpty())
        return sdm().messages().ShowInfo(QStringLiteral("Lütfen Önce Bir Yetki Grubu Seçiniz"));
    // openGroup is set only by open; a screen built any other way does nothing here.
    if (openGroup)
        openGroup(group);
}

void TFUser::PrintRecClick()
{
    sdm().messages().ShowError(QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz"));
}

void TFUser::ReportClick()
{
    sdm().messages().ShowError(QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz"));
}
