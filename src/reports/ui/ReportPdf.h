#pragma once

#include "data/Result.h"
#include "reports/PrintSettings.h"

#include <QStringList>

// A report's lines as a PDF file, through the same page layout as printing (A4). With no
// one to ask, a report wider than the landscape limit is printed in landscape.
class ReportPdf
{
public:
    static Status write(const QString &path, const QStringList &lines, const QString &title,
        const PrintSettings &settings);
};
