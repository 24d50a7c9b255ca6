#pragma once

// What the current group may do on one screen: its USERD row, or the level thresholds when
// it has none.
struct FormRights
{
    bool fromRow = false; // a USERD row decided
    bool list = false;
    bool add = false;
    bool change = false;
    bool remove = false;
    bool pick = false;
    bool clone = false;
    bool print = false;
    bool report = false;
    bool detail = false;

    static FormRights all()
    {
        return { false, true, true, true, true, true, true, true, true, true };
    }
};
