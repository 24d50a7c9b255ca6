#pragma once

#include <QMainWindow>

class QPlainTextEdit;
class TFSDM;
class WidgetUserInterface;

// The main window: the live display of the exchange's lines and the status bar.
class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    TFMain(TFSDM &sdm, WidgetUserInterface &ui, QWidget *parent = nullptr);

    QPlainTextEdit *liveDisplay() const { return m_gorusmeler; }

private:
    TFSDM &m_sdm;
    QPlainTextEdit *m_gorusmeler;
};
