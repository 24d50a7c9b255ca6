// The report workbench's commands beyond the F keys: guided creation, table structure,
// grid reports, exports and text-area tools.
#include "reports/ui/TFRaporTas.h"

#include "data/TFSDM.h"
#include "forms/GridExport.h"
#include "forms/ui/GridPrintout.h"
#include "forms/ui/StdGrid.h"
#include "forms/ui/TFAlanSec.h"
#include "reports/XmlDataset.h"
#include "reports/ui/ReportServices.h"
#include "security/SystemPasswords.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>

void TFRaporTas::newReport()
{
    // Clearing the text and closing the query means F3, the grid print and the exports all need a
    // new run afterwards.
    if (!confirm(QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?")))
        return;
    MM->clear();
    m_workbench.closeQuery();
}

void TFRaporTas::createSql()
{
    const QString table = tableCB->currentText().trimmed();
    // MatchFixedString compares without case, so "cari" matches the listed "CARI".
    if (table.isEmpty() || tableCB->findText(table, Qt::MatchFixedString) < 0) {
        m_sdm.messages().ShowError(QStringLiteral("Lütfen Listeden Bir Tablo Seçiniz"));
        return;
    }
    if (!MM->document()->isEmpty()
        && !confirm(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
        return;
    MM->clear();
    // Each later step asks first, and a "no" at any point stops the chain with the work done so
    // far kept.
    const std::optional<QString> sql = TFAlanSec::composeStatement(m_sdm, table, this);
    if (!sql)
        return;
    MM->setPlainText(*sql);
    if (!confirm(QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?")))
        return;
    runSql();
    // A failed run leaves the query inactive and ends the chain before the template step.
    if (!m_workbench.query().Active()
        || !confirm(QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam "
                                   "Edilsin mi ?")))
        return;
    buildTemplate();
    if (confirm(QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster "
                               "misiniz ?")))
        showReport();
    // Shown whenever the template was built, whether or not the sample report was viewed.
    m_sdm.messages().ShowInfo(
        QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}

void TFRaporTas::tableStructure()
{
    if (!confirm(QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?")))
        return;
    // The output replaces the whole text area, including any SQL line.
    Result<QStringList> lines = m_workbench.tableStructure(tableCB->currentText().trimmed());
    if (!lines)
        return showFailure(Status::failure(lines.error()));
    MM->setPlainText(lines->join(QLatin1Char('\n')));
}

void TFRaporTas::chooseFields()
{
    // Only the first line changes, so an existing layout below it is kept.
    if (const auto sql = TFAlanSec::composeStatement(m_sdm, tableCB->currentText().trimmed(), this))
        setFirstLine(*sql);
}

void TFRaporTas::changeFont()
{
    bool ok = false;
    // Only monospaced fonts are offered, since the layout lines align by character.
    const QFont font = QFontDialog::getFont(&ok, MM->font(), this, QString(),
                                            QFontDialog::MonospacedFonts);
    if (!ok)
        return;
    MM->setFont(font);
    // These are the same station parameters showEvent reads, so the font is used the next time the
    // workbench opens.
    m_sdm.params().WriteStationParam(QStringLiteral("Printer"),
                                     QStringLiteral("Ekran Çıktı Font Adı"), font.family());
    m_sdm.params().WriteStationParam(QStringLiteral("Printer"),
                                     QStringLiteral("Ekran Çıktı Font Büyüklüğü"),
                                     QString::number(font.pointSize()));
}

void TFRaporTas::saveXml()
{
    TDDSet &q = m_workbench.query();
    if (!q.Active()) {
        m_sdm.messages().ShowError(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
        return;
    }
    // Every query field is written under its own name with width 0, whatever the grid shows or
    // hides.
    QList<GridColumn> all;
    for (const TDDField &f : q.Fields())
        all << GridColumn{f.name, f.name, 0};
    GridRows rows(q, all);
    showFailure(XmlDataset::write(rows, m_sdm.home().filePath(QStringLiteral("Rapor.XML"))));
}

// A checkable action has already flipped its mark when triggered fires, so wanted is the new
// state. The mark is put back at once and set to wanted only after both checks pass: a level above
// 6 and the system password. Editing opens on double-click or on any key only when allowed.
void TFRaporTas::toggleListEditing()
{
    QAction *mark = action(QStringLiteral("AListeDegisiklik"));
    const bool wanted = mark->isChecked();
    // The mark changes only for those allowed to change it.
    mark->setChecked(!wanted);
    if (m_sdm.userLevel() <= 6) {
        m_sdm.messages().ShowError(QStringLiteral("Yetki Seviyeni Yetersiz !"));
        return;
    }
    if (!m_services.passwords.AskSystemPassword()) {
        m_sdm.messages().ShowError(QStringLiteral("Şifreyi Bilmiyorsunuz !"));
        return;
    }
    mark->setChecked(wanted);
    DBG->setEditTriggers(wanted ? QAbstractItemView::DoubleClicked
                                      | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed
                                : QAbstractItemView::NoEditTriggers);
}

// selectedText marks line breaks with U+2029, or U+2028 inside a block. Both become spaces, so
// three selected lines are written back over the selection as one.
void TFRaporTas::joinSelectedLines()
{
    QTextCursor c = MM->textCursor();
    if (!c.hasSelection())
        return;
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '))
        .replace(QChar::LineSeparator, QLatin1Char(' '));
    c.insertText(text);
}

void TFRaporTas::upperCaseSelection()
{
    QTextCursor c = MM->textCursor();
    if (!c.hasSelection())
        return;
    // Without the Turkish dotted capital: the selection is mostly SQL, whose words must
    // stay ASCII ("inner" is INNER, not İNNER).
    const QString text = c.selectedText().toUpper();
    c.insertText(text);
}

void TFRaporTas::saveGridReport()
{
    const QString title = EBaslik->text().trimmed();
    if (title.isEmpty()) {
        m_sdm.messages().ShowInfo(QStringLiteral("Lütfen Rapor Adını/Başlığını Giriniz"));
        EBaslik->setFocus();
        return;
    }
    // The title names a file in "RprX/"; it may not lead out of it.
    if (title.contains(QLatin1Char('/')) || title.contains(QLatin1Char('\\'))
        || title == QLatin1String("..") || title == QLatin1String(".")) {
        m_sdm.messages().ShowError(QStringLiteral("Rapor Adında / ve \\ Kullanılamaz"));
        EBaslik->setFocus();
        return;
    }
    if (!confirm(title + QStringLiteral(" Adlı Rapor Tasarımı Saklanacak ; Emin misiniz ?")))
        return;
    const QString path = m_workbench.gridReportPath(title);
    if (QFileInfo::exists(path)
        && !confirm(title
                    + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
        return;
    QList<SectionColumn> columns;
    // Only the columns the grid shows are stored, with their captions and widths; the SQL comes
    // from the first line.
    for (const GridColumn &c : DBG->shownColumns())
        columns << SectionColumn{c.field, c.caption, c.width};
    showFailure(m_workbench.saveGridReport(path, firstLine(), columns));
}

void TFRaporTas::openGridReport(const QString &path)
{
    Result<ReportWorkbench::GridReport> report = ReportWorkbench::readGridReport(path);
    if (!report)
        return showFailure(Status::failure(report.error()));
    // The stored SQL replaces the first line and runs at once, so any layout below is kept.
    setFirstLine(report->sql);
    runSql();
    if (m_workbench.query().Active() && !report->columns.isEmpty()) {
        QStringList fields;
        for (const SectionColumn &c : report->columns) {
            // Captions are set before showColumns is given the field list. Widths are applied
            // after, and a field the grid cannot find (column -1) is skipped.
            DBG->setCaption(c.field, c.caption);
            fields << c.field;
        }
        DBG->showColumns(fields);
        for (const SectionColumn &c : report->columns)
            if (const int column = DBG->columnOf(c.field); column >= 0)
                DBG->setColumnWidth(column, c.width);
    }
    // The title becomes the file's name, so saving again targets the same file.
    EBaslik->setText(QFileInfo(path).fileName());
}

void TFRaporTas::chooseAndOpenGridReport()
{
    const QString folder = m_sdm.home().filePath(QStringLiteral("RprX"));
    QDir().mkpath(folder);
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Rapor Tasarımları"),
                                                      folder);
    if (!path.isEmpty())
        openGridReport(path);
}

void TFRaporTas::printGrid()
{
    if (!m_workbench.query().Active())
        return;
    // Prints the grid's shown columns with the title field as heading, through a preview.
    GridPrintout printout(m_workbench.query(), DBG->shownColumns(), EBaslik->text());
    printout.setLook(GridPrintout::workbenchLook());
    if (Status s = printout.prepare(); !s)
        return showFailure(s);
    printout.preview(this);
}

void TFRaporTas::exportGrid(int format, bool visibleFieldsOnly)
{
    TDDSet &q = m_workbench.query();
    if (!q.Active())
        return;
    // 0 selects Excel and any other value HTML.
    const auto f = format == 0 ? GridExport::Format::Excel : GridExport::Format::Html;
    // The grid's export writes its shown columns; "Varnelo Excel" the query's fields that
    // are visible in the grid, under their field names.
    QList<GridColumn> columns = DBG->shownColumns();
    if (visibleFieldsOnly)
        for (GridColumn &c : columns)
            c.caption = c.field;
    // The file name comes from the window title and the format, and the file is placed in the home
    // folder.
    const QString path = m_sdm.home().filePath(GridExport::fileName(windowTitle(), f));
    ExcelExport::Settings excel;
    excel.backgroundColours = m_sdm.startup().excelBackgroundColours;
    if (Status s = GridExport::write(q, columns, f, path, windowTitle(), excel, m_sdm.ui()); !s)
        return showFailure(s);
    m_sdm.messages().StatusMessage(path, 1);
    // A moment for the file to settle before another program reads it.
    QTimer::singleShot(1000, this, [this, path] { m_sdm.outside().OpenFile(path); });
}

void TFRaporTas::prepareBuilderSql()
{
    // The first seven characters are dropped whatever they are, so "SELECT a FROM t" becomes
    // "SELECT TOP 100 a FROM t". Text shorter than seven characters is left as it is.
    QString sql = BuilderSql->toPlainText();
    if (sql.size() >= 7)
        sql = QStringLiteral("SELECT TOP 100 ") + sql.mid(7);
    BuilderSql->setPlainText(sql);
}

void TFRaporTas::sendBuilderSql()
{
    // The statement is flattened to one line and inserted at the start with a line break, so it
    // becomes the first line that runSql executes. The previous first line moves down to the
    // second.
    QString sql = BuilderSql->toPlainText();
    sql.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    MM->moveCursor(QTextCursor::Start);
    MM->insertPlainText(sql + QLatin1Char('\n'));
    PC->setCurrentIndex(0);
}
