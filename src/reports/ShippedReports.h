#pragma once

#include <QStringList>

class HomeFolder;

// The report definitions that come with the program: copied into "Rpr/" where a file of the
// same name is missing, so a new site has working call reports and a site's own edits stay.
class ShippedReports
{
public:
    static QStringList names();
    // The names copied; a file that cannot be written is left for the next start.
    static QStringList installMissing(const HomeFolder &home);
};
