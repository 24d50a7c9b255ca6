#pragma once

#include <QString>

#include <memory>

class OpenableForm;

// The main window's form tabs: where screens opened without a modal loop live, one per
// name.
class FormTabs
{
public:
    virtual ~FormTabs() = default;

    // The open screen of that name, or null.
    virtual OpenableForm *findForm(const QString &name) const = 0;
    // Takes the screen, shows it in a new tab with its caption and selects the tab.
    virtual void addForm(std::unique_ptr<OpenableForm> form) = 0;
    virtual void selectForm(const QString &name) = 0;
    // Frees the open screen of that name, if any.
    virtual void closeForm(const QString &name) = 0;
};
