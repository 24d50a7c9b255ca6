#pragma once

#include <QFrame>

class QLabel;

// The note at the top of the main window on a new database's first start: what to set
// before the first call can be captured and priced. "Tamam" hides it.
class FirstRunNote : public QFrame
{
    Q_OBJECT
public:
    explicit FirstRunNote(QWidget *parent = nullptr);

    static QString text();
    QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
};
