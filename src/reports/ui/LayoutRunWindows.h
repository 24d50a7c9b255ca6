#pragma once

#include "reports/layout/LayoutRun.h"

class Messages;
class QWidget;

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
