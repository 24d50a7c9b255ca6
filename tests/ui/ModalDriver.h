#pragma once

#include <QApplication>
#include <QVariant>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers modal dialogs as a person would: every few milliseconds the topmost modal widget
// is handed, once, to the handler, which may open further modal dialogs of its own.
class ModalDriver
{
public:
    using Handler = std::function<void(QWidget *modal)>;

    explicit ModalDriver(Handler handler) : m_handler(std::move(handler))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A mark on the widget itself: a later dialog may reuse a closed one's address.
        if (!modal || !modal->isVisible() || modal->property("modalDriverSeen").toBool())
            return;
        modal->setProperty("modalDriverSeen", true);
        // Queued, so the handler runs outside this timer: a timer does not fire again while
        // its own slot runs, and the handler may open the next dialog.
        QMetaObject::invokeMethod(modal, [this, modal] { m_handler(modal); }, Qt::QueuedConnection);
    }

    Handler m_handler;
    QTimer m_timer;
};
