/*
 * Converts amounts between the KUR1 and KUR2 columns of a scratch DOVIZISL row coded "XXX".
 * showEvent opens and appends that row when the dataset is inactive; done and the destructor close
 * the dataset and delete the row. convert writes the edits into the row through fromEdits, posts
 * the row and puts it back into edit mode. It then fills the other column through LiraConversion
 * and shows both values again with toEdits. The edit that has focus sets the direction, and every
 * failure is reported through showStatus.
 */
#include "reports/ui/TFYTLCevir.h"

#include "data/SqlExecutor.h"
#include "data/TDDSet.h"
#include "data/UserInterface.h"
#include "reports/LiraConversion.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kScratchCode = QStringLiteral("XXX");
// The delete statement spells the code out literally, so it must stay equal to kScratchCode.
const QString kDropScratch = QStringLiteral("DELETE FROM DOVIZISL WHERE KODU = 'XXX'");
const QString kOldLira = QStringLiteral("KUR1");
const QString kNewLira = QStringLiteral("KUR2");

// The shortest text that reads back as the same value, without group separators, so that
// what is shown can be typed over and posted again unchanged.
QString fieldText(const QVariant &value)
{
    // A null field shows as an empty edit.
    if (value.isNull())
        return {};
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // With FloatingPointShortest, a value of 1234567.5 is shown as "1234567.5" in an English
    // locale and "1234567,5" in a Turkish one, and never as "1,234,567.5".
    return locale.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
}

} // namespace

TFYTLCevir::TFYTLCevir(TVarneloDB &db, SqlExecutor &sql, UserInterface *ui, QWidget *parent)
    : QDialog(parent),
      m_sql(sql),
      m_ui(ui),
      m_set(std::make_unique<TDDSet>(&db, ui)),
      m_oldLira(new QLineEdit(this)),
      m_newLira(new QLineEdit(this)),
      m_convert(new QPushButton(QStringLiteral("Çe&vir"), this)),
      m_close(new QPushButton(QStringLiteral("&Kapat"), this))
{
    setObjectName(QStringLiteral("FYTLCevir"));
    setWindowTitle(QStringLiteral("TL-YTL Dönüşüm"));
    m_oldLira->setObjectName(QStringLiteral("ETL"));
    m_newLira->setObjectName(QStringLiteral("EYTL"));
    m_oldLira->setAlignment(Qt::AlignRight);
    m_newLira->setAlignment(Qt::AlignRight);

    // The direction follows the edit that has the focus, so the button must not take it;
    // Enter converts in either edit and must not also press a default button.
    m_convert->setFocusPolicy(Qt::NoFocus);
    m_convert->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_convert, &QPushButton::clicked, this, &TFYTLCevir::convert);
    connect(m_oldLira, &QLineEdit::returnPressed, this, &TFYTLCevir::convert);
    connect(m_newLira, &QLineEdit::returnPressed, this, &TFYTLCevir::convert);
    // Close goes through reject, which calls done, so the scratch row is deleted there.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    m_set->eTableName = QStringLiteral("DOVIZISL");
    // Only the scratch row: the site's daily rates need not be read for a calculator.
    m_set->eFilter = QStringLiteral("KODU = :KODU");
    // The parameter is bound here, before openScratchRow opens the dataset.
    m_set->setParam(QStringLiteral("KODU"), kScratchCode);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("TL"), m_oldLira);
    fields->addRow(QStringLiteral("YTL"), m_newLira);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_convert);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The tab order skips the convert button, which cannot take focus.
    setTabOrder(m_oldLira, m_newLira);
    setTabOrder(m_newLira, m_close);
}

TFYTLCevir::~TFYTLCevir()
{
    // This covers a dialog destroyed while it is shown. After done, dropScratchRow finds the
    // dataset inactive and does nothing.
    dropScratchRow();
}

