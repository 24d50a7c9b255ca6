/*
 * A screen for one day's SANTRAL calls, with the extension's room and the dialled number's phone
 * book name looked up beside each call. Sorgula turns the date box, extension box and tab into a
 * bound filter, and reopens the data set only when that filter changes. FormShow fills the date,
 * lists the day and makes every column except price and note read-only. Aktar and YenidenFiyatla
 * first write any pending grid edit, then hand off to FolioPosting or Repricing and reload the
 * list.
 */
#include "hotel/ui/TFGorusme.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "data/UserInterface.h"
#include "forms/ui/StdGrid.h"
#include "pipeline/FolioPosting.h"
#include "pipeline/Repricing.h"
#include "security/ui/UpperCaseValidator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>

namespace {

// Columns the staff may not correct: shown yellow, never opened for editing.
class ReadOnlyColumn : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor keeps the cell closed even when the grid's edit triggers fire.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Applied after the base style, so it overrides any background the model gives.
        option->backgroundBrush = QColor(Qt::yellow);
    }
};

// Used both to fill and to parse the date box and the repricing prompt, so the two always agree.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

TFGorusme::TFGorusme(TFSDM &sdm, FolioPosting &folio, QWidget *parent)
    : TFStdDao(sdm, parent), m_folio(folio), m_calls(&sdm.DB(), sdm.ui())
{
    setObjectName(QStringLiteral("FGorusme"));
    setWindowTitle(QStringLiteral("Görüşme Listesi"));
    m_calls.eTableName = QStringLiteral("SANTRAL");
    m_calls.eOrder = QStringLiteral("TARIH, SAAT");
    m_calls.ePacketRecords = 100;
    // A day's calls are listed whole.
    MaxRecords = 0;
    // The room of the extension and the phone book's name of the dialled number are looked
    // up beside each call; they are shown, never written.
    m_calls.eColumns = QStringLiteral(
        "*, (SELECT MAX([YERI]) FROM [ICHAT] WHERE [ICHAT].[KODU]=[SANTRAL].[ICHAT]) AS ODANO, "
        "(SELECT MAX([ADISOYADI]) FROM [REHBER] WHERE [REHBER].[ISTEL]=[SANTRAL].[ARANANNO]) "
        "AS ADI");
    // Given the same source column, table, key and value column as the ODANO subquery above.
    listQuery().setLookup(QStringLiteral("ODANO"),
        {QStringLiteral("ICHAT"), QStringLiteral("ICHAT"), QStringLiteral("KODU"),
            QStringLiteral("YERI")});
    // Mirrors the ADI subquery: ARANANNO matched against REHBER's ISTEL, giving ADISOYADI.
    listQuery().setLookup(QStringLiteral("ADI"),
        {QStringLiteral("ARANANNO"), QStringLiteral("REHBER"), QStringLiteral("ISTEL"),
            QStringLiteral("ADISOYADI")});
    setDataSet(&m_calls);
    addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"));
    addColumn(QStringLiteral("SAAT"), QStringLiteral("Saat"));
    addColumn(QStringLiteral("ICHAT"), QStringLiteral("İç Hat"));
    addColumn(QStringLiteral("ODANO"), QStringLiteral("Oda"));
    addColumn(QStringLiteral("ARANANNO"), QStringLiteral("Aranan No"), 120);
    addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 160);
    addColumn(QStringLiteral("SURE"), QStringLiteral("Süre"));
    addColumn(QStringLiteral("KONTUR"), QStringLiteral("Kontür"));
    addColumn(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"));
    addColumn(QStringLiteral("NOTE"), QStringLiteral("Not"), 160);
    addColumn(QStringLiteral("AKTARILDI"), QStringLiteral("Aktarıldı"));
    addColumn(QStringLiteral("NO"), QStringLiteral("No"));

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("ETarih"));
    // The mask's two, two and four digits fit kDateFormat; a blank digit shows as '_' and makes
    // the date fail to parse.
    m_date->setInputMask(QStringLiteral("99.99.9999;_"));
    m_extension = new QLineEdit(this);
    m_extension->setObjectName(QStringLiteral("EIcHat"));
    m_extension->setValidator(new UpperCaseValidator(m_extension));
    searchBar()->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    searchBar()->addWidget(m_date);
    searchBar()->addWidget(new QLabel(QStringLiteral("İç Hat"), this));
    searchBar()->addWidget(m_extension);
    // The renamed "Select" button reaches Aktar through SelectRecClick.
    button(QStringLiteral("SelectRec"))->setText(QStringLiteral("&Aktar"));

    auto *phoneBook = new QAction(QStringLiteral("F5 Rehber"), this);
    phoneBook->setShortcut(Qt::Key_F5);
    // HotelScreens connects this signal to opening the phone book.
    connect(phoneBook, &QAction::triggered, this, &TFGorusme::phoneBookRequested);
    addAction(phoneBook);

    const auto requery = [this] {
        // Editing that finishes while the form is not visible lists nothing.
        if (isVisible())
            showFailure(Sorgula());
    };
    connect(m_date, &QLineEdit::editingFinished, this, requery);
    connect(m_extension, &QLineEdit::editingFinished, this, requery);
}

