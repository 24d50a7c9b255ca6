/*
 * Builds the group maintenance screen. The master grid shows the USER rows whose YGRUBU is not
 * zero, and a second data set over USERD holds the current group's rights as the detail page.
 * Before it opens, the detail set takes its KODU parameter from the master's current row, and it
 * stamps new rows with that code. Four commands change those rights through RightsMaintenance and
 * then reopen the detail, so the grid shows what the database now holds. Each command first checks
 * the form's change right and returns quietly when it is missing.
 */
#include "security/ui/TFUserGrup.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "data/UserInterface.h"
#include "forms/ui/StdGrid.h"
#include "security/FormNameFile.h"
#include "security/RightsMaintenance.h"
#include "security/UserRecords.h"

TFUserGrup::TFUserGrup(TFSDM &sdm, QWidget *parent)
    : TFStdDev(sdm, parent), m_rights(std::make_unique<TDDSet>(&sdm.DB(), sdm.ui()))
{
    setObjectName(QStringLiteral("FUserGrup"));
    setWindowTitle(QStringLiteral("Grup Tanımları"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("USER");
    // Only rows with a nonzero YGRUBU are groups; OnNewRecord sets it to 1, so a row added on this
    // screen matches the filter.
    set.eFilter = QStringLiteral("YGRUBU<>0");
    set.eOrder = QStringLiteral("KODU");
    set.events.OnNewRecord = [](TDDSet &s) { s.SetFieldValue(QStringLiteral("YGRUBU"), 1); };
    // A group deleted here leaves no rights behind for a later group of the same code.
    UserRecords::DeleteRightsWithRows(set, sdm.sql());
    addColumn(QStringLiteral("KODU"), QStringLiteral("Grup Kodu"));
    addColumn(QStringLiteral("ADI"), QStringLiteral("Grup Adı"));
    addColumn(QStringLiteral("YETKISI"),
        QStringLiteral("Yetki Seviyesi (1 Liste,2 Ekle,3 Yenile, 4 Sil)"));
    addColumn(QStringLiteral("YGRUBU"), QStringLiteral("Yetki Grubudur"));
    // Each module name becomes a list column whose caption is the field name itself; none of these
    // is added to the record page, which edits only code, name and level.
    for (const char *module : { "ONBURO", "STOK", "SANTRAL", "POS", "MUHASEBE", "PERSONEL",
             "RAPORLAR", "SATINALMA" })
        addColumn(QLatin1String(module), QLatin1String(module));
    addRecordField(QStringLiteral("KODU"), QStringLiteral("Grup Kodu"));
    addRecordField(QStringLiteral("ADI"), QStringLiteral("Grup Adı"));
    addRecordField(
        QStringLiteral("YETKISI"), QStringLiteral("Yetki Seviyesi (1 Liste,2 Ekle,3 Yenile, 4 Sil)"));

    m_rights->eTableName = QStringLiteral("USERD");
    m_rights->eFilter = QStringLiteral("KODU=:KODU");
    m_rights->eOrder = QStringLiteral("FORM");
    // The parameter is bound at every open from the master's current KODU, so reopening the detail
    // after the master moves shows the new group's rights.
    m_rights->events.BeforeOpen = [this](TDDSet &rights) {
        rights.setParam(QStringLiteral("KODU"), tDBG().FieldByName(QStringLiteral("KODU")));
        return Status {};
    };
    m_rights->events.OnNewRecord = [this](TDDSet &rights) {
        rights.SetFieldValue(QStringLiteral("KODU"), tDBG().FieldByName(QStringLiteral("KODU")));
    };
    setDetail(m_rights.get());
    DetailTitle = QStringLiteral(":KODU Yetkileri");

    addCommand(QStringLiteral("Seçili Satıdaki Tüm Yetkileri Kaldır"),
        [this] { setDetailRights(false); });
    addCommand(QStringLiteral("Seçili Satıdaki Tüm  Yetkileri Ver"),
        [this] { setDetailRights(true); });
    addCommand(QStringLiteral("Tüm Modülleri Ekle"), [this] { addAllModules(); });
    addCommand(QStringLiteral("Başka Kullanıcının Yetkilerini Al"),
        [this] { copyRightsOfAnotherUser(); });
}

TFUserGrup::~TFUserGrup() = default;

// A group's rights rows are this screen's detail: giving, taking, adding or copying them
// changes the group.
void TFUserGrup::setDetailRights(bool on)
{
    if (!permits(&FormRights::change))
        return;
    // With a closed or empty detail there is no current USERDID to act on.
    if (!m_rights->Active() || m_rights->RecordCount() == 0)
        return;
    RightsMaintenance rights(sdm().sql());
    const int id = m_rights->FieldByName(QStringLiteral("USERDID")).toInt();
    if (Status s = rights.setAll(id, on); !s)
        return sdm().messages().ShowError(s.error());
    // Reopening moves the cursor, so the row number is kept and restored: a change on the third
    // rights row leaves the third row current again.
    const int row = m_rights->RecNo();
    ReopenDataSet(*m_rights);
    m_rights->MoveTo(row);
}

void TFUserGrup::addAllModules()
{
    if (!permits(&FormRights::change))
        return;
    // Module captions come from the file in the home folder; without it nothing can be added, and
    // the message tells how to make it.
    const FormNameFile file(sdm().home());
    if (!file.exists()) {
        sdm().messages().ShowError(QStringLiteral(
            "Modül Tanımlama Dosyası Users.Cfg Bulunamıyor, Çalışma Parametrelerinden Form Adı "
            "Kaydet Modunu Aktif hale getiriniz."));
        return;
    }
    const QString group = tDBG().FieldByName(QStringLiteral("KODU")).toString();
    // A master row without a code has no group to add rights to.
    if (group.isEmpty())
        return;
    RightsMaintenance rights(sdm().sql());
    const bool allButDelete = sdm().params().ReadFlag(QStringLiteral("Yetkilendirme"),
        QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"), QStringLiteral("1"));
    // The group's YETKISI level and the flag read from the Yetkilendirme section are passed on
    // with every caption of the file.
    if (Status s = rights.addModules(group, tDBG().FieldByName(QStringLiteral("YETKISI")).toInt(),
            file.captions(), allButDelete);
        !s)
        sdm().messages().ShowError(s.error());
    // The detail is reopened whether addModules failed or not, but only when it is open.
    if (m_rights->Active())
        ReopenDataSet(*m_rights);
}

void TFUserGrup::copyRightsOfAnotherUser()
{
    if (!permits(&FormRights::change))
        return;
    const std::optional<QString> from = sdm().ui()->inputText(
        QStringLiteral("Kullanıcı Haklarını Kopyala"),
        QStringLiteral("Yetkilerini Kopyalayacağınız Kullanıcı Kodunu Giriniz"), QString(), false);
    // A cancelled dialog or a blank code stops here; the code is trimmed both for this check and
    // for the copy.
    if (!from || from->trimmed().isEmpty())
        return;
    RightsMaintenance rights(sdm().sql());
    // Rights are copied into the current group's KODU from the entered user code; only a failure
    // is reported, and the copied count goes unused.
    if (Result<int> copied = rights.copyRights(
            tDBG().FieldByName(QStringLiteral("KODU")).toString(), from->trimmed());
        !copied)
        sdm().messages().ShowError(copied.error());
    if (m_rights->Active())
        ReopenDataSet(*m_rights);
}
