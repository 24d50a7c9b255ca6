#pragma once

#include <QList>
#include <QString>

class IniFile;

// A list's column as a definition file keeps it: the field, the caption over it and its width.
struct SectionColumn
{
    QString field;
    QString caption;
    int width = 30;
    bool operator==(const SectionColumn &) const = default;
};

// A section of columns in an INI file: one key per field, in the list's order, whose value is
// caption + "," + width. Screen definitions and the workbench's grid reports keep their
// columns so.
namespace ColumnSection {

// "Alan" and 30 stand in for a missing caption or width.
QList<SectionColumn> read(const IniFile &ini, const QString &section);
// Replaces the section with the columns given.
void put(IniFile &ini, const QString &section, const QList<SectionColumn> &columns);

} // namespace ColumnSection
