/*
 * Lets the user pick a CSV destination-tariff file and parses it with TariffImport::parse into
 * m_parsed. The result fills a read-only preview grid and a list of refused lines. load runs from
 * the browse button, from finishing the path edit with non-blank text, or from a direct call, and
 * each call clears the previous result first. The store button is enabled only after a load that
 * produced rows and no refused line. store makes sure the tariff tables exist, then passes
 * m_parsed to TariffImport::store, and the dialog closes only when that succeeds.
 */
#include "hotel/ui/TariffImportDialog.h"

#include "data/Messages.h"
#include "data/TFSDM.h"
#include "data/TextCodec.h"
#include "pipeline/TariffBook.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TariffImportDialog::TariffImportDialog(TFSDM &sdm, QWidget *parent)
    : QDialog(parent), m_sdm(sdm)
{
    setObjectName(QStringLiteral("FTarifeIceAktar"));
    setWindowTitle(QStringLiteral("Tarife İçe Aktar"));
    auto *layout = new QVBoxLayout(this);
    auto *fileRow = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("EDosya"));
    auto *browse = new QPushButton(QStringLiteral("&Dosya Seç..."), this);
    fileRow->addWidget(new QLabel(QStringLiteral("CSV Dosyası"), this));
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    m_found = new QLabel(this);
    layout->addWidget(m_found);
    // Thirteen columns, one per field of a parsed row, in the same order as the cells list built
    // in load.
    m_preview = new QTableWidget(0, 13, this);
    m_preview->setObjectName(QStringLiteral("Onizleme"));
    m_preview->setHorizontalHeaderLabels(
        {QStringLiteral("Önek"), QStringLiteral("Adı"), QStringLiteral("Sınıf"),
         QStringLiteral("İlk Süre"), QStringLiteral("İlk Ücret"), QStringLiteral("Adım Süre"),
         QStringLiteral("Adım Ücret"), QStringLiteral("Açılış"), QStringLiteral("En Az"),
         QStringLiteral("Döviz"), QStringLiteral("Bant"), QStringLiteral("Geçerli Baş."),
         QStringLiteral("Geçerli Bit.")});
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_preview, 1);
    layout->addWidget(new QLabel(QStringLiteral("Hatalı satırlar"), this));
    m_refused = new QPlainTextEdit(this);
    m_refused->setObjectName(QStringLiteral("Hatalar"));
    m_refused->setReadOnly(true);
    m_refused->setMaximumHeight(120);
    layout->addWidget(m_refused);
    m_replace = new QCheckBox(QStringLiteral("Mevcut hedef tarifesi silinip yerine yazılsın"), this);
    layout->addWidget(m_replace);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_store = buttons->addButton(QStringLiteral("&Kaydet"), QDialogButtonBox::AcceptRole);
    m_store->setEnabled(false);
    layout->addWidget(buttons);
    resize(900, 600);

    connect(browse, &QPushButton::clicked, this, &TariffImportDialog::choose);
    connect(m_path, &QLineEdit::editingFinished, this, [this] {
        // Blank or whitespace-only text is ignored, so emptying the box does not trigger a read
        // error.
        if (!m_path->text().trimmed().isEmpty())
            load(m_path->text().trimmed());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_store, &QPushButton::clicked, this, [this] {
        // A failed store leaves the dialog open with m_parsed unchanged, so the user can tick the
        // replace box and press the button again.
        if (store())
            accept();
    });
}

void TariffImportDialog::choose()
{
    const QString path = QFileDialog::getOpenFileName(
        this, windowTitle(), m_path->text(),
        QStringLiteral("CSV (*.csv *.txt);;Tüm dosyalar (*)"));
    // A cancelled file dialog returns an empty path; the previous path and preview then stay as
    // they were.
    if (path.isEmpty())
        return;
    m_path->setText(path);
    load(path);
}

bool TariffImportDialog::load(const QString &path)
{
    // The path box is set here as well, so a direct call shows which file is being previewed.
    m_path->setText(path);
    // Everything from the previous file is cleared before reading. A read failure therefore leaves
    // an empty preview and a disabled store button rather than stale rows.
    m_parsed = {};
    m_preview->setRowCount(0);
    m_refused->clear();
    m_store->setEnabled(false);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_found->setText(QStringLiteral("Dosya okunamadı: ") + file.errorString());
        m_sdm.messages().ShowError(m_found->text());
        return false;
    }
    // Spreadsheets here save in UTF-8 or in the Turkish Windows code page.
    m_parsed = TariffImport::parse(TextCodec::decodeSiteText(file.readAll()));
    // Fifteen significant digits print a price such as 0.35 as "0.35", without trailing zeros or
    // binary rounding noise.
    const auto number = [](double v) { return QString::number(v, 'g', 15); };
    // An invalid QDate shows as an empty cell rather than as text.
    const auto day = [](const QDate &d) {
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    m_preview->setRowCount(int(m_parsed.rows.size()));
    for (int r = 0; r < m_parsed.rows.size(); ++r) {
        const DestinationTariff::Row &row = m_parsed.rows.at(r);
        const QStringList cells{row.prefix,
                                row.name,
                                row.callClass,
                                QString::number(row.firstSeconds),
                                number(row.firstPrice),
                                QString::number(row.stepSeconds),
                                number(row.stepPrice),
                                number(row.setUp),
                                number(row.minimum),
                                row.currency,
                                row.band,
                                day(row.validFrom),
                                day(row.validTo)};
        for (int c = 0; c < cells.size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    QStringList refused;
    for (const TariffImport::Refused &x : m_parsed.refused)
        refused << QStringLiteral("Satır %1: %2").arg(x.line).arg(x.reason);
    m_refused->setPlainText(refused.join(QLatin1Char('\n')));
    // A tab delimiter is shown by name, because the character itself would not be visible in the
    // label.
    const QString delimiter = m_parsed.delimiter == QLatin1Char('\t')
                                  ? QStringLiteral("sekme")
                                  : QString(m_parsed.delimiter);
    m_found->setText(QStringLiteral("Ayraç: %1   Ondalık: %2   %3 satır, %4 hatalı satır")
                         .arg(delimiter, QString(m_parsed.decimalSeparator))
                         .arg(m_parsed.rows.size())
                         .arg(m_parsed.refused.size()));
    // Storing needs at least one parsed row and no refused line at all.
    m_store->setEnabled(m_parsed.refused.isEmpty() && !m_parsed.rows.isEmpty());
    return true;
}

bool TariffImportDialog::store()
{
    // Creating missing tariff tables comes before the write, so a database made before the tariff
    // can take the import.
    TariffBook::EnsureTables(m_sdm.DB(), m_sdm.params(), m_sdm.ui());
    // The replace flag comes from the checkbox; the Result holds the count reported in the info
    // message.
    const Result<int> stored = TariffImport::store(m_sdm.DB(), m_parsed, m_replace->isChecked());
    if (!stored) {
        m_sdm.messages().ShowError(stored.error());
        return false;
    }
    m_sdm.messages().ShowInfo(QStringLiteral("%1 hedef tarifeye kaydedildi.").arg(*stored));
    return true;
}
