#include "SimLayout.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Keep tools/sim/README.md in step with this table.
constexpr SimLayout::Column kColumns[] = {
    {"date", 1, 8, false},         // dd.mm.yy
    {"time", 10, 14, false},       // hh:mm
    {"ICHAT", 16, 19, true},       // extension, right-aligned
    {"ARANANNO", 21, 40, true},    // dialled number, left-aligned
    {"ARANAN", 21, 40, true},      // the same digits, read for telephone commands
    {"SURE", 42, 49, true},        // hh:mm:ss
    {"KONTUR", 51, 55, true},      // metering pulses, right-aligned
    {"NOTE", 57, 59, true},        // outgoing trunk
    {"NETPHONEHAT", 57, 59, true}, // the same trunk
    {"route", 61, 61, false},      // "R" for calls routed over the KocNet service
    {"record", 63, 66, false},     // record number 0001..9999
};

} // namespace

std::span<const SimLayout::Column> SimLayout::columns()
{
    return kColumns;
}

const SimLayout::Column &SimLayout::column(const char *field)
{
    for (const Column &c : kColumns)
        if (std::strcmp(c.field, field) == 0)
            return c;
    throw std::logic_error("no such simulator column");
}

int SimLayout::lineWidth()
{
    int width = 0;
    for (const Column &c : kColumns)
        width = std::max(width, c.end);
    return width;
}

QByteArray SimLayout::definitions()
{
    QByteArray out;
    for (const Column &c : kColumns) {
        if (!c.configured)
            continue;
        out += QByteArray(c.field) + " Bas Kolon No=" + QByteArray::number(c.start) + '\n';
        out += QByteArray(c.field) + " Bitis Kolon No=" + QByteArray::number(c.end) + '\n';
    }
    out += "Alan Belirlerken Bas-Bitis Kolon No Kullan=1\n";
    return out;
}
