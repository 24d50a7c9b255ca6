#pragma once

#include "security/ui/FormTabs.h"

#include <QHash>
#include <QTabWidget>

// The form tabs on a tab widget (the main window's "PCForms"): each screen is a page named
// after the screen, and closing or freeing the screen removes its tab. The tabs are shown
// only while a screen is open in one.
class FormTabWidget : public QTabWidget, public FormTabs
{
    Q_OBJECT
public:
    explicit FormTabWidget(QWidget *parent = nullptr);
    ~FormTabWidget() override;

    OpenableForm *findForm(const QString &name) const override;
    void addForm(std::unique_ptr<OpenableForm> form) override;
    void selectForm(const QString &name) override;
    void closeForm(const QString &name) override;

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    QHash<QString, OpenableForm *> m_forms;
};
