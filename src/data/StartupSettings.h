#pragma once

#include <QString>

// The workstation's identity and the values read once at start-up that the rest of the
// program consults; a screen that changes one for the session hands the whole set back.
struct StartupSettings
{
    // Workstation identity.
    QString stationName;
    QString osUserName;
    QString hostName;
    QString hostAddress;

    int standardListSize = 1000;
    bool excelBackgroundColours = true;
    int listOutputKind = 0;
    QString userMenuFile;
    QString homeCurrency = QStringLiteral("TL");
    QString mainCurrency = QStringLiteral("TL");
    QString reportTitle2;
    bool showFilterSql = false;
    QString refusalText;
    bool securityOn = false;
    bool recordFormNames = false;
    bool textOutputLocked = true;
    bool mdiDefault = true;

    bool operator==(const StartupSettings &) const = default;
};