void TFGorusme::FormShow()
{
    m_date->setText(sdm().ProgramDate().toString(kDateFormat));
    // Lists the day before the base shows the form, so the grid starts on the program date's
    // calls.
    Sorgula();
    TFStdDao::FormShow();
    // FormShow can run more than once, and the guard keeps the menu item from being added twice.
    // PupM may be absent, and then there is no item.
    if (!m_reprice && PupM()) {
        m_reprice = PupM()->addAction(QStringLiteral("Yeniden Fiyatla"));
        connect(m_reprice, &QAction::triggered, this, &TFGorusme::YenidenFiyatla);
    }
    for (const char *name : {"NewRec", "EditRec", "DeleteRec", "CloneRec", "BtnDetay"})
        button(QLatin1String(name))->setEnabled(false);
    // Only the price and the note can be corrected in the grid.
    auto *readOnly = new ReadOnlyColumn(DBG());
    // The delegate is set by the data set's field index, and the names are compared
    // case-insensitively, so "Fiyat" or "note" stay editable too.
    for (int c = 0; c < m_calls.Fields().size(); ++c) {
        const QString field = m_calls.Fields().at(c).name;
        if (field.compare(QLatin1String("FIYAT"), Qt::CaseInsensitive) != 0
            && field.compare(QLatin1String("NOTE"), Qt::CaseInsensitive) != 0)
            DBG()->setItemDelegateForColumn(c, readOnly);
    }
    // Starts on the day's last call. On an empty day RecNo is negative and no row is selected.
    m_calls.Last();
    if (m_calls.RecNo() >= 0)
        DBG()->selectRow(m_calls.RecNo());
}

void TFGorusme::TabGChange(int index)
{
    // The new index is read back from TabG inside Sorgula, not from the argument.
    showFailure(Sorgula());
}

Status TFGorusme::Sorgula()
{
    // An unreadable date returns before the filter or parameters change, so the rows already
    // listed stay.
    const QDate day = QDate::fromString(m_date->text(), kDateFormat);
    if (!day.isValid())
        return Status::failure(QStringLiteral("'") + m_date->text()
                               + QStringLiteral("' geçerli bir tarih değil"));
    const QString extension = m_extension->text().trimmed();
    // When the tab bar is hidden, the "all calls" filter is used. Tab 1 keeps posted calls
    // (AKTARILDI<>0), tab 2 unposted ones, and tab 0 both.
    const int tab = TabG()->isVisible() ? TabG()->currentIndex() : 0;
    QString where;
    if (tab == 1)
        where = QStringLiteral("AKTARILDI<>0 AND ");
    else if (tab == 2)
        where = QStringLiteral("AKTARILDI=0 AND ");
    where += QStringLiteral("TARIH = :TARIH");
    // Always rebound, even when the filter text is unchanged, so a new day with the same filter is
    // still queried with the new date.
    m_calls.setParam(QStringLiteral("TARIH"), day);
    // The extension is bound, so whatever is typed stays a value.
    if (!extension.isEmpty()) {
        where += QStringLiteral(" AND ICHAT = :ICHAT");
        m_calls.setParam(QStringLiteral("ICHAT"), extension);
    }
    // Key of filter, ISO date and extension. For example, tab 2 with extension 101 gives
    // "AKTARILDI=0 AND TARIH = :TARIH AND ICHAT = :ICHAT|<date>|101".
    const QString queried = where + QLatin1Char('|') + day.toString(Qt::ISODate)
                            + QLatin1Char('|') + extension;
    // The data set is closed only when the key differs or the set is closed already. Otherwise
    // RefreshList works on the open set.
    if (queried != m_queried || !m_calls.Active()) {
        m_calls.eFilter = where;
        m_calls.Close();
        m_queried = queried;
    }
    return RefreshList();
}

