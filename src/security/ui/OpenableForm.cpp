/*
 * Gives every screen a modal run. A QDialog uses its own exec. Any other widget is made
 * application-modal and held in a local event loop, which an event filter ends when the widget
 * hides.
 */
#include "security/ui/OpenableForm.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace {

// Ends a local event loop when the watched widget is hidden or closed.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QEventLoop &loop) : m_loop(loop) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Closing a widget also hides it, so watching Hide alone ends the loop in both cases. The
        // event is passed on, not consumed.
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

} // namespace

QString OpenableForm::caption()
{
    return widget()->windowTitle();
}

QString OpenableForm::formName()
{
    return widget()->objectName();
}

int OpenableForm::showModal()
{
    QWidget *w = widget();
    if (auto *dialog = qobject_cast<QDialog *>(w))
        return dialog->exec();
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    w->installEventFilter(&watcher);
    w->show();
    loop.exec();
    w->removeEventFilter(&watcher);
    return 0;
}
