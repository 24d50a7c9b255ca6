#pragma once

#include <QByteArray>
#include <QString>

#include <span>

// The simulator's fixed columns (from 1, both ends inclusive). The generator places every
// field by this table and --layout prints it, so the two never disagree.
class SimLayout
{
public:
    struct Column
    {
        const char *field; // the "SANTRAL ALANLAR" field name, or a description
        int start;
        int end;
        bool configured; // printed by --layout as a column definition
    };

    static std::span<const Column> columns();
    static const Column &column(const char *field);
    static int lineWidth();

    // The "SANTRAL ALANLAR" key=value lines a site copies into its parameters.
    static QByteArray definitions();
};
