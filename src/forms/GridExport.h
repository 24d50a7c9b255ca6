#pragma once

#include "data/Result.h"
#include "data/SchemaTypes.h"
#include "reports/ExcelExport.h"
#include "reports/ListReportRows.h"
#include "reports/ReportRows.h"

#include <QList>
#include <QString>

class TDDSet;
class UserInterface;

// A column of a list as it is shown: the dataset's field and the caption over it.
struct GridColumn
{
    QString field;
    QString caption;
    int width = 0; // on the screen, in pixels; printing shares the page out by these
};

// The shown columns of a dataset, every row of it, named by their captions: what the list
// exports and printouts walk.
class GridRows : public ReportRows
{
public:
    GridRows(const TDDSet &set, QList<GridColumn> columns);
    // Every field (or those named in `only`), each named by itself, of every row: the
    // dataset is read to its end first.
    static GridRows allFields(TDDSet &set, const QStringList &only = {});

    bool next() override;
    int row() const override { return m_row; }
    bool atEnd() const override;
    Status rewind() override;
    int fieldCount() const override { return int(m_columns.size()); }
    QString fieldName(int index) const override;
    QVariant value(int index) const override;
    // By the column's type, whatever the value.
    bool isNumericValue(int index, const QVariant &value) const override;

    ColumnType type(int index) const;
    // A value as the list shows it: dates as 31.12.2024, times as 23:59:00, numbers in
    // the C locale with their full precision, flags as 1 and 0, nothing for a null.
    static QString text(const QVariant &value, ColumnType type);

private:
    const TDDSet &m_set;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex;
    int m_row = -1;
};

// The current record of a dataset under its field names, kept as it is while a report runs.
ListReportRows currentRecordOf(const TDDSet &set);

// The list exports: the whole list (every row, read to the end first) in one of the four
// formats, written in full before it replaces a file of the same name.
class GridExport
{
public:
    enum class Format { Excel, Html, Xml, Text };

    static QString extension(Format format);
    // A file name made of the screen's caption: characters a file name cannot hold, and
    // any folder part, are replaced, so a caption never writes outside its folder.
    static QString fileName(const QString &caption, Format format);
    // ui, when given, shows how far the file is and may stop it; a stopped export writes
    // nothing.
    static Status write(TDDSet &set, const QList<GridColumn> &columns, Format format,
        const QString &path, const QString &title, const ExcelExport::Settings &excel,
        UserInterface *ui = nullptr);
};
