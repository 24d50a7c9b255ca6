#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Keys as a person types them: the widget takes the focus, then each character arrives.
inline void type(QWidget *w, const QString &text)
{
    w->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
