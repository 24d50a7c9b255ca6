#include "security/ui/FormTabWidget.h"

#include "security/ui/OpenableForm.h"

FormTabWidget::FormTabWidget(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PCForms"));
    setTabsClosable(true);
    hide();
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (QWidget *page = widget(index))
            page->close();
    });
}

FormTabWidget::~FormTabWidget()
{
    // While the list of screens still exists: each screen takes itself off it as it goes.
    while (count() > 0)
        delete widget(0);
}

OpenableForm *FormTabWidget::findForm(const QString &name) const
{
    return m_forms.value(name);
}

void FormTabWidget::addForm(std::unique_ptr<OpenableForm> form)
{
    const QString name = form->formName();
    const QString caption = form->caption();
    closeForm(name);
    QWidget *page = form->widget();
    OpenableForm *screen = form.release(); // the tab's page owns the screen from here
    page->setWindowFlags(Qt::Widget);
    page->setAttribute(Qt::WA_DeleteOnClose);
    m_forms.insert(name, screen);
    // The hash forgets the screen as it goes, whoever frees it.
    connect(page, &QObject::destroyed, this, [this, name, screen] {
        if (m_forms.value(name) == screen)
            m_forms.remove(name);
    });
    setCurrentIndex(addTab(page, caption));
    page->show();
}

void FormTabWidget::selectForm(const QString &name)
{
    if (OpenableForm *form = findForm(name))
        setCurrentWidget(form->widget());
}

void FormTabWidget::closeForm(const QString &name)
{
    if (OpenableForm *form = m_forms.take(name))
        delete form->widget();
}

void FormTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    show();
}

void FormTabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    setVisible(count() > 0);
}
