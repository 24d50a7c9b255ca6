#pragma once

#include "reports/layout/LayoutRun.h"

#include <functional>

class Messages;
class QWidget;
class ReportRows;

// The windows of a layout run on the desktop: the question, Qt's print preview, the printer
// (chosen in the printer dialog when none is named) and the designer.
class LayoutRunWindows : public LayoutRunHost
{
public:
    LayoutRunWindows(Messages &messages, QWidget *parent) : m_messages(messages), m_parent(parent) { }

    int askShowPrintDesign() override;
    void preview(const PreparedReport &report) override;
    Status print(const PreparedReport &report, const QString &printerName) override;
    Status design(const QString &path, const LayoutData &data) override;

private:
    Messages &m_messages;
    QWidget *m_parent;
};

// A template's or definition's own layout run by name on the report's records, its windows
// on `parent`. The context is made once the records are read: on the server they stream,
// and a statement run meanwhile would cut them off.
Status runNamedLayout(const std::function<LayoutRunContext()> &contextOf,
    LayoutRun::Engine engine, const QString &name, ReportRows &rows, Messages &messages,
    QWidget *parent);
