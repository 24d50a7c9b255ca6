#pragma once

#include "reports/ReportRunContext.h"

#include <QDialog>
#include <QPointer>

class ParamStore;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class TFCikti;

// The screen and printer settings: the output window's font, the printed and raw outputs'
// page lengths and fonts, and the standard output kind.
class TFPrnSetup : public QDialog
{
    Q_OBJECT
public:
    // "Standart Çikti Türü" shows the program's current output kind and saving sets it.
    TFPrnSetup(ParamStore &params, CurrentOutputKind outputKind, QWidget *parent = nullptr);

    // An open output window takes the new screen font and page settings on saving.
    void setOutputWindow(TFCikti *window) { m_window = window; }

    QComboBox *screenFontName = nullptr;
    QComboBox *screenFontSize = nullptr;
    QComboBox *printLines = nullptr;
    QComboBox *printFontName = nullptr;
    QComboBox *printFontSize = nullptr;
    QComboBox *dosLines = nullptr;
    QLineEdit *dosCondensed = nullptr; // "Dar Yazi"
    QLineEdit *dosBold = nullptr; // "Koyu Yazi"
    QButtonGroup *outputKinds = nullptr; // "Standart Çikti Türü"

public slots:
    void save();

private:
    void load();

    ParamStore &m_params;
    CurrentOutputKind m_outputKind;
    QPointer<TFCikti> m_window;
};