void TFYTLCevir::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The row is opened only while the dataset is inactive, so showing the dialog again after
    // hiding it without done keeps the current row.
    if (!m_set->Active())
        openScratchRow();
}

void TFYTLCevir::done(int result)
{
    dropScratchRow();
    QDialog::done(result);
}

void TFYTLCevir::openScratchRow()
{
    // A row left behind by a crash would otherwise be read as the calculator's.
    m_sql.Command(kDropScratch, {}, SqlExecutor::OnError::Report);
    // Each step runs only if the previous one succeeded. On the first failure its message is
    // shown, the edits are not refreshed and focus does not move.
    Status s = m_set->Open();
    if (s)
        s = m_set->Append();
    if (s)
        s = m_set->SetFieldValue(QStringLiteral("KODU"), kScratchCode);
    if (s)
        s = m_set->SetFieldValue(QStringLiteral("TARIH"), QDate(1999, 1, 1));
    if (!s) {
        showStatus(s.error());
        return;
    }
    toEdits();
    m_oldLira->setFocus();
}

void TFYTLCevir::dropScratchRow()
{
    // An inactive dataset means the row was never opened or has already been dropped, so the row
    // is never deleted twice.
    if (!m_set->Active())
        return;
    m_set->Close();
    m_sql.Command(kDropScratch, {}, SqlExecutor::OnError::Report);
}

void TFYTLCevir::convert()
{
    if (!m_set->Active())
        return;
    // Any focus other than the TL edit, including none at all, converts from YTL to TL. The button
    // takes no focus, so clicking it keeps the edit that had focus.
    QLineEdit *active = focusWidget() == m_oldLira ? m_oldLira : m_newLira;
    const bool fromOld = active == m_oldLira;
    // On failure fromEdits has already reported the error and selected the rejected edit.
    if (!fromEdits())
        return;
    // Post stores the typed values, and Edit puts the row back into edit mode so the converted
    // value can be set.
    Status s = m_set->Post();
    if (s)
        s = m_set->Edit();
    if (!s) {
        showStatus(s.error());
        return;
    }
    if (fromOld) {
        const double oldLira = m_set->FieldByName(kOldLira).toDouble();
        s = m_set->SetFieldValue(kNewLira, LiraConversion::oldToNew(oldLira));
    } else {
        const double newLira = m_set->FieldByName(kNewLira).toDouble();
        s = m_set->SetFieldValue(kOldLira, LiraConversion::newToOld(newLira));
    }
    // The edits are refreshed even after a failed set, so they show whatever the row now holds.
    if (!s)
        showStatus(s.error());
    toEdits();
    // Selecting the text lets the next typed value replace it.
    active->selectAll();
}

bool TFYTLCevir::fromEdits()
{
    for (const auto &[edit, field] :
        { std::pair { m_oldLira, kOldLira }, std::pair { m_newLira, kNewLira } }) {
        // An edit whose text equals the stored value's fieldText is skipped. An untouched "2.5" is
        // therefore not written back, and only typed-over edits reach the dataset.
        if (fieldText(m_set->FieldByName(field)) == edit->text())
            continue;
        // The text is trimmed and handed to the dataset as it is, so the dataset parses it. The TL
        // edit is checked first, and the first rejection stops the loop.
        if (Status s = m_set->SetFieldValue(field, edit->text().trimmed()); !s) {
            showStatus(s.error());
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    return true;
}

void TFYTLCevir::toEdits()
{
    m_oldLira->setText(fieldText(m_set->FieldByName(kOldLira)));
    m_newLira->setText(fieldText(m_set->FieldByName(kNewLira)));
}

void TFYTLCevir::showStatus(const QString &text)
{
    // A refused change carries no message: there is nothing to say.
    if (text.isEmpty())
        return;
    // Without a UserInterface the message goes to qWarning.
    if (m_ui)
        m_ui->showError(text);
    else
        qWarning("%s", qPrintable(text));
}
