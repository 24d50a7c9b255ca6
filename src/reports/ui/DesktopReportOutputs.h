#pragma once

#include "reports/ReportOutput.h"
#include "reports/ReportRunContext.h"
#include "reports/layout/AutomaticLayout.h"
#include "reports/layout/NamedLayoutOutput.h"

#include <functional>

class HomeFolder;
class Messages;
class OutsidePrograms;
class ParamStore;
class QWidget;

// The outputs of the desktop program: the text window, a text file, an Excel workbook, XML,
// the raw printer, each with its own file or printer choice, and the automatic layout in
// the print preview.
class DesktopReportOutputs : public ReportOutputs
{
public:
    DesktopReportOutputs(ParamStore &params, const HomeFolder &home, Messages &messages,
        OutsidePrograms &outside, CurrentOutputKind outputKind, bool textOutputLocked,
        bool excelBackgroundColours, QWidget *parent);

    std::unique_ptr<ReportOutput> create(ReportDestination destination) override;

    // What the automatic layouts write in their title and footer.
    void setLayoutTexts(const AutomaticLayout::Texts &texts) { m_layoutTexts = texts; }
    // A list template's own layout, run by name; without it that output is not offered.
    void setLayoutRunner(NamedLayoutOutput::Runner runner) { m_layoutRunner = std::move(runner); }

    // The text window, TFCikti, shown modally with the report's lines.
    using WindowShower = std::function<void(
        const ReportJob &job, const QStringList &lines, const QString &h1, const QString &h2)>;

private:
    ParamStore &m_params;
    const HomeFolder &m_home;
    Messages &m_messages;
    OutsidePrograms &m_outside;
    CurrentOutputKind m_outputKind;
    bool m_locked;
    bool m_excelColours;
    QWidget *m_parent;
    WindowShower m_showWindow;
    NamedLayoutOutput::Runner m_layoutRunner;
    AutomaticLayout::Texts m_layoutTexts;
};
