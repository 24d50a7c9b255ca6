/*
 * Produces pseudo-random fixed-width call records for a simulator from a seeded random source and
 * a clock given at construction. Each next() moves the clock forward 5 to 240 seconds, then picks
 * a noise line, a room command, a routed call or an ordinary call. All record lines go through
 * record(), which places each field into the column SimLayout gives for it and counts a record
 * number. Noise lines bypass record() and are short strings, not full-width lines.
 */
#include "CallLineGenerator.h"

#include "SimLayout.h"

#include <array>

namespace {

void place(QByteArray &line, const char *field, const QByteArray &text, bool rightAligned)
{
    // Columns are 1-based and inclusive: start 10 and end 14 give a width of 5 and replace bytes 9
    // to 13.
    const SimLayout::Column &c = SimLayout::column(field);
    const int width = c.end - c.start + 1;
    // Text longer than the column is cut on the right before padding, so the column width is
    // always kept.
    const QByteArray cut = text.left(width);
    const QByteArray padded = rightAligned ? cut.rightJustified(width) : cut.leftJustified(width);
    line.replace(c.start - 1, width, padded);
}

QByteArray twoDigits(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

QByteArray duration(int seconds)
{
    // 3725 seconds give 01:02:05.
    return twoDigits(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':'
        + twoDigits(seconds % 60);
}

} // namespace

CallLineGenerator::CallLineGenerator(quint32 seed, const QDateTime &start)
    : m_random(seed), m_clock(start)
{
}

int CallLineGenerator::between(int low, int high)
{
    // One is added to high so that high itself can come out, as callers such as kNoise[between(0,
    // 7)] rely on.
    return static_cast<int>(m_random.bounded(low, high + 1));
}

QByteArray CallLineGenerator::next()
{
    // The clock advances before the kind is chosen, so noise lines also use up time.
    m_clock = m_clock.addSecs(between(5, 240));
    // 1 to 10 is noise, 11 to 17 a command, 18 to 27 a routed call and 28 to 100 an ordinary call.
    const int kind = between(1, 100);
    if (kind <= 10)
        return noiseLine();
    if (kind <= 17)
        return commandLine();
    if (kind <= 27)
        return routedLine();
    return callLine();
}

QByteArray CallLineGenerator::roomExtension()
{
    // Floors 1 to 5, twenty rooms each.
    return QByteArray::number(between(1, 5) * 100 + between(1, 20));
}

QByteArray CallLineGenerator::anyExtension()
{
    // Offices and reception have four-digit extensions.
    return between(1, 4) == 1 ? QByteArray::number(between(2000, 2050)) : roomExtension();
}

QByteArray CallLineGenerator::record(const QByteArray &extension, const QByteArray &dialled,
                                     int seconds, int pulses, const QByteArray &trunk,
                                     bool routed)
{
    // Fields not placed stay spaces; the date is written as day.month.two-digit year.
    QByteArray line(SimLayout::lineWidth(), ' ');
    const QDate d = m_clock.date();
    const QTime t = m_clock.time();
    place(line, "date",
          twoDigits(d.day()) + '.' + twoDigits(d.month()) + '.' + twoDigits(d.year() % 100),
          false);
    place(line, "time", twoDigits(t.hour()) + ':' + twoDigits(t.minute()), false);
    place(line, "ICHAT", extension, true);
    place(line, "ARANANNO", dialled, false);
    place(line, "SURE", duration(seconds), false);
    place(line, "KONTUR", QByteArray::number(pulses), true);
    place(line, "NOTE", trunk, false);
    place(line, "route", routed ? "R" : "", false);
    // Counts 1 to 9999 and then wraps: 9998 becomes 9999 and 9999 becomes 1.
    m_recordNumber = m_recordNumber % 9999 + 1;
    place(line, "record", QByteArray::number(m_recordNumber).rightJustified(4, '0'), false);
    return line;
}

QByteArray CallLineGenerator::callLine()
{
    // Trunk 009 is the KocNet service's own.
    const QByteArray trunk = QByteArray::number(between(1, 8)).rightJustified(3, '0');
    // One call in ten lasts 0 to 9 seconds.
    const int seconds = between(1, 10) == 1 ? between(0, 9) : between(10, 1800);
    QByteArray dialled;
    int pulsesPerMinute = 1;
    switch (between(1, 4)) {
    case 1: // local
        dialled = QByteArray::number(between(2000000, 8999999));
        break;
    case 2: // another city
        dialled = '0' + QByteArray::number(between(212, 488))
            + QByteArray::number(between(2000000, 8999999));
        pulsesPerMinute = 3;
        break;
    case 3: // mobile
        dialled = "05" + QByteArray::number(between(30, 59))
            + QByteArray::number(between(1000000, 9999999));
        pulsesPerMinute = 5;
        break;
    default: // abroad, over the ordinary trunks
        dialled = "00" + QByteArray::number(between(30, 49))
            + QByteArray::number(between(100000000, 999999999));
        pulsesPerMinute = 20;
        break;
    }
    // Unanswered or very short calls are not metered.
    const int pulses = seconds < 10 ? 0 : (seconds * pulsesPerMinute + 59) / 60;
    return record(anyExtension(), dialled, seconds, pulses, trunk, false);
}

QByteArray CallLineGenerator::routedLine()
{
    static constexpr std::array<const char *, 6> kCountries = {"44", "49", "1", "33", "7",
                                                               "971"};
    // Six country codes, indexed 0 to 5, followed by nine digits.
    const QByteArray dialled = "00" + QByteArray(kCountries[between(0, 5)])
        + QByteArray::number(between(100000000, 999999999));
    // The service meters nothing itself; the program prices it by the minute.
    return record(anyExtension(), dialled, between(5, 1200), 0, "009", true);
}

QByteArray CallLineGenerator::commandLine()
{
    // Prefix 88, then clean, dirty, out of order, closed, or a minibar amount after 99.
    static constexpr std::array<const char *, 4> kStatus = {"10", "11", "12", "13"};
    // One time in three "99" and 1 to 60, otherwise a status code, all after 88, so "99" with 45
    // dials 889945.
    const QByteArray command = between(1, 3) == 1
        ? "99" + QByteArray::number(between(1, 60))
        : QByteArray(kStatus[between(0, 3)]);
    return record(roomExtension(), "88" + command, between(2, 8), 0, "", false);
}

QByteArray CallLineGenerator::noiseLine()
{
    static constexpr std::array<const char *, 8> kNoise = {"", "*", "--------", "ATT", "OK",
                                                           "NO CARRIER", "P1", "#####"};
    // Returned as they stand, with no padding and no record number used.
    return kNoise[between(0, 7)];
}
