#pragma once

#include "data/Result.h"
#include "reports/layout/ReportLayout.h"

#include <QString>

class HomeFolder;

// Where layouts live in the home folder, the layout a new one starts from, and the base of
// the automatic layouts that comes with the program.
namespace LayoutFiles {

// "FR3/" + name, "FRF/" + name, "RPRTSR/<form>/".
QString fr3Path(const HomeFolder &home, const QString &name);
QString frfPath(const HomeFolder &home, const QString &name);
QString screenFolder(const HomeFolder &home, const QString &formName);
// A report definition's layout: its name with ".RPR" (or ".LST") turned into ".FR3".
QString layoutNameOf(const QString &definitionName, const QString &extension = QStringLiteral(".FR3"));

// Title with "Memo1" and "Unvan1", page header with "Kosullar", group header with "GMemo",
// group footer, column headings, master data on "frDB" (every second line shaded), footer,
// page footer with the page number, "Yetkili" and a rule, date and time at the top right.
ReportLayout builtIn();

// "FR3/Sablon.FR3": the shipped base copied into the home folder when missing, then read;
// a base that cannot be read or written is ignored and the built-in layout used.
ReportLayout automaticBase(const HomeFolder &home);
// Copies the shipped base into "FR3/" when missing; false when it could not be written.
bool installBase(const HomeFolder &home);

} // namespace LayoutFiles
