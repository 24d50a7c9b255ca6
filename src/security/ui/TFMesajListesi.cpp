/*
 * Sets up the message screen on MESAJ. Receiver and sender names are read from USER, new records
 * are stamped with sender, time and unread, and a before-post check requires a receiver.
 * RefreshList limits the list to messages addressed to the logged-in user, showing only unread
 * ones unless "Okundu Olanları Göster" is checked. AKaydet either sends the text to everyone
 * through UserMessages and drops the pending record, or saves through the base class, marking an
 * edited message read. Both paths then close and reload the list. PCChange refills the receiver
 * choices and relabels the save command for writing or reading.
 */
#include "security/ui/TFMesajListesi.h"

#include "data/Messages.h"
#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "forms/ui/ChoiceBox.h"
#include "security/UserMessages.h"

#include <QAction>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

TFMesajListesi::TFMesajListesi(TFSDM &sdm, QWidget *parent) : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FMesajListesi"));
    setWindowTitle(QStringLiteral("Mesaj Listesi"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("MESAJ");
    set.eOrder = QStringLiteral("TARIH DESC");
    // The names of the receiver and the sender come from USER beside each message; they
    // are shown, never written.
    set.eColumns = QStringLiteral(
        "*, (SELECT MAX([ADI]) FROM [USER] WHERE [USER].[KODU]=[MESAJ].[ALAN]) AS ALANADI, "
        "(SELECT MAX([ADI]) FROM [USER] WHERE [USER].[KODU]=[MESAJ].[GONDEREN]) AS GONDERENADI");
    // Registers each computed name column with the field, table, key column and name column it is
    // drawn from, matching the subqueries above.
    listQuery().setLookup(QStringLiteral("ALANADI"),
        { QStringLiteral("ALAN"), QStringLiteral("USER"), QStringLiteral("KODU"),
            QStringLiteral("ADI") });
    listQuery().setLookup(QStringLiteral("GONDERENADI"),
        { QStringLiteral("GONDEREN"), QStringLiteral("USER"), QStringLiteral("KODU"),
            QStringLiteral("ADI") });
    set.events.OnNewRecord = [this](TDDSet &s) {
        s.SetFieldValue(QStringLiteral("GONDEREN"), this->sdm().login().userCode);
        // clock() yields a callable, and the second call gives the current time.
        s.SetFieldValue(QStringLiteral("TARIH"), this->sdm().clock()());
        s.SetFieldValue(QStringLiteral("OKUNDU"), 0);
    };
    set.events.BeforePost = [this](TDDSet &s) {
        // The message is stored trimmed, so a message of only spaces is saved empty.
        s.SetFieldValue(QStringLiteral("MESAJ"), s.FieldByName(QStringLiteral("MESAJ")).toString().trimmed());
        // Only a new message needs a receiver, and not when it goes to everyone. An edited message
        // keeps the ALAN it had.
        if (s.state() == TDDSet::dsInsert && !m_everyone->isChecked()
            && s.FieldByName(QStringLiteral("ALAN")).toString().trimmed().isEmpty())
            return Status::failure(QStringLiteral("Lütfen Mesajı ALacak Olanın Adını Giriniz."));
        return Status {};
    };
    addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"));
    addColumn(QStringLiteral("GONDEREN"), QStringLiteral("Gönderen"));
    addColumn(QStringLiteral("ALAN"), QStringLiteral("Alan"));
    addColumn(QStringLiteral("ALANADI"), QString::fromUtf8("Alan Adı"));
    addColumn(QStringLiteral("GONDERENADI"), QString::fromUtf8("Gönderen Adı"));
    addColumn(QStringLiteral("MESAJ"), QStringLiteral("Mesaj"));
    addColumn(QStringLiteral("OKUNDU"), QStringLiteral("Okundu"));
    m_receiver = new ChoiceBox(
        addRecordField(QStringLiteral("ALAN"), QString::fromUtf8("Mesajı Alacak Olan")));
    // The code is what is written; the name beside it tells who that is.
    auto *users = new QTreeView(m_receiver);
    users->setHeaderHidden(true);
    users->setRootIsDecorated(false);
    users->setAllColumnsShowFocus(true);
    m_receiver->setView(users);
    addRecordMemo(QStringLiteral("MESAJ"), QStringLiteral("Mesaj"));

    // Closing first makes RefreshList reopen the set even when the filter text is unchanged.
    m_showRead = addCommand(QStringLiteral("Okundu Olanları Göster"), [this] {
        tDBG().Close();
        showFailure(RefreshList());
    });
    m_showRead->setCheckable(true);
    // This command only carries a checked state that BeforePost and AKaydet read. Triggering it
    // does nothing else.
    m_everyone = addCommand(QStringLiteral("Herkese Gönder"), [] { });
    m_everyone->setCheckable(true);
}

Status TFMesajListesi::RefreshList()
{
    TDDSet &set = tDBG();
    // For example, unchecked gives "ALAN=:ALAN AND OKUNDU=0", so only unread messages to the
    // logged-in user are listed.
    const QString filter = m_showRead->isChecked() ? QStringLiteral("ALAN=:ALAN")
                                                   : QStringLiteral("ALAN=:ALAN AND OKUNDU=0");
    // The set is closed only when the filter text changes. The ALAN parameter is bound afresh on
    // every refresh.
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
    // Sending to everyone drops the pending insert. The text is read out before Cancel because
    // Cancel discards the record's fields.
    if (set.state() == TDDSet::dsInsert && m_everyone->isChecked()) {
        const QString text = set.FieldByName(QStringLiteral("MESAJ")).toString();
        set.Cancel();
        if (Result<int> sent
            = UserMessages::SendToEveryone(sdm().sql(), sdm().login().userCode, text,
                                           sdm().clock()());
            !sent)
            sdm().messages().ShowError(sent.error());
        m_everyone->setChecked(false);
        // Returns to the list page after a broadcast, whether or not it succeeded, and clears the
        // check for the next message.
        setPage(Liste);
    } else {
        // Saving an opened received message is what marks it read; the command reads "&Okudum"
        // then.
        if (set.state() == TDDSet::dsEdit)
            set.SetFieldValue(QStringLiteral("OKUNDU"), 1);
        TFStdDev::AKaydet();
        // A state other than browse after the base save means the post was refused.
        if (set.state() != TDDSet::dsBrowse)
            return; // refused: the record stays open
    }
    set.Close();
    showFailure(RefreshList());
}

void TFMesajListesi::fillReceivers()
{
    // A separate set on the same database, fetched in full, so the screen's own set and position
    // are untouched.
    TDDSet users(&sdm().DB(), sdm().ui());
    users.eTableName = QStringLiteral("USER");
    users.eColumns = QStringLiteral("[KODU],[ADI]");
    users.eOrder = QStringLiteral("KODU");
    if (Status s = users.Open(); !s)
        return showFailure(s);
    users.FetchAll();
    // The box's own model, refilled: what the record page shows stays as it is.
    auto *model = static_cast<QStandardItemModel *>(m_receiver->model());
    // Clearing the model would reset the box's text, so the shown code is kept and written back
    // after the refill.
    const QString shown = m_receiver->lineEdit()->text();
    model->clear();
    model->setColumnCount(2);
    for (int r = 0; r < users.RecordCount(); ++r)
        model->appendRow({ new QStandardItem(users.value(r, 0).toString()),
            new QStandardItem(users.value(r, 1).toString()) });
    // No row is selected, so the refill does not put the first user's code into the edit.
    m_receiver->setCurrentIndex(-1);
    m_receiver->lineEdit()->setText(shown);
    auto *view = static_cast<QTreeView *>(m_receiver->view());
    view->resizeColumnToContents(0);
    view->resizeColumnToContents(1);
    // The popup is widened to both columns plus 30 pixels so that codes and names fit side by
    // side.
    view->setMinimumWidth(view->columnWidth(0) + view->columnWidth(1) + 30);
}

void TFMesajListesi::PCChange()
{
    TFStdDev::PCChange();
    // Only a new record counts as writing. An opened received message gets the read label and
    // hides the broadcast command.
    const bool writing = tDBG().state() == TDDSet::dsInsert;
    // The users as they are now: a new one may have come since the screen opened.
    if (writing)
        fillReceivers();
    action(QStringLiteral("AKaydet"))->setText(writing ? QStringLiteral("&Gönder")
                                                       : QStringLiteral("&Okudum"));
    m_everyone->setVisible(writing);
}
