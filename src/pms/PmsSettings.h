#pragma once

#include <QString>

class ParamStore;

// What the hotel system link is told by the settings (section "PMS"). Off unless switched on.
struct PmsSettings
{
    bool active = false; // "Bağlantı Aktif"
    QString host; // "Adres", host:port
    quint16 port = 0;
    int reconnectSeconds = 10; // "Yeniden Bağlanma (sn)"
    int feedWaitSeconds = 60; // "Bekleme (sn)": how long --feed waits for the queue

    static PmsSettings read(ParamStore &params);
    // Empty when the address can be connected to; else why not, in the system's words.
    QString addressProblem() const;
};
