#pragma once

#include "data/Result.h"
#include "reports/layout/LayoutData.h"
#include "reports/layout/ReportLayout.h"

#include <QStringList>

// The layout built on the fly from a text template's detail line: each placeholder a column
// with its caption, width, alignment, number format and total, a group band for a "^"
// placeholder, scaled to the page on top of the site's base layout "FR3/Sablon.FR3".
namespace AutomaticLayout {

constexpr int MaxColumns = 51;

// One column of the detail line.
struct AlanR
{
    QString caption;
    QString field; // empty: the column is skipped
    bool right = false;
    QString displayFormat; // "###,###", "###,###.##" … or empty
    int width = 0; // characters, brackets included
    bool total = false;
};

struct Columns
{
    QString title;
    QString groupField;
    QList<AlanR> columns; // at most MaxColumns; further placeholders are dropped
};

// The template's title, group field and columns; fields names ".NN" the dataset's field at
// that position.
Columns parse(const QStringList &templateLines, const QStringList &datasetFields);

struct Texts
{
    QString userCode; // "Yetkili:" + code
    QString conditions; // the report dialog's description, when there is one
    QString organisation; // the organisation's title line (empty in this system)
};

// The base layout with the columns added. A base that lacks a needed band gets it back from
// the built-in layout, so the columns always have somewhere to go.
ReportLayout build(const ReportLayout &base, const Columns &columns, const LayoutDataset &data,
    const Texts &texts);

// The scale in report units per character: (1060 - 3·L) / S on landscape (S >= 140),
// else (718 - 3·L) / S; L the index of the last column, S the sum of the named widths.
double scale(const Columns &columns, bool *landscape);

} // namespace AutomaticLayout
