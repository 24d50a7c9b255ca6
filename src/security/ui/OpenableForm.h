#pragma once

#include "security/FormPermissions.h"
#include "security/FormRights.h"

#include <QList>
#include <QString>

class QWidget;
class TDDSet;

// What the form openers need of a table screen or dialog. A screen derives from its widget
// class and from this; widget() returns the screen itself, so deleting the widget deletes
// the whole screen. The caption (window title) is the key of its rights.
class OpenableForm
{
public:
    virtual ~OpenableForm() = default;

    virtual QWidget *widget() = 0;
    QString caption();
    QString formName();

    virtual FormPermissions::FormKind formKind() const { return FormPermissions::FormKind::Other; }

    // A list/record screen: the page it starts on (0 list, 1 record, 2 detail) and whether
    // it is shown modally, given before it is shown.
    virtual void setStartPage(int page) { m_startPage = page; }
    int startPage() const { return m_startPage; }
    virtual void setShownModal(bool modal) { m_shownModal = modal; }
    bool shownModal() const { return m_shownModal; }
    // The dataset the opener narrows and positions for its mode; null for none.
    virtual TDDSet *mainDataset() { return nullptr; }

    // The key the screen hands back to its opener, read when a modal showing ends.
    virtual QString selectedKey() const { return {}; }

    // The command rights, and the enabled state of the top menu items.
    virtual void applyRights(const FormRights &rights) { }
    virtual int topMenuCount() const { return 0; }
    virtual void enableTopMenu(const QList<bool> &enabled) { }

    // Asked before the program closes with the screen open in a tab: false keeps both open.
    virtual bool queryClose() { return true; }

    // Shows the screen modally and returns its modal result; a dialog runs exec(), any
    // other widget runs until it is hidden (result 0).
    virtual int showModal();

private:
    int m_startPage = 0;
    bool m_shownModal = false;
};
