#pragma once

#include <QString>

#include <functional>
#include <memory>

class FormPermissions;
class FormTabs;
class Messages;
class OpenableForm;

// The form openers: every screen is opened through them, so its rights are checked before
// it shows, a refused screen never stays behind, and a list already open in a tab is
// brought forward instead of opened twice. Also keeps `SelectedKey`, the key the last
// modally shown screen handed back.
class FormOpener
{
public:
    // Creates the screen; the class name (with its leading "T") names the screen.
    struct FormClass
    {
        QString className;
        std::function<std::unique_ptr<OpenableForm>()> create;
    };
    // Creates the standard-grid screen of a plain table, bound to that table's data.
    using TableFormFactory = std::function<std::unique_ptr<OpenableForm>(const QString &table)>;

    struct Context
    {
        FormPermissions &rights;
        Messages &messages;
        std::function<QString()> group; // the current group code
        std::function<bool()> mdiDefault; // "MDI Sistem Std Olarak Aktif"
        FormTabs *tabs = nullptr; // none: every screen is shown modally
        std::function<void()> refreshBranchFilter; // before a list screen opens
    };

    explicit FormOpener(Context context);

    // The start page selects the page control "PC"; result 0 when refused.
    int ShowFormModal(const FormClass &formClass, int startPage = 0);
    // Mode: -1 a new record, 0 the list, 1 the record the filter finds, 2 its detail.
    // Returns the modal result, 0 when shown in a tab or refused.
    int OpenListForm(const FormClass &formClass, int mode = 0, bool modal = false,
        const QString &filter = QString());
    int OpenTableForm(const QString &table);
    void setTableFormFactory(TableFormFactory factory) { m_tableForms = std::move(factory); }

    // The rights of the command buttons and the top menu, while the permission system is on.
    void ApplyFormRights(OpenableForm &form);

    const QString &SelectedKey() const { return m_selectedKey; }

    static QString formNameOf(const QString &className);

private:
    int showAndFree(std::unique_ptr<OpenableForm> form);
    void applyRights(OpenableForm &form, bool addFollowsChange);

    Context m_context;
    TableFormFactory m_tableForms;
    QString m_selectedKey;
};
