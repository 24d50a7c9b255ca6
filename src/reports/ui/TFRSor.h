#pragma once

#include <QDialog>

// The question before a layout is run: show it, cancel, design it or print it. The dialog's
// result is the answer's number (11 show, 12 cancel, 13 design, 14 print).
class TFRSor : public QDialog
{
    Q_OBJECT
public:
    explicit TFRSor(QWidget *parent = nullptr);
    static int ask(QWidget *parent);
};
