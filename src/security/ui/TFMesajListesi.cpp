#include "security/ui/TFMesajListesi.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "security/UserMessages.h"

#include <QAction>

TFMesajListesi::TFMesajListesi(TFSDM &sdm, QWidget *parent) : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FMesajListesi"));
    setWindowTitle(QStringLiteral("Mesaj Listesi"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("MESAJ");
    set.eOrder = QStringLiteral("TARIH DESC");
    set.events.OnNewRecord = [this](TDDSet &s) {
        s.SetFieldValue(QStringLiteral("GONDEREN"), this->sdm().login().userCode);
        s.SetFieldValue(QStringLiteral("TARIH"), this->sdm().clock()());
        s.SetFieldValue(QStringLiteral("OKUNDU"), 0);
    };
    set.events.BeforePost = [this](TDDSet &s) {
        s.SetFieldValue(QStringLiteral("MESAJ"), s.FieldByName(QStringLiteral("MESAJ")).toString().trimmed());
        if (s.state() == TDDSet::dsInsert && !m_everyone->isChecked()
            && s.FieldByName(QStringLiteral("ALAN")).toString().trimmed().isEmpty())
            return Status::failure(QStringLiteral("Lütfen Mesajı ALacak Olanın Adını Giriniz."));
        return Status {};
    };
    addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"));
    addColumn(QStringLiteral("GONDEREN"), QStringLiteral("Gönderen"));
    addColumn(QStringLiteral("ALAN"), QStringLiteral("Alan"));
    addColumn(QStringLiteral("MESAJ"), QStringLiteral("Mesaj"));
    addColumn(QStringLiteral("OKUNDU"), QStringLiteral("Okundu"));
    addRecordField(QStringLiteral("ALAN"), QStringLiteral("Mesajı Alacak Olan"));
    addRecordMemo(QStringLiteral("MESAJ"), QStringLiteral("Mesaj"));

    m_showRead = addCommand(QStringLiteral("Okundu Olanları Göster"), [this] {
        tDBG().Close();
        showFailure(RefreshList());
    });
    m_showRead->setCheckable(true);
    m_everyone = addCommand(QStringLiteral("Herkese Gönder"), [] { });
    m_everyone->setCheckable(true);
}

Status TFMesajListesi::RefreshList()
{
    TDDSet &set = tDBG();
    const QString filter = m_showRead->isChecked() ? QStringLiteral("ALAN=:ALAN")
                                                   : QStringLiteral("ALAN=:ALAN AND OKUNDU=0");
    if (set.eFilter != filter) {
        set.Close();
        set.eFilter = filter;
    }
    set.setParam(QStringLiteral("ALAN"), sdm().login().userCode);
    return TFStdDev::RefreshList();
}

void TFMesajListesi::AKaydet()
{
    TDDSet &set = tDBG();
    if (set.state() == TDDSet::dsInsert && m_everyone->isChecked()) {
        const QString text = set.FieldByName(QStringLiteral("MESAJ")).toString();
        set.Cancel();
        if (Result<int> sent
            = UserMessages::SendToEveryone(sdm().sql(), sdm().login().userCode, text,
                                           sdm().clock()());
            !sent)
            sdm().messages().ShowError(sent.error());
        m_everyone->setChecked(false);
        setPage(Liste);
    } else {
        if (set.state() == TDDSet::dsEdit)
            set.SetFieldValue(QStringLiteral("OKUNDU"), 1);
        TFStdDev::AKaydet();
        if (set.state() != TDDSet::dsBrowse)
            return; // refused: the record stays open
    }
    set.Close();
    showFailure(RefreshList());
}

void TFMesajListesi::PCChange()
{
    TFStdDev::PCChange();
    const bool writing = tDBG().state() == TDDSet::dsInsert;
    action(QStringLiteral("AKaydet"))->setText(writing ? QStringLiteral("&Gönder")
                                                       : QStringLiteral("&Okudum"));
    m_everyone->setVisible(writing);
}
