/*
 * Lists the layout files of one catalogue folder, lets the user show or print the selected one
 * once per chosen record, and manages those files (copy, delete, rename, design, create). Each
 * command reads the current list entry through selectedFile(), calls the ReportCatalogue, layout
 * XML or designer windows, reports a failed Status through the data module's messages, and ends
 * with refresh() so the list matches the folder again. The printer box and the per-workstation
 * printer parameter are shared between the constructor, which reads it, and keepPrinter, which
 * writes it. The CatalogueRecords callbacks supply the record rows and their datasets.
 */
#include "reports/ui/TFRaporSec.h"

#include "data/ParamStore.h"
#include "data/TFSDM.h"
#include "reports/layout/LayoutFiles.h"
#include "reports/layout/LayoutRunSetup.h"
#include "reports/layout/LayoutXml.h"
#include "reports/ui/LayoutRunWindows.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

TFRaporSec::TFRaporSec(TFSDM &sdm, FormPermissions &permissions, SystemPasswords &passwords,
    const QString &folder, CatalogueRecords records, QWidget *parent)
    : QDialog(parent),
      m_sdm(sdm),
      m_permissions(permissions),
      m_passwords(passwords),
      m_catalogue(folder),
      m_records(std::move(records))
{
    setObjectName(QStringLiteral("FRaporSec"));
    setWindowTitle(QString::fromUtf8("Rapor Seç"));
    // A catalogue that cannot be prepared is only reported; the dialog is still built, and the
    // list may then come up empty.
    if (Status s = m_catalogue.ensure(); !s)
        m_sdm.messages().ShowError(s.error());

    auto *column = new QVBoxLayout(this);
    RFLB = new QListWidget(this);
    RFLB->setObjectName(QStringLiteral("RFLB"));
    column->addWidget(RFLB);
    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(QString::fromUtf8("Yazıcı"), this));
    CBPrinter = new QComboBox(this);
    CBPrinter->setObjectName(QStringLiteral("CBPrinter"));
    // Editable so that a printer name not reported by the system can still be typed and kept.
    CBPrinter->setEditable(true);
    CBPrinter->addItems(QPrinterInfo::availablePrinterNames());
    printerRow->addWidget(CBPrinter, 1);
    column->addLayout(printerRow);

    // Every button made here has autoDefault off, so Enter does not fire whichever button has
    // focus. The slot must be a TFRaporSec member taking no arguments.
    auto add = [this](QBoxLayout *row, const char *name, const char *caption, void (TFRaporSec::*slot)()) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    auto *commands = new QHBoxLayout;
    // The screen button is the dialog default, so Enter shows the selected layout.
    add(commands, "BtnEkran", "&Ekran", &TFRaporSec::showReports)->setDefault(true);
    add(commands, "BtnYazici", "&Yazıcı", &TFRaporSec::printReports);
    add(commands, "BtnSabitle", "Seçilen Yazıcıyı Sabitle", &TFRaporSec::keepPrinter);
    // Built by hand because its slot is QDialog::reject, which the helper's TFRaporSec
    // member-pointer parameter cannot take.
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("BtnKapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    commands->addWidget(close);
    column->addLayout(commands);

    DesignPanel = new QWidget(this);
    DesignPanel->setObjectName(QStringLiteral("DesignPanel"));
    auto *design = new QHBoxLayout(DesignPanel);
    design->setContentsMargins(0, 0, 0, 0);
    add(design, "BtnKopyala", "K&opyala", &TFRaporSec::copyReport);
    add(design, "BtnSil", "Rapor Sil", &TFRaporSec::deleteReport);
    add(design, "BtnTasarla", "&Tasarla", &TFRaporSec::designReport);
    add(design, "BtnYeni", "Yeni Rapor", &TFRaporSec::newReport);
    add(design, "BtnAdDegistir", "&Ad Değiştir", &TFRaporSec::renameReport);
    column->addWidget(DesignPanel);

    // The workstation's own printer, as it was kept.
    const QString kept = m_sdm.params().ReadParam(QStringLiteral("StdPrinter"), printerKey(), QString());
    // An empty stored value leaves the combo on whatever addItems made current.
    if (!kept.isEmpty())
        CBPrinter->setCurrentText(kept);
    // Only users of level 5 or more change the layouts.
    if (m_sdm.userLevel() < 5)
        DesignPanel->setVisible(false);
    // Runs last, after RFLB exists, and selects the first file when there is one.
    refresh();
}

// The station name prefixes the key, so each workstation keeps its own printer under the
// "StdPrinter" section; keepPrinter writes the key that the constructor reads.
QString TFRaporSec::printerKey() const
{
    return m_sdm.params().stationName() + QString::fromUtf8(" Std Yazıcı");
}

// An exact, case-sensitive match on select becomes current; otherwise the first row does. With an
// empty folder nothing is current, so selectedFile() returns empty and every command returns
// early.
void TFRaporSec::refresh(const QString &select)
{
    RFLB->clear();
    RFLB->addItems(m_catalogue.files());
    const QList<QListWidgetItem *> found = select.isEmpty()
        ? QList<QListWidgetItem *>()
        : RFLB->findItems(select, Qt::MatchExactly);
    if (!found.isEmpty())
        RFLB->setCurrentItem(found.first());
    else if (RFLB->count() > 0)
        RFLB->setCurrentRow(0);
}