void TFGorusme::YenidenFiyatla()
{
    // The range starts at the listed day.
    const QDate from = QDate::fromString(m_date->text(), kDateFormat);
    if (!from.isValid()) {
        showFailure(Status::failure(QStringLiteral("'") + m_date->text()
                                    + QStringLiteral("' geçerli bir tarih değil")));
        return;
    }
    UserInterface *ui = sdm().ui();
    // Without a user interface there is nothing to ask, and the method returns silently, as it
    // does on cancel.
    const std::optional<QString> typed
        = ui ? ui->inputText(QStringLiteral("Yeniden Fiyatla"),
                             from.toString(kDateFormat)
                                 + QStringLiteral(" tarihinden bu tarihe kadarki çağrılar "
                                                  "(GG.AA.YYYY)"),
                             from.toString(kDateFormat), false)
             : std::nullopt;
    if (!typed)
        return;
    const QDate to = QDate::fromString(typed->trimmed(), kDateFormat);
    // The end may equal the start, which reprices one day. An earlier end is refused.
    if (!to.isValid() || to < from) {
        showFailure(Status::failure(QStringLiteral("'") + *typed
                                    + QStringLiteral("' geçerli bir bitiş tarihi değil")));
        return;
    }
    // Whatever is being corrected in the grid is written first, so it is priced as stored.
    if (m_calls.state() == TDDSet::dsEdit) {
        if (Status s = m_calls.Post(); !s) {
            showFailure(s);
            return;
        }
    }
    // Its failure is shown, but the list is still reloaded below.
    const Result<Repricing::Outcome> done = Repricing(sdm()).run(from, to);
    if (!done)
        sdm().messages().ShowError(done.error());
    else
        sdm().messages().ShowInfo(Repricing::summary(*done));
    // Closed so the refresh reads the new prices from the database.
    m_calls.Close();
    showFailure(RefreshList());
}

void TFGorusme::Aktar()
{
    // Does nothing when the list is closed or has no current row.
    if (!m_calls.Active() || m_calls.RecNo() < 0)
        return;
    // A corrected price is written first, so the posting charges it.
    if (m_calls.state() == TDDSet::dsEdit) {
        if (Status s = m_calls.Post(); !s) {
            showFailure(s);
            return;
        }
    }
    // Kept so the cursor can come back to the same place after the reload.
    const int row = m_calls.RecNo();
    const qint64 callNo = m_calls.FieldByName(QStringLiteral("NO")).toLongLong();
    const FolioPosting::HandPosting r = m_folio.PostCallByHand(
        callNo, FolioPosting::askRoomThrough(sdm().ui()), sdm().login().userCode);
    // Every message is shown before any error.
    for (const QString &text : r.messages)
        sdm().messages().ShowInfo(text);
    if (!r.error.isEmpty())
        sdm().messages().ShowError(r.error);
    // The posting marked the row and its note; show them as stored.
    m_calls.Close();
    showFailure(RefreshList());
    // Clamps to the last row when the list shrank. For example, row 4 of 5 becomes row 3 when 4
    // rows come back. An empty list gives -1, and no row is selected then.
    m_calls.MoveTo(qMin(row, m_calls.RecordCount() - 1));
    if (m_calls.RecNo() >= 0)
        DBG()->selectRow(m_calls.RecNo());
}
