#include "security/ui/TFYetkiTDev.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "security/RightsMaintenance.h"

TFYetkiTDev::TFYetkiTDev(TFSDM &sdm, const QString &formCaption, QWidget *parent)
    : TFStdDev(sdm, parent), m_caption(formCaption)
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("USERD");
    set.eFilter = QStringLiteral("(FORM=:FORM OR FORM=:FORMMENU)");
    set.setParam(QStringLiteral("FORM"), formCaption);
    set.setParam(QStringLiteral("FORMMENU"), formCaption + QStringLiteral(" Menu"));
    set.eOrder = QStringLiteral("KODU");
    set.events.OnNewRecord = [this](TDDSet &s) { s.SetFieldValue(QStringLiteral("FORM"), m_caption); };
    addColumn(QStringLiteral("KODU"), QStringLiteral("Kodu"));
    addColumn(QStringLiteral("FORM"), QStringLiteral("Form"));
    for (const QString &right : RightsMaintenance::rightColumns())
        addColumn(right, right.left(1) + right.mid(1).toLower());
    ListTitle = formCaption + QStringLiteral(" Yetkileri");

    addCommand(QStringLiteral("Kullanıcıları Ekle"), [this] { addUsers(); });
    addCommand(QStringLiteral("Grupları Ekle"), [this] { addGroups(); });
    addCommand(QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"), [this] { setAllRights(true); });
    addCommand(QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"), [this] { setAllRights(false); });
    addCommand(QStringLiteral("Kullanıcı Tanımları Formu"), [this] {
        if (openUsers)
            openUsers();
    });
    connect(DBG(), &QAbstractItemView::clicked, this, &TFYetkiTDev::toggle);
}

void TFYetkiTDev::addUsers()
{
    addMissing(false);
}

void TFYetkiTDev::addGroups()
{
    addMissing(true);
}

void TFYetkiTDev::addMissing(bool groups)
{
    if (!sdm().messages().AskYesNo(groups
                ? QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?")
                : QStringLiteral("Listede Olmayan Kullanıcılar Eklenecektir; Emin misiniz ?")))
        return;
    RightsMaintenance rights(sdm().sql());
    if (Result<int> added = rights.addMissing(m_caption, groups); !added)
        sdm().messages().ShowError(added.error());
    tDBG().Close();
    RefreshList();
}

void TFYetkiTDev::setAllRights(bool on)
{
    TDDSet &set = tDBG();
    if (!set.Active() || set.RecordCount() == 0) {
        sdm().messages().ShowInfo(on ? QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")
                                     : QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz..."));
        return;
    }
    for (const QString &right : RightsMaintenance::rightColumns())
        if (Status s = set.SetFieldValue(right, on ? 1 : 0); !s)
            return sdm().messages().ShowError(s.error());
    if (Status s = set.Post(); !s)
        return sdm().messages().ShowError(s.error());
    set.Next();
    DBG()->setCurrentIndex(DBG()->model()->index(set.RecNo(), 0));
}

void TFYetkiTDev::toggle(const QModelIndex &index)
{
    TDDSet &set = tDBG();
    const QString field = DBG()->fieldAt(index.column());
    if (!RightsMaintenance::rightColumns().contains(field) || !permissionFlags().change)
        return;
    // Every selected row takes the clicked row's new value.
    const bool on = !set.value(index.row(), set.FieldIndex(field)).toBool();
    QList<int> rows;
    for (const QModelIndex &selected : DBG()->selectionModel()->selectedRows())
        rows << selected.row();
    if (!rows.contains(index.row()))
        rows = { index.row() };
    for (int row : rows) {
        if (Status s = set.MoveTo(row); !s)
            return sdm().messages().ShowError(s.error());
        if (Status s = set.SetFieldValue(field, on ? 1 : 0); !s)
            return sdm().messages().ShowError(s.error());
        if (Status s = set.Post(); !s)
            return sdm().messages().ShowError(s.error());
    }
}
