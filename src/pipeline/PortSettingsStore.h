#pragma once

#include "data/Result.h"
#include "pipeline/LineEndChoice.h"
#include "pipeline/PortSettings.h"

#include <QString>

class ParamStore;
class UserInterface;

// `LoadPortSettings` and `SavePortSettings`: the serial port's settings, the line end and
// the pulse price and limit, kept as operating parameters in "İletişim" and "Genel".
class PortSettingsStore
{
public:
    PortSettingsStore(ParamStore *params, UserInterface *ui);

    // Applies the parameters to port and to `LineEnd` and shows the summary on panel 0.
    // Values the load does not understand leave that setting as it was. A failed load
    // (an older-mode key or the line end not understood) changes nothing.
    Status LoadPortSettings(PortSettings &port);
    // Writes what the parameters can express; false when a write failed.
    bool SavePortSettings(const PortSettings &port);

    const LineEndChoice &LineEnd() const { return m_lineEnd; }
    // The pulse price and limit as stored; pricing converts them.
    const QString &pulsePriceText() const { return m_pulsePriceText; }
    const QString &pulseLimitText() const { return m_pulseLimitText; }

private:
    Status readOlderModeKeys();
    QString read(const char *key, const char *defaultValue);

    ParamStore *m_params;
    UserInterface *m_ui;
    LineEndChoice m_lineEnd;
    QString m_pulsePriceText = QStringLiteral("10000");
    QString m_pulseLimitText = QStringLiteral("9999");
};
