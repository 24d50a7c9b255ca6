#pragma once

#include "data/Result.h"

#include <QDateTime>
#include <QString>

class ReportRows;

// The two routines that write a dataset into a new .xlsx workbook: column titles on row 5,
// data from row 6, a sum row, and above them the header block (product line, date, time
// and the title merged over row 3).
class ExcelExport
{
public:
    struct Settings
    {
        // "Excelde Background Renkleri Kullan": off makes title, data and sum cells white.
        bool backgroundColours = true;
        QDateTime now; // the date and time of the header block; the clock when invalid
        QString dateFormat = QStringLiteral("dd.MM.yyyy");
        QString timeFormat = QStringLiteral("HH:mm:ss");
        QString organisationTitle; // row 2
    };

    // The report export: the sheet is named after the title, columns fit their content.
    static Status ExportToExcel(
        ReportRows &rows, const QString &title, const QString &path, const Settings &settings);
    // The table screens' export: the sheet is named "Varnelo", column widths as designed.
    static Status ExportAllFieldsToExcel(
        ReportRows &rows, const QString &title, const QString &path, const Settings &settings);

    // The most rows a worksheet holds below the header block and above the sum row.
    static constexpr int MaxDataRows = 1048576 - 6;

private:
    static Status write(ReportRows &rows, const QString &title, const QString &path,
        const Settings &settings, const QString &sheetName, bool fitColumns);
};

// The column letters of the header block for n columns: "A" for n <= 1, "ZZ" from 702 on.
QString ExcelColumnName(int n);
