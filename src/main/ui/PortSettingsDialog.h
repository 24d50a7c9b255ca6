#pragma once

#include "pipeline/PortSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

// The serial port's own settings: port, speed, data and stop bits, parity and flow control.
class PortSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PortSettingsDialog(const PortSettings &settings, QWidget *parent = nullptr);

    // The settings as the boxes show them; values not understood keep the given ones.
    PortSettings settings() const;
    QComboBox *portBox() const { return m_port; }

private:
    PortSettings m_initial;
    QComboBox *m_port;
    QComboBox *m_baud;
    QComboBox *m_dataBits;
    QComboBox *m_stopBits;
    QComboBox *m_parity;
    QComboBox *m_dtr;
    QComboBox *m_rts;
    QCheckBox *m_cts;
    QCheckBox *m_dsr;
    QCheckBox *m_xonIn;
    QCheckBox *m_xonOut;
};
