/*
 * Builds the report output for each destination the desktop program offers, each with its own way
 * to pick a file, folder or printer. The window output keeps the lines until the report is
 * complete and then hands them to m_showWindow, which opens a modal TFCikti with the settings
 * given to the constructor. The file outputs ask through a save dialog and treat a cancelled
 * dialog as no path. The automatic layout takes the texts set beforehand, and the named layout
 * output can be made only after setLayoutRunner.
 */
#include "reports/ui/DesktopReportOutputs.h"

#include "data/HomeFolder.h"
#include "data/ParamStore.h"
#include "reports/ExcelOutput.h"
#include "reports/LineListOutput.h"
#include "reports/RawPrintSettings.h"
#include "reports/RawPrinterOutput.h"
#include "reports/TextFileOutput.h"
#include "reports/XmlOutput.h"
#include "reports/layout/AutomaticLayoutOutput.h"
#include "reports/ui/LayoutPainter.h"
#include "reports/ui/TFCikti.h"
#include "reports/ui/TFDosCikti.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

// The lines kept until the report is complete, then shown at once.
class WindowOutput : public LineListOutput
{
public:
    explicit WindowOutput(DesktopReportOutputs::WindowShower show) : m_show(std::move(show)) { }
    // Lets the base class finish collecting, then shows the collected lines and both headings in
    // one go; the show call returns only when the modal window is closed.
    Status finish(const ReportJob &job, ReportRows *rows) override
    {
        LineListOutput::finish(job, rows);
        m_show(job, lines(), headingLine1(), headingLine2());
        return {};
    }

private:
    DesktopReportOutputs::WindowShower m_show;
};

QString baseName(const QString &templateName)
{
    return QFileInfo(templateName).completeBaseName();
}

} // namespace

DesktopReportOutputs::DesktopReportOutputs(ParamStore &params, const HomeFolder &home,
    Messages &messages, OutsidePrograms &outside, CurrentOutputKind outputKind,
    bool textOutputLocked, bool excelBackgroundColours, QWidget *parent)
    : m_params(params),
      m_home(home),
      m_messages(messages),
      m_outside(outside),
      m_outputKind(std::move(outputKind)),
      m_locked(textOutputLocked),
      m_excelColours(excelBackgroundColours),
      m_parent(parent)
{
    // Captures this, so the DesktopReportOutputs must outlive every WindowOutput made from it,
    // since each WindowOutput holds a copy of this function.
    m_showWindow = [this](const ReportJob &job, const QStringList &lines, const QString &h1,
                       const QString &h2) {
        TFCikti window(
            m_params, m_home, m_messages, m_outside, m_outputKind, m_locked, m_parent);
        window.setWindowTitle(job.templateName);
        window.setLines(lines, h1, h2);
        window.exec();
    };
}

std::unique_ptr<ReportOutput> DesktopReportOutputs::create(ReportDestination destination)
{
    QWidget *parent = m_parent;
    const HomeFolder &home = m_home;
    switch (destination) {
    case ReportDestination::Window: return std::make_unique<WindowOutput>(m_showWindow);
    case ReportDestination::TextFile:
        // An empty path from the dialog means the user cancelled and becomes nullopt; a name
        // without an extension gets ".Txt", so "rapor" becomes "rapor.Txt" while "rapor.csv" is
        // kept as it is.
        return std::make_unique<TextFileOutput>([parent, &home]() -> std::optional<QString> {
            const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Kaydet"),
                home.ensureFolder(QStringLiteral("Text")), QStringLiteral("Text (*.txt)"));
            if (path.isEmpty())
                return std::nullopt;
            return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".Txt") : path;
        });
    case ReportDestination::Excel: {
        ExcelExport::Settings settings;
        settings.backgroundColours = m_excelColours;
        auto choose = [parent, &home](const ReportJob &job) -> std::optional<QString> {
            // The proposed name is the template's name without its last extension, in the folder
            // ensureFolder gives for Excel: a template "Aylik.rpr" proposes "Aylik.xlsx" there.
            const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Excel"),
                home.ensureFolder(QStringLiteral("Excel")) + QLatin1Char('/')
                    + baseName(job.templateName) + QStringLiteral(".xlsx"),
                QStringLiteral("Excel (*.xlsx)"));
            if (path.isEmpty())
                return std::nullopt;
            return path;
        };
        // Opens a written workbook in the desktop's default program for its file type, by way of a
        // local file URL.
        auto open = [](const QString &path) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        };
        return std::make_unique<ExcelOutput>(choose, settings, open);
    }
    case ReportDestination::Xml:
        // A fixed file beside the program, where the next program looks for it.
        return std::make_unique<XmlOutput>([&home](const ReportJob &) {
            return std::optional<QString>(home.filePath(QStringLiteral("XMLDosya.XML")));
        });
    case ReportDestination::AutomaticLayout: {
        auto output = std::make_unique<AutomaticLayoutOutput>(m_home, &m_messages,
            [parent](const PreparedReport &report) { LayoutPainter::preview(report, parent); });
        // The texts are copied when the output is made, so setLayoutTexts must come before create
        // to reach this output.
        output->setTexts(m_layoutTexts);
        return output;
    }
    case ReportDestination::FastReport3Layout:
        // Without a runner no output is made, the same result as for an unknown destination.
        if (!m_layoutRunner)
            return nullptr;
        return std::make_unique<NamedLayoutOutput>(m_layoutRunner);
    case ReportDestination::DirectPrinter:
        // The raw print settings are read once here, when the output is made; the chooser gets the
        // printer name the output asks for, with the report window as parent.
        return std::make_unique<RawPrinterOutput>(m_home, RawPrintSettings::read(m_params),
            [parent](const QString &requested) { return TFDosCikti::choose(requested, parent); });
    default: return nullptr;
    }
}