// Empty when the list has no current item; callers treat that as nothing selected.
QString TFRaporSec::selectedFile() const
{
    const QListWidgetItem *item = RFLB->currentItem();
    return item ? item->text() : QString();
}

// Without a selectedRows callback the rows are {0}, so one report is made. Without dataFor each
// report gets an empty LayoutData. The loop stops at the first failure, and reports already shown
// or printed stay done. For example, rows {3, 7} where row 7 fails gives one report, for row 3,
// and then an error.
void TFRaporSec::run(bool print)
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    Messages &messages = m_sdm.messages();
    const Result<ReportLayout> layout = LayoutXml::load(m_catalogue.folder() + QLatin1Char('/') + name);
    if (!layout) {
        messages.ShowError(layout.error());
        return;
    }
    LayoutRunContext context = layoutRunContextFor(m_sdm, m_permissions, m_passwords);
    context.title = windowTitle();
    LayoutRunWindows windows(messages, this);
    // The context's title is the dialog title, and every report goes to the printer named in the
    // combo's current text.
    LayoutRun layouts(context, windows);
    // Several selected records give several reports, each with its own record current.
    const QList<int> rows = m_records.selectedRows ? m_records.selectedRows() : QList<int> { 0 };
    for (int row : rows) {
        const LayoutData data = m_records.dataFor ? m_records.dataFor(row) : LayoutData();
        if (Status s = layouts.show(LayoutRun::Engine::Fr3, *layout, data, print, CBPrinter->currentText()); !s) {
            messages.ShowError(s.error());
            return;
        }
    }
}

void TFRaporSec::showReports()
{
    run(false);
}

void TFRaporSec::printReports()
{
    run(true);
}

// Stores whatever text the combo holds, including typed text, under this workstation's key.
void TFRaporSec::keepPrinter()
{
    m_sdm.params().WriteParam(QStringLiteral("StdPrinter"), printerKey(), CBPrinter->currentText());
}

// Selects the new copy on success; on failure it selects the original name again.
void TFRaporSec::copyReport()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    const Result<QString> copy = m_catalogue.copy(name);
    if (!copy)
        m_sdm.messages().ShowError(copy.error());
    refresh(copy ? *copy : name);
}

// The full path is shown in the question so the user sees which file goes. After the removal,
// refresh() without a name falls back to the first row.
void TFRaporSec::deleteReport()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    const QString path = m_catalogue.folder() + QLatin1Char('/') + name;
    if (!m_sdm.messages().AskYesNo(path + QStringLiteral(" Silinecektir ; Emin misiniz")))
        return;
    if (Result<QString> moved = m_catalogue.remove(name); !moved)
        m_sdm.messages().ShowError(moved.error());
    refresh();
}

// The designer gets the first chosen record's data only when both callbacks exist and at least one
// row is chosen; otherwise it gets an empty LayoutData.
void TFRaporSec::designReport()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    LayoutRunWindows windows(m_sdm.messages(), this);
    const LayoutData data = m_records.dataFor && m_records.selectedRows
            && !m_records.selectedRows().isEmpty()
        ? m_records.dataFor(m_records.selectedRows().first())
        : LayoutData();
    if (Status s = windows.design(m_catalogue.folder() + QLatin1Char('/') + name, data); !s)
        m_sdm.messages().ShowError(s.error());
    refresh(name);
}

// Tracing the loop: the name starts empty, so "Yeni Rapor 1" is tried first. If that file exists,
// n is already 2 and "Yeni Rapor 2" is tried, and so on. The built-in layout is saved there before
// the designer opens, so the designer always opens an existing file.
void TFRaporSec::newReport()
{
    // A fresh layout under the first free name, opened in the designer.
    QString name;
    for (int n = 1; name.isEmpty() || QFileInfo::exists(m_catalogue.folder() + QLatin1Char('/') + name); ++n)
        name = QStringLiteral("Yeni Rapor ") + QString::number(n);
    const QString path = m_catalogue.folder() + QLatin1Char('/') + name;
    if (Status s = LayoutXml::save(LayoutFiles::builtIn(), path); !s) {
        m_sdm.messages().ShowError(s.error());
        return;
    }
    LayoutRunWindows windows(m_sdm.messages(), this);
    if (Status s = windows.design(path, LayoutData()); !s)
        m_sdm.messages().ShowError(s.error());
    refresh(name);
}

// Needs the data module's UI interface for the input box; without it, or when the box is cancelled
// (nullopt), nothing changes.
void TFRaporSec::renameReport()
{
    const QString name = selectedFile();
    if (name.isEmpty() || !m_sdm.ui())
        return;
    const std::optional<QString> answer
        = m_sdm.ui()->inputText(QStringLiteral("Varnelo"), QString::fromUtf8("Yeni adı"), name, false);
    if (!answer)
        return;
    if (Status s = m_catalogue.rename(name, *answer); !s)
        m_sdm.messages().ShowError(s.error());
    // Selection uses the trimmed answer. If the rename failed, no entry matches and refresh falls
    // back to the first row.
    refresh(answer->trimmed());
}
