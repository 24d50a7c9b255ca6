/*
 * Opens screens only after FormPermissions allows them. Each opener creates the screen and names
 * its widget. It then asks the rights object, frees a refused screen at once and shows the
 * refusal. An allowed screen runs modally through showAndFree or goes to the form tabs.
 * OpenTableForm needs a factory set beforehand with setTableFormFactory.
 */
#include "security/ui/FormOpener.h"

#include "data/Messages.h"
#include "data/TDDSet.h"
#include "security/FormPermissions.h"
#include "security/ListFormStart.h"
#include "security/ui/FormTabs.h"
#include "security/ui/OpenableForm.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <cstdlib>

namespace {

using Kind = FormPermissions::FormKind;
using Wording = FormPermissions::Wording;

// The page control is looked up by the name PC, either as a tab widget or as a stacked widget. An
// out-of-range page, or a form without a PC control, keeps its current page.
void selectStartPage(QWidget *form, int page)
{
    if (auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PC"))) {
        if (page >= 0 && page < tabs->count())
            tabs->setCurrentIndex(page);
    } else if (auto *pages = form->findChild<QStackedWidget *>(QStringLiteral("PC"))) {
        if (page >= 0 && page < pages->count())
            pages->setCurrentIndex(page);
    }
}

} // namespace

FormOpener::FormOpener(Context context) : m_context(std::move(context))
{
}

QString FormOpener::formNameOf(const QString &className)
{
    return className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
}

int FormOpener::showAndFree(std::unique_ptr<OpenableForm> form)
{
    m_selectedKey.clear();
    // The key is cleared first and read once the modal run ends, while the screen still exists.
    // The screen is freed when this function returns.
    const int result = form->showModal();
    m_selectedKey = form->selectedKey();
    return result;
}

int FormOpener::ShowFormModal(const FormClass &formClass, int startPage)
{
    std::unique_ptr<OpenableForm> form = formClass.create();
    const QString name = formNameOf(formClass.className);
    form->widget()->setObjectName(name);
    // The user screen gets its own check before the general one, and a failure is shown as an
    // error rather than the standard refusal.
    if (name == QLatin1String("FUser")) {
        if (Status s = m_context.rights.checkUserScreen(); !s) {
            form.reset();
            m_context.messages.ShowError(s.error());
            return 0;
        }
    }
    selectStartPage(form->widget(), startPage);
    const QString group = m_context.group();
    const QString caption = form->caption();
    if (!m_context.rights.mayShowModal(form->formKind(), group, caption, startPage)) {
        form.reset();
        m_context.rights.refuse(group, caption, Wording::ShowFormModal);
        return 0;
    }
    return showAndFree(std::move(form));
}

int FormOpener::OpenListForm(
    const FormClass &formClass, int mode, bool modal, const QString &filter)
{
    const QString name = formNameOf(formClass.className);
    // Tabs are used only when the MDI callback exists and returns true. Otherwise no tabs are
    // used.
    FormTabs *tabs = m_context.mdiDefault && m_context.mdiDefault() ? m_context.tabs : nullptr;
    const bool inTab = !modal && tabs;
    if (inTab) {
        // An open list of the same name is brought forward instead of building a new screen, and
        // mode and filter are not applied to it.
        if (OpenableForm *open = tabs->findForm(name)) {
            QWidget *w = open->widget();
            if (w->isMinimized())
                w->showNormal();
            else
                w->show();
            tabs->selectForm(name);
            return 0;
        }
    } else if (m_context.tabs) {
        m_context.tabs->closeForm(name);
    }

    std::unique_ptr<OpenableForm> form = formClass.create();
    form->widget()->setObjectName(name);
    if (m_context.refreshBranchFilter)
        m_context.refreshBranchFilter();
    const Kind kind = form->formKind();
    if (kind == Kind::StdList) {
        // The sign of the mode is dropped, so mode -1 (a new record) starts on page 1, like mode
        // 1.
        form->setStartPage(std::abs(mode));
        form->setShownModal(!inTab);
    }
    const QString group = m_context.group();
    const QString caption = form->caption();
    if (!m_context.rights.mayOpenList(kind, group, caption, mode)) {
        form.reset();
        m_context.rights.refuse(group, caption, Wording::Standard);
        return 0;
    }

    m_selectedKey.clear();
    // Other screens have their caption recorded. A list screen's main dataset, if it has one, is
    // narrowed and positioned for the mode and filter instead.
    if (kind != Kind::StdList) {
        m_context.rights.recordFormName(caption);
    } else if (TDDSet *data = form->mainDataset()) {
        if (Status s = ListFormStart::prepare(*data, mode, filter, m_context.messages); !s) {
            // The screen still opens; it shows the dataset's state as it is.
            if (!TDDSet::isSilentAbort(s))
                m_context.messages.ShowError(s.error());
        }
    }
    if (!inTab)
        return showAndFree(std::move(form));
    tabs->addForm(std::move(form));
    return 0;
}

int FormOpener::OpenTableForm(const QString &table)
{
    if (!m_tableForms) {
        qWarning("OpenTableForm: no table screens are wired");
        return 0;
    }
    std::unique_ptr<OpenableForm> form = m_tableForms(table);
    // caption() reads the window title, so setting it to the table makes the table name the key
    // that applyRights looks up.
    form->widget()->setObjectName(QStringLiteral("F") + table);
    form->widget()->setWindowTitle(table);
    const QString group = m_context.group();
    if (!m_context.rights.mayOpenTable(group, table)) {
        form.reset();
        m_context.rights.refuse(group, table, Wording::OpenTableForm);
        return 0;
    }
    applyRights(*form, true);
    return showAndFree(std::move(form));
}

void FormOpener::ApplyFormRights(OpenableForm &form)
{
    applyRights(form, false);
}

void FormOpener::applyRights(OpenableForm &form, bool addFollowsChange)
{
    const QString group = m_context.group();
    const QString caption = form.caption();
    std::optional<FormRights> rights = m_context.rights.ApplyFormRights(group, caption);
    if (!rights)
        return;
    // A plain table adds rows exactly where it may change them.
    if (addFollowsChange)
        rights->add = rights->change;
    form.applyRights(*rights);
    // The top menu is changed only on screens that report items, and only when the rights object
    // returns a list for that many.
    if (const int items = form.topMenuCount(); items > 0)
        if (std::optional<QList<bool>> menu = m_context.rights.menuRights(group, caption, items))
            form.enableTopMenu(*menu);
}
