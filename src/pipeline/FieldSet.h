#pragma once

#include <QString>

// Which column layout a call line is cut with; chosen once per line.
enum class CallLayout { Main, SecondLayout };

// The items of one call: either the field names a layout cuts them with, or the cut texts.
// An empty name means the layout leaves that item empty.
struct FieldSet
{
    QString extension;
    QString dialledNumber;
    QString duration;
    QString pulses;
    QString note;

    friend bool operator==(const FieldSet &, const FieldSet &) = default;
};
